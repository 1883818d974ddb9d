// make_template: draws the chart template pictures (labels, rules, the day
// table grid, the pyramid outline and the yin-yang emblem), one a language,
// and writes each as a 640 x 480 Windows BMP with 4 bits per pixel and the
// 16-colour VGA palette. The places come from chart/layout.h, the painters'
// own; labels.cpp holds each language's label texts, glyphs.cpp the label
// face, emblem.cpp the emblem, bmp.cpp the file format. The templates differ
// in their labels only.
//
// The committed chart/assets/template.bmp (Slovak) and template_en.bmp
// (English) are this program's output, named by chart/template_file.h. After
// a change here or in chart/layout.h, rebuild and regenerate them from the
// repository root:
//
//   cmake --build build-x --target make_template -j2
//   build-x/tools/make_template/make_template chart/assets
//
// `make_template --check FOLDER` writes nothing and exits with 1 when a
// template in FOLDER is missing or not byte for byte what the program would
// write. The output depends on nothing but these sources: every run gives the
// same bytes.

#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bmp.h"
#include "chart/template_file.h"
#include "labels.h"
#include "template_layout.h"

namespace {

using numchart::make_template::TemplateLanguage;

// Whether the file holds exactly `bytes`; says why not on standard error.
bool Matches(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "make_template: cannot read " << path << '\n';
    return false;
  }
  const std::vector<std::uint8_t> existing((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
  if (existing != bytes) {
    std::cerr << "make_template: " << path
              << " is not the generated template; regenerate it with make_template\n";
    return false;
  }
  return true;
}

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::cerr << "make_template: cannot write " << path << '\n';
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace numchart::make_template;
  const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
  if (!(argc == 2 || check) || (!check && std::string_view(argv[1]).starts_with("-"))) {
    std::cerr << "usage: make_template FOLDER\n"
                 "       make_template --check FOLDER\n";
    return 2;
  }
  const std::string folder = argv[check ? 2 : 1];

  bool ok = true;
  for (const TemplateLanguage& language : TemplateLanguages()) {
    const std::string path =
        folder + "/" + std::string(numchart::TemplateFileName(language.language));
    const std::vector<std::uint8_t> bytes = EncodeBmp(DrawTemplate(language.labels));
    // Every file is checked (or written), so that one message names each
    // that is out of date.
    if (!(check ? Matches(path, bytes) : Write(path, bytes))) ok = false;
  }
  return ok ? 0 : 1;
}
