#include "output/printing.h"

#include <cups/cups.h>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <utility>

#include "output/chart_page.h"
#include "output/messages.h"
#include "output/qt_cups_engine.h"

namespace numchart {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How often libcups asks KeepWaiting whether to go on waiting for an answer.
constexpr double kWaitSliceSeconds = 0.25;

DoneOrMessage NoDefaultPrinter() {
  return DoneOrMessage::Fail(QString::fromLatin1(kNoDefaultPrinterMessage));
}

// The server as the user would name it: a local socket's path, or host:port.
QString ServerName() {
  const QString server = QString::fromUtf8(cupsServer());
  if (server.startsWith(QLatin1Char('/'))) return server;
  return QStringLiteral("%1:%2").arg(server).arg(ippPort());
}

DoneOrMessage DoesNotAnswer() {
  return DoneOrMessage::Fail(QString::fromLatin1(kServerSilentMessage).arg(ServerName()));
}

DoneOrMessage DoesNotAcceptJobs(const QString& printer, const QString& reason) {
  return DoneOrMessage::Fail(
      QString::fromLatin1(kNotAcceptingJobsMessage)
          .arg(printer, reason.isEmpty() ? QString::fromLatin1(kNoReasonGiven) : reason));
}

using Http = std::unique_ptr<http_t, decltype(&::httpClose)>;
using Ipp = std::unique_ptr<ipp_t, decltype(&::ippDelete)>;

// What libcups' timeout callback needs to decide whether to wait on.
struct Wait {
  SteadyClock::time_point deadline;
  PrintCancel* cancel = nullptr;
  bool gaveUp = false;

  [[nodiscard]] bool Over() const {
    return (cancel != nullptr && cancel->Cancelled()) || SteadyClock::now() >= deadline;
  }
  [[nodiscard]] int RemainingMs() const {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    return std::max(1, static_cast<int>(left.count()));
  }
};

int KeepWaiting(http_t* /*http*/, void* data) {
  auto* wait = static_cast<Wait*>(data);
  if (!wait->Over()) return 1;
  wait->gaveUp = true;
  return 0;
}

// Qt asks CUPS without any time limit and on a silent server waits for
// minutes, so the server is first asked here, against the deadline. A
// connection refused at once (no cupsd, no socket) means there is no print
// system, hence no printer.
DoneOrMessage Connect(Wait& wait, Http& http) {
  int* cancelFlag = wait.cancel != nullptr ? wait.cancel->Flag() : nullptr;
  http.reset(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                          wait.RemainingMs(), cancelFlag));
  if (!http) return wait.Over() ? DoesNotAnswer() : NoDefaultPrinter();
  httpSetTimeout(http.get(), kWaitSliceSeconds, KeepWaiting, &wait);
  const Ipp answer(cupsDoRequest(http.get(), ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"),
                   &::ippDelete);
  if (wait.gaveUp || !answer) return DoesNotAnswer();
  return Done{};
}

// Qt does not look at whether the queue takes jobs, and a job it sends to a
// rejecting queue vanishes without a word.
DoneOrMessage Refusal(http_t* http, Wait& wait, const QString& printer) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", printer.toUtf8().constData());
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  static const char* const kWanted[] = {"printer-is-accepting-jobs", "printer-state-message"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                kWanted);
  const Ipp answer(cupsDoRequest(http, request, "/"), &::ippDelete);
  if (wait.gaveUp) return DoesNotAnswer();
  // A printer the server does not know is left to Qt, as before.
  if (!answer) return Done{};
  ipp_attribute_t* accepting =
      ippFindAttribute(answer.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  if (accepting == nullptr || ippGetBoolean(accepting, 0)) return Done{};
  ipp_attribute_t* message = ippFindAttribute(answer.get(), "printer-state-message", IPP_TAG_TEXT);
  return DoesNotAcceptJobs(printer, message != nullptr
                                        ? QString::fromUtf8(ippGetString(message, 0, nullptr))
                                        : QString());
}

}  // namespace

void PrintCancel::Cancel() {
  std::atomic_ref<int>(flag_).store(1);
}

bool PrintCancel::Cancelled() const {
  return std::atomic_ref<int>(flag_).load() != 0;
}

QRect PrintRect(int pageWidth, int pageHeight) {
  const int left = 150;
  const int top = 150;
  const int right = pageWidth - 150;
  const int bottom = pageHeight / 2 - 150;
  return QRect(left, top, right - left, bottom - top);
}

