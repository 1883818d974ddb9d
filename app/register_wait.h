#pragma once

#include <QString>
#include <functional>

#include "app/dialogs.h"
#include "clients/client_register.h"

namespace numchart {

// Shows a long register call (an export, a copy) under a progress dialog of
// dialogs with the label, following progress, until answered() is true (the
// call's answer arrives meanwhile). Zrusit asks the call to stop
// (RegisterProgress::cancelled); the wait goes on until the call, which
// then undoes what it did, has answered. Returns whether the user stopped it.
bool WaitForRegister(FormDialogs& dialogs, const QString& label, RegisterProgress& progress,
                     const std::function<bool()>& answered);

}  // namespace numchart
