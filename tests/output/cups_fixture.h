#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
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
  // Jobs still waiting or printing.
  [[nodiscard]] int PendingJobs() const;
  // Waits until at least count jobs have finished and none is pending.
  [[nodiscard]] bool WaitForFinishedJobs(int count, std::chrono::milliseconds timeout) const;
  // Runs lpadmin against this server with the arguments given.
  [[nodiscard]] bool Lpadmin(const std::vector<std::string>& args, std::string& output) const;
  // Runs one of the queue commands (cupsreject, cupsaccept, cupsdisable,
  // cupsenable) against this server: the arguments, then the printer.
  [[nodiscard]] bool QueueCommand(const std::string& command, const std::vector<std::string>& args,
                                  const std::string& printer, std::string& output) const;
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

// A print server that takes connections and never says a word: a TCP port
// on 127.0.0.1 whose connections are accepted and left unanswered. While it
// lives, this process's CUPS clients are pointed at it (as PrivateCups does).
class SilentServer {
 public:
  // Null, with the reason in error, when the port cannot be opened.
  [[nodiscard]] static std::unique_ptr<SilentServer> Start(std::string& error);
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  // "127.0.0.1:<port>"
  [[nodiscard]] std::string Address() const;
  // Connections accepted so far, and those of them the client has closed.
  [[nodiscard]] int Accepted() const { return accepted_.load(); }
  [[nodiscard]] int ClosedByClient() const { return closed_.load(); }

 private:
  SilentServer() = default;
  void Serve();

  int listenFd_ = -1;
  int stopFds_[2] = {-1, -1};
  int port_ = 0;
  std::string clientRoot_;
  std::atomic<int> accepted_{0};
  std::atomic<int> closed_{0};
  std::thread thread_;
  std::vector<std::pair<std::string, std::pair<bool, std::string>>> savedEnv_;
};

// The server started by the test program's main (cups_test_main.cpp), or
// null while the tests are only being listed.
[[nodiscard]] PrivateCups* ActiveCups();
void SetActiveCups(PrivateCups* cups);
[[nodiscard]] SilentServer* ActiveSilentServer();
void SetActiveSilentServer(SilentServer* server);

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
