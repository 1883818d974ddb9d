#pragma once

#include <QString>

namespace numchart {

// The SQLite file of 100,000 people the register's benchmarks share, built on
// first use.
[[nodiscard]] QString FilledRegisterPath();
// Removes it, at the end, while the application still exists.
void ResetFilled();
// Closes the dialog's benchmarks' window and register before that.
void ResetDialogBench();

}  // namespace numchart
