// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <optional>
#include <ostream>
#include <string>

namespace sonavik::test {

// A private X server (Xvfb on a free display) with openbox managing its windows,
// for tests that need a real window system and window frames. Both end with it.
class X11Session {
public:
    X11Session();
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    // False, with whyNot() telling, when Xvfb or openbox could not start.
    bool isRunning() const { return m_whyNot.empty(); }
    const std::string& whyNot() const { return m_whyNot; }
    // ":N", the value for DISPLAY.
    const std::string& display() const { return m_display; }

private:
    bool startServer();
    bool startWindowManager();

    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    std::string m_display;
    std::string m_whyNot;
};

// The top-left corner of a window's outer frame on the screen.
struct FramePosition {
    int x;
    int y;
    bool operator==(const FramePosition&) const = default;
};
inline void PrintTo(const FramePosition& position, std::ostream* out)
{
    *out << "(" << position.x << ", " << position.y << ")";
}
// Where the window manager put the frame of the X window `id` (xwininfo, xprop);
// nullopt while the window is not mapped or not yet framed.
std::optional<FramePosition> framePosition(unsigned long id);

} // namespace sonavik::test
