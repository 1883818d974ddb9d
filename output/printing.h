#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <QThread>
#include <atomic>
#include <chrono>
#include <vector>

#include "output/outcome.h"

namespace numchart {

// The area of a portrait page (in device pixels) that the chart is stretched
// over: left 150, top 150, right pageWidth - 150, bottom pageHeight div 2 - 150
// (right and bottom as edges, so the rectangle is right - left wide).
[[nodiscard]] QRect PrintRect(int pageWidth, int pageHeight);

// How long the print server may stay silent before a print gives up on it;
// the user hears about it well within 15 seconds.
inline constexpr std::chrono::milliseconds kPrintServerDeadline{10000};

// Lets another thread stop a print that is waiting for the print server. A
// server that answers is not interrupted: the job it is being sent goes out.
class PrintCancel {
 public:
  void Cancel();
  [[nodiscard]] bool Cancelled() const;
  // The flag libcups polls while it connects.
  [[nodiscard]] int* Flag() { return &flag_; }

 private:
  alignas(std::atomic_ref<int>::required_alignment) mutable int flag_ = 0;
};

// Prints the chart as one portrait page on the system's default printer, at
// the printer's own resolution, without a dialog. Blocks until the job has
// been handed to the print system (or kPrintServerDeadline if the server is
// silent); may run on any thread. Gives the error text (the printing
// messages of output/messages.h) when it fails.
[[nodiscard]] DoneOrMessage PrintChart(const QImage& chart, PrintCancel* cancel = nullptr);

// Prints the charts as one job of one page per chart, each page as
// PrintChart lays it out, with the same deadline and cancel. An empty list
// prints nothing.
[[nodiscard]] DoneOrMessage PrintCharts(const std::vector<QImage>& charts,
                                        PrintCancel* cancel = nullptr);

// Prints on a thread of its own, so that the window keeps handling events
// while the print system is asked. Jobs (a chart, or a year of charts) are
// queued calls to a worker object on that thread, printed one after another
// in the order given; Finished comes on this object's thread once for each
// job.
class ChartPrinter final : public QObject {
  Q_OBJECT

 public:
  explicit ChartPrinter(QObject* parent = nullptr);
  // Gives up waiting on a silent server, lets a job that is being sent go
  // out, drops the charts not yet started and waits for the thread.
  ~ChartPrinter() override;
  ChartPrinter(const ChartPrinter&) = delete;
  ChartPrinter& operator=(const ChartPrinter&) = delete;

  // Queues a copy of the chart: what the caller paints afterwards is not
  // printed.
  void Print(const QImage& chart);
  // Queues copies of the charts as one job of one page each (a whole year);
  // Finished comes once for the job.
  void PrintJob(const std::vector<QImage>& charts);
  // Jobs given to Print or PrintJob whose Finished has not come yet.
  [[nodiscard]] int Pending() const { return pending_; }

 signals:
  void Finished(const DoneOrMessage& printed);

 private:
  PrintCancel cancel_;
  std::atomic<bool> stopping_{false};  // the queued jobs are dropped
  int pending_ = 0;                    // touched on this object's thread only
  QThread thread_;
  // Lives on thread_: the jobs are queued calls to it.
  QObject worker_;
};

}  // namespace numchart
