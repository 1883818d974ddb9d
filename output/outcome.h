#pragma once

#include <QString>

#include "core/result.h"

namespace numchart {

// A save or a print: done, or the message the user is shown.
using DoneOrMessage = Result<Done, QString>;

// A step at the system's edge: done, or the errno of why not, which the
// caller puts into the message it names the file in.
using DoneOrErrno = Result<Done, int>;

}  // namespace numchart
