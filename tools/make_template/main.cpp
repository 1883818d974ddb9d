// make_template: draws the chart template picture (labels, rules, the day
// table grid, the pyramid outline and the yin-yang emblem) and writes it as a
// 640 x 480 Windows BMP with 4 bits per pixel and the 16-colour VGA palette.
// The places come from chart/layout.h, the painters' own; glyphs.cpp holds
// the label face, emblem.cpp the emblem, bmp.cpp the file format.
//
// The committed chart/assets/template.bmp is this program's output. After a
// change here or in chart/layout.h, rebuild and regenerate it from the
// repository root:
//
//   cmake --build build-x --target make_template -j2
//   build-x/tools/make_template/make_template chart/assets/template.bmp
//
// `make_template --check FILE` writes nothing and exits with 1 when FILE is not
// byte for byte what the program would write. The output depends on nothing
// but these sources: every run gives the same bytes.

#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string_view>
#include <vector>

#include "bmp.h"
#include "template_layout.h"

int main(int argc, char** argv) {
  using namespace numchart::make_template;
  const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
  if (!(argc == 2 || check)) {
    std::cerr << "usage: make_template OUTPUT.bmp\n"
                 "       make_template --check FILE.bmp\n";
    return 2;
  }
  const std::vector<std::uint8_t> bytes = EncodeBmp(DrawTemplate());

  if (check) {
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
      std::cerr << "make_template: cannot read " << argv[2] << '\n';
      return 1;
    }
    const std::vector<std::uint8_t> existing((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
    if (existing != bytes) {
      std::cerr << "make_template: " << argv[2]
                << " is not the generated template; regenerate it with make_template\n";
      return 1;
    }
    return 0;
  }

  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::cerr << "make_template: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
