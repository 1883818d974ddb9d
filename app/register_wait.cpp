/*
 * Blocks its caller without freezing the window: a nested event loop runs while a timer polls
 * answered() and passes the progress on to the dialog.
 */
#include "app/register_wait.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace numchart {

bool WaitForRegister(FormDialogs& dialogs, const QString& label, RegisterProgress& progress,
                     const std::function<bool()>& answered) {
  if (answered()) return false;
  const auto shown = dialogs.StartProgress(label);
  bool stopped = false;
  QEventLoop loop;
  QTimer tick;
  // The answer is an event of this loop; the dialog follows the rows 20
  // times a second.
  tick.setInterval(50);
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    if (answered()) {
      loop.quit();
      return;
    }
    // Once stopped, later ticks only poll for the answer.
    if (stopped) return;
    const qint64 cap = std::numeric_limits<int>::max();
    // Kept within int and at least 1, so done = 7 of total = 0 is shown as 1 of 1.
    const int total = static_cast<int>(std::clamp<qint64>(progress.total, 1, cap));
    const int done = static_cast<int>(std::clamp<qint64>(progress.done, 0, total));
    if (!shown->Step(done, total)) {
      stopped = true;
      progress.cancelled = true;
    }
  });
  tick.start();
  loop.exec();
  return stopped;
}

}  // namespace numchart
