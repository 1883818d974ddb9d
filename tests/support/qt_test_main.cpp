#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
  // Every test runs headless; the chart font is embedded, so pixels do not
  // depend on the fonts of the machine.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