DoneOrMessage PrintChart(const QImage& chart, PrintCancel* cancel) {
  return PrintCharts({chart}, cancel);
}

DoneOrMessage PrintCharts(const std::vector<QImage>& charts, PrintCancel* cancel) {
  if (charts.empty()) return Done{};
  Wait wait{SteadyClock::now() + kPrintServerDeadline, cancel};
  Http http(nullptr, &::httpClose);
  if (DoneOrMessage connected = Connect(wait, http); !connected) return connected;

  const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
  if (defaultPrinter.isNull()) return NoDefaultPrinter();
  // The queue's name, without an lpoptions instance ("queue/instance").
  const QString printerName = defaultPrinter.printerName().section(QLatin1Char('/'), 0, 0);
  if (DoneOrMessage refused = Refusal(http.get(), wait, printerName); !refused) {
    return refused;
  }
  http.reset();

  // Without HighResolution QPrinter works at the screen's 96 dpi.
  QPrinter printer(defaultPrinter, QPrinter::HighResolution);
  // The printable area is what the printer can reach, not the page less
  // Qt's default margins of 10 points.
  QPageLayout layout = printer.pageLayout();
  layout.setOrientation(QPageLayout::Portrait);
  layout.setMargins(layout.minimumMargins());
  printer.setPageLayout(layout);
  // What Qt's CUPS engine does beyond its API is relied on only on a Qt it
  // was checked on (output/qt_cups_engine.h).
  const bool knownEngine = CupsEngineChecked();
  // Qt's CUPS engine asks for landscape when needed but never for portrait,
  // so a printer whose default is landscape would turn the page.
  if (knownEngine) {
    AddCupsJobOption(printer, QStringLiteral("orientation-requested"), QStringLiteral("3"));
  }

  QPainter painter;
  if (!painter.begin(&printer)) {
    return DoneOrMessage::Fail(
        QString::fromLatin1(kCannotStartPrintingMessage).arg(defaultPrinter.printerName()));
  }
  // The paint device's size is the printable area in device pixels, and the
  // painter's origin is that area's top-left corner.
  bool paged = true;
  for (std::size_t i = 0; i < charts.size() && paged; ++i) {
    if (i > 0) paged = printer.newPage();
    if (paged) PaintChartPage(painter, printer.width(), printer.height(), charts[i]);
  }
  if (!painter.end() || !paged || printer.printerState() == QPrinter::Error) {
    return DoneOrMessage::Fail(
        QString::fromLatin1(kPrintingFailedMessage).arg(defaultPrinter.printerName()));
  }
  // Ending the painter submits the job (cupsPrintFile on this thread) but
  // Qt drops the answer; libcups keeps it for the thread.
  const ipp_status_t submitted = knownEngine ? cupsLastError() : IPP_STATUS_OK;
  if (submitted > IPP_STATUS_OK_EVENTS_COMPLETE) {
    const QString reason = QString::fromUtf8(cupsLastErrorString());
    if (submitted == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
      return DoesNotAcceptJobs(printerName, reason);
    }
    return DoneOrMessage::Fail(QString::fromLatin1(kPrintingFailedReasonMessage)
                                   .arg(defaultPrinter.printerName(), reason));
  }
  return Done{};
}

ChartPrinter::ChartPrinter(QObject* parent) : QObject(parent) {
  thread_.setObjectName(QStringLiteral("numchart print"));
  worker_.moveToThread(&thread_);
}

ChartPrinter::~ChartPrinter() {
  stopping_ = true;
  cancel_.Cancel();
  thread_.quit();
  thread_.wait();
}

void ChartPrinter::Print(const QImage& chart) {
  PrintJob({chart});
}

void ChartPrinter::PrintJob(const std::vector<QImage>& charts) {
  std::vector<QImage> copies;
  copies.reserve(charts.size());
  for (const QImage& chart : charts) copies.push_back(chart.copy());
  ++pending_;
  QMetaObject::invokeMethod(
      &worker_,
      [this, copies = std::move(copies)] {
        if (stopping_) return;
        DoneOrMessage printed = PrintCharts(copies, &cancel_);
        // Removed with this object if it is gone before the answer is read:
        // the destructor waits for this thread first.
        QMetaObject::invokeMethod(
            this,
            [this, printed = std::move(printed)] {
              --pending_;
              emit Finished(printed);
            },
            Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
  // The thread starts with the first job, so a window that never prints
  // pays nothing for it.
  if (!thread_.isRunning()) thread_.start();
}

}  // namespace numchart
