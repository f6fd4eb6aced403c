// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTranslator>

#include <functional>
#include <memory>
#include <string>

namespace sonavik {

// The languages the window speaks; Japanese is its own, the texts of its source.
enum class Language { Japanese, English };

// The value of an environment variable; null when it is not set.
using Environment = std::function<const char*(const char* name)>;

// The window's language: SONAVIK_LANG=ja or en chooses; else the desktop's
// language, the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set
// and not empty (of LANGUAGE's list, its first entry): English unless it is
// Japanese, C or POSIX; Japanese when none is set.
Language chooseLanguage(const Environment& environment);
// That of this process.
Language chooseLanguage();

// The folder of the program's own translations (sonavik_en.qm): the build's
// for a program of the build tree, else the installed one.
std::string translationsFolder();

// Qt's translators for `language`, installed into the application while this
// lives: the program's own texts in English, and the texts of Qt's own dialogs
// (file choosers, their buttons) in the same language.
class Translations {
public:
    explicit Translations(Language language, const std::string& folder = translationsFolder());
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // Whether the program's own translation was found; always for Japanese.
    bool loaded() const { return m_loaded; }

private:
    QTranslator m_program;
    QTranslator m_platform;
    bool m_loaded = false;
};

} // namespace sonavik
