#pragma once

#include <vector>

#include "chart/values.h"
#include "serve/page_html.h"

namespace numchart::serve {

// A chart's values as the page's tables show them: each as the chart paints
// it, with the working that gave it as --values json writes it ("6 + 8 + 7
// = 21 -> 3"; the two numbers of a row joined by "; "), in the chart's order.
struct PageTables {
  std::vector<PageValue> values;
  std::vector<PageDay> days;
};
[[nodiscard]] PageTables PageTablesOf(const MonthValues& values);

}  // namespace numchart::serve
