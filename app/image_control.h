#pragma once

#include <QImage>
#include <QWidget>

namespace numchart {

// An image control: shows its picture unscaled at its top-left corner. On a
// display scaled above 1 the pixels are enlarged without smoothing, so the
// chart's one-pixel lines and texts stay sharp.
class ImageControl final : public QWidget {
  Q_OBJECT

 public:
  explicit ImageControl(QWidget* parent = nullptr);

  void SetPicture(const QImage& picture);
  [[nodiscard]] const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace numchart
