#pragma once

#include <QString>

#include "worksheet/result.h"

namespace numchart {

// A save or a print: done, or the message the user is shown.
using DoneOrMessage = Result<Done, QString>;

}  // namespace numchart
