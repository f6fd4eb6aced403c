// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace sonavik {

// The font of every window: "ＭＳ Ｐゴシック" where installed, else its
// metric-compatible stand-in IPAPGothic, else Noto Sans CJK JP; 12 pixels, regular.
QFont uiFont();

} // namespace sonavik
