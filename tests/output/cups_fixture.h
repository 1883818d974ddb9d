#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace numchart::testing {

// A cupsd of the test's own: private configuration, spool, cache, logs and a
// Unix socket under one temporary folder; no system-wide CUPS file is read or
// touched. While it lives, this process's CUPS clients (Qt's printing
// included) talk to it through CUPS_SERVER, which libcups reads once, so it
// must start before the QApplication. Stopping it (the destructor) kills
// cupsd and removes the folder; if the test program dies first, cupsd gets
// SIGTERM from the kernel.
class PrivateCups {
 public:
  enum class Printers {
    None,          // no printer at all, so no default printer
    PdfAsDefault,  // kPdfPrinter, the server's default
  };
  // The PDF printer: the CUPS-PDF driver's description (A4 without margins,
  // colour) with CUPS's PDF filter writing each job's PDF to OutputPdf().
  static constexpr const char* kPdfPrinter = "numchart-pdf";

  // Null, with the reason in error, when cupsd or the printer cannot be set up.
  [[nodiscard]] static std::unique_ptr<PrivateCups> Start(Printers printers, std::string& error);
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  [[nodiscard]] const std::string& Socket() const { return socket_; }
  // The file the PDF printer writes; every job replaces it.
  [[nodiscard]] std::string OutputPdf() const { return root_ + "/out/job.pdf"; }

  // Jobs that reached a final state (completed, aborted or cancelled).
  [[nodiscard]] int FinishedJobs() const;
  // Waits until at least count jobs have finished and none is pending.
  [[nodiscard]] bool WaitForFinishedJobs(int count, std::chrono::milliseconds timeout) const;
  // Runs lpadmin against this server with the arguments given.
  [[nodiscard]] bool Lpadmin(const std::vector<std::string>& args, std::string& output) const;
  // The tail of cupsd's error log, for failure messages.
  [[nodiscard]] std::string ErrorLogTail(std::size_t bytes = 4000) const;

 private:
  PrivateCups() = default;
  bool StartDaemon(std::string& error);
  bool AddPdfPrinter(std::string& error);
  void SetClientEnvironment();
  void RestoreClientEnvironment();

  std::string root_;
  std::string socket_;
  int pid_ = -1;
  std::vector<std::pair<std::string, std::pair<bool, std::string>>> savedEnv_;
};

// The server started by the test program's main (cups_test_main.cpp), or
// null while the tests are only being listed.
[[nodiscard]] PrivateCups* ActiveCups();
void SetActiveCups(PrivateCups* cups);

// Runs a program with arguments, waits for it, and gives its exit code (-1
// when it could not run) and its standard output and error, interleaved.
int RunProgram(const std::vector<std::string>& argv, std::string& output);

struct PdfFacts {
  bool ok = false;
  int pages = 0;
  QSizeF pageSizePoints;  // of page 1
  int rotation = 0;       // of page 1, degrees
  std::string raw;        // pdfinfo's output
};
// Reads the document's facts with pdfinfo (poppler-utils).
[[nodiscard]] PdfFacts ReadPdfFacts(const std::string& pdf);
// Renders one page with pdftoppm at the resolution given, in RGB.
[[nodiscard]] QImage RenderPdfPage(const std::string& pdf, int page, int dpi);

}  // namespace numchart::testing
