#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace numchart::testing {

// Runs `answer` on the modal window or open menu once it is there (its own
// event loop runs the timer), as a user would answer it. The timer is gone
// once it has answered; a caller whose window never opened stops it.
template <typename Window>
QPointer<QTimer> AnswerWhenOpen(std::function<void(Window&)> answer) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    QWidget* open = QApplication::activePopupWidget();
    if (open == nullptr) open = QApplication::activeModalWidget();
    if (auto* window = qobject_cast<Window*>(open)) {
      timer->stop();
      timer->deleteLater();
      answer(*window);
    }
  });
  timer->start(10);
  return timer;
}

}  // namespace numchart::testing
