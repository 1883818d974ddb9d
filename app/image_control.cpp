#include "app/image_control.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace numchart {

namespace {

// A screen reader takes a plain widget for an empty pane: the chart says it
// is a picture, with its name and its description as the widget sets them.
QAccessibleInterface* ChartAccessible(const QString& key, QObject* object) {
  if (key == QLatin1String(ImageControl::staticMetaObject.className()) && object->isWidgetType()) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
  }
  return nullptr;
}

}  // namespace

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
  [[maybe_unused]] static const bool accessibleAsPicture =
      (QAccessible::installFactory(ChartAccessible), true);
  setFocusPolicy(Qt::NoFocus);
}

void ImageControl::SetPicture(const QImage& picture) {
  picture_ = picture;
  // Only schedules the paint, so calls in quick succession may share one.
  update();
}

void ImageControl::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QPoint(0, 0), picture_);
}

}  // namespace numchart
