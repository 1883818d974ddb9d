// A chart that cannot be painted for lack of memory is reported as such, never
// handed on as if it were finished.
#include <gtest/gtest.h>

#include <QImage>
#include <QLocale>
#include <QTime>

#include "chart/chart_builder.h"

namespace numchart {
namespace {

const FieldTexts kJanNovak{"15", "8", "1985", "3", "2024", "JAN NOVAK"};

TEST(ChartBuilderMemory, NullPictureIsReportedNotPainted) {
  // A picture that could not be allocated is a null QImage; its painter never
  // starts.
  ChartBuilder builder([] { return QTime(14, 5, 9); }, QLocale(QLocale::German), QImage());
  const BuildResult result = builder.Build(kJanNovak);
  ASSERT_FALSE(result.Ok());
  ASSERT_EQ(result.Error().size(), 1u);
  EXPECT_EQ(result.Error()[0].kind, MessageKind::OutOfMemory);
  EXPECT_EQ(result.Error()[0].text, kOutOfMemoryMessage);
  EXPECT_TRUE(builder.DisplayList().empty());
}

}  // namespace
}  // namespace numchart
