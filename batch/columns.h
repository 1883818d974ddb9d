#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace numchart {

// Where a list keeps what each person is charted by: the indexes of its
// name's and its birth date's fields.
struct Columns {
  std::size_t name = 0;
  std::size_t birth = 0;
  bool operator==(const Columns&) const = default;
};

// Finds the columns by the names in the first row (UTF-8), in any order:
// "meno", "meno a priezvisko" or "name" for the name, "datum narodenia",
// "dátum narodenia", "narodenie", "birth" or "birth date" for the birth
// date. A cell is compared as Unicode compares without case (canonical
// composition, then simple case folding), its blanks folded first
// (FoldedBlanks): "DÁTUM\u00A0NARODENIA" is one. The first cell of each name
// counts; other columns are left alone. Nothing when either is missing.
[[nodiscard]] std::optional<Columns> FindColumns(const std::vector<std::string>& header);

}  // namespace numchart
