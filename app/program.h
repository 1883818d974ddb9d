#pragma once

#include <functional>

class QIcon;
class QWidget;

namespace numchart {

// The program from its start to the end of its event loop, as main runs it.
// `shown`, when given, is called with the window right after it is shown (the
// start-up benchmark quits at its first paint).
int RunProgram(int argc, char** argv, const std::function<void(QWidget&)>& shown = {});

// The program's icon: the installed icon theme's "numchart" when there is
// one, so that a desktop's own restyling shows, or the embedded pictures.
[[nodiscard]] QIcon ProgramIcon();

}  // namespace numchart
