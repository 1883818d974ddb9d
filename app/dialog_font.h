#pragma once

namespace numchart {

// Makes the embedded Liberation Sans, at the size of the desktop's own font,
// the application's font, so that every message box, file dialog, progress
// dialog and menu draws its letters on any machine: some map the generic
// sans-serif family to a symbol font, which draws every letter as a star or a
// triangle. The main window keeps the chart font it sets for itself. Loads the
// font files on the first call only; later calls cost next to nothing.
void UseDialogFont();

}  // namespace numchart
