// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/PlayRefusal.h"
#include "ui/texts/RefusalText.h"

#include <stdexcept>

namespace sonavik {

// The player's error as the window raises it: a voice the player refuses, or
// an operation that needs a held file while it holds none; what() tells the
// refusal in Japanese.
class EMCIDeviceError : public std::runtime_error {
public:
    explicit EMCIDeviceError(const PlayRefusal& refusal) : std::runtime_error(japaneseText(refusal)) {}
};

} // namespace sonavik
