// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/UiFont.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Checks that the interface font resolves to one of three Japanese families at 12 pixels, upright
// and not bold, and has the needed glyphs.
TEST(UiFontTest, ResolvesToAJapaneseFontOfTwelvePixels)
{
    const QFont font = sonavik::uiFont();
    // QFontInfo tells which font was really matched, whereas QFont just repeats what was asked
    // for. One of the families must be installed for this test to pass.
    const QFontInfo resolved(font);
    const QStringList wanted{QString::fromUtf8("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                             QStringLiteral("Noto Sans CJK JP")};
    EXPECT_TRUE(wanted.contains(resolved.family())) << resolved.family().toStdString();
    EXPECT_EQ(resolved.pixelSize(), 12);
    EXPECT_FALSE(resolved.bold());
    EXPECT_FALSE(resolved.italic());
    // Kana, kanji and half-width katakana of the interface texts.
    const QFontMetrics metrics(font);
    for (const char32_t c : {U'キ', U'音', U'ﾃ'})
        EXPECT_TRUE(metrics.inFontUcs4(c)) << static_cast<unsigned>(c);
}

} // namespace
