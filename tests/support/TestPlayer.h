// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/MediaPlayer.h"
#include "tests/support/audio/ManualClock.h"

#include <memory>

namespace sonavik::test {

// A player whose device plays only when the test advances its clock.
inline std::unique_ptr<MediaPlayer> makeTestPlayer()
{
    return std::make_unique<MediaPlayer>(std::make_unique<ManualClock>());
}

} // namespace sonavik::test
