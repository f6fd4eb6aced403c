// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/PlayRefusal.h"

#include <optional>
#include <stdexcept>

namespace sonavik {

// The player's error: a file cannot be opened, or an operation needs a held file.
// A voice the player refuses carries the refusal, for texts in other languages;
// what() tells it in English.
class EMCIDeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    explicit EMCIDeviceError(PlayRefusal refusal)
        : std::runtime_error(englishText(refusal)), m_refusal(std::move(refusal))
    {
    }

    const std::optional<PlayRefusal>& refusal() const { return m_refusal; }

private:
    std::optional<PlayRefusal> m_refusal;
};

// Raised by the operations that need a held file while the player holds none.
inline constexpr char kNoDeviceMessage[] = "MCI ﾃﾞﾊﾞｲｽがありません";
// Raised by a failed open when the decoder or the sound system gives no message.
inline constexpr char kUnknownErrorMessage[] = "原因不明のｴﾗｰ";

// The error of a failed open: the sound system's own message, or
// kUnknownErrorMessage when it gives none.
inline EMCIDeviceError openError(const char* message)
{
    return EMCIDeviceError((message && *message) ? message : kUnknownErrorMessage);
}

} // namespace sonavik
