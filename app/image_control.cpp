/*
 * Keeps a picture and draws it whenever Qt asks for a paint.
 */
#include "app/image_control.h"

#include <QPainter>

namespace numchart {

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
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
