#pragma once

class QFont;
class QWidget;

namespace numchart {

// Makes the embedded Liberation Sans, at the size of the desktop's own font,
// the application's font, so that every message box, file dialog, progress
// dialog and menu draws its letters on any machine: some map the generic
// sans-serif family to a symbol font, which draws every letter as a star or a
// triangle. The main window keeps the chart font it sets for itself. Loads the
// font files on the first call only; later calls cost next to nothing.
void UseDialogFont();

// Makes the window's font the application's until UseDialogFont, which then
// starts from the desktop's font as it was before. Every line edit lays out
// its empty text once in the application's font as it is made, before it
// takes its window's: with the desktop's font that loads, before the first
// paint, a font the window never shows.
void StartInWindowFont(const QFont& windowFont);

// Calls UseDialogFont right after the window's first paint, so that loading the
// font does not delay the window. A dialog opened by QtFormDialogs before then
// calls it itself.
void UseDialogFontAfterFirstPaint(QWidget& window);

}  // namespace numchart
