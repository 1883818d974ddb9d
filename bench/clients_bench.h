#pragma once

#include <QString>

namespace numchart {

// The SQLite file of 100,000 people the register's benchmarks share, built on
// first use.
[[nodiscard]] QString FilledRegisterPath();
// The same for 1,000,000 people (about a minute to build).
[[nodiscard]] QString MillionRegisterPath();
// Removes them, at the end, while the application still exists.
void ResetFilled();
// Closes the dialog's benchmarks' window and register before that.
void ResetDialogBench();

}  // namespace numchart
