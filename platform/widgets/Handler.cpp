// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/Handler.h"

#include "platform/widgets/ExceptionDisplay.h"

#include <exception>
#include <stdexcept>

namespace sonavik {

// Runs the handler and turns whatever it throws into a message: a std::exception shows its own
// text, anything else the unknown-error text.
void runGuarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        showException(error);
    } catch (...) {
        showException(std::runtime_error(unknownErrorText().toStdString()));
    }
}

} // namespace sonavik
