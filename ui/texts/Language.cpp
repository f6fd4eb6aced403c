// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/texts/Language.h"

#include "platform/file/FileHandle.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace sonavik {

namespace {

// The language part of a locale name: "ja" of "ja_JP.UTF-8", "C" of "C.UTF-8".
std::string_view languageOf(std::string_view locale)
{
    // Without a separator the find gives npos, and substr then keeps the whole name: "ja" stays
    // "ja".
    return locale.substr(0, locale.find_first_of("_.@"));
}

bool isJapaneseOrPlain(std::string_view locale)
{
    const std::string_view language = languageOf(locale);
    return language == "ja" || language == "C" || language == "POSIX";
}

// Whether `file` lies somewhere below `folder`; both are full paths.
bool liesIn(const std::filesystem::path& file, const std::filesystem::path& folder)
{
    // Paths compare component by component, not by character, so "/a/bc" does not count as inside
    // "/a/b".
    const auto [inFolder, inFile] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return inFolder == folder.end() && inFile != file.end();
}

} // namespace

Language chooseLanguage(const Environment& environment)
{
    // Any value but "ja" or "en" falls through to the locale variables, as if this one were unset.
    if (const char* chosen = environment("SONAVIK_LANG")) {
        if (std::string_view(chosen) == "ja")
            return Language::Japanese;
        if (std::string_view(chosen) == "en")
            return Language::English;
    }
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = environment(name);
        if (!value || !*value)
            continue;
        std::string_view locale(value);
        // LANGUAGE lists languages in the order the user prefers them.
        locale = locale.substr(0, locale.find(':'));
        // The first variable that is not empty decides alone, and by its first entry: "en:ja"
        // gives English, whatever the later variables hold.
        return isJapaneseOrPlain(locale) ? Language::Japanese : Language::English;
    }
    return Language::Japanese;
}

Language chooseLanguage()
{
    return chooseLanguage([](const char* name) { return std::getenv(name); });
}

std::string translationsFolder()
{
    std::error_code error;
    const std::filesystem::path build = std::filesystem::weakly_canonical(SONAVIK_BUILD_DIR, error);
    // A program run from the build tree takes the translations built with it; if the build path
    // cannot be resolved, the other folder is used.
    if (!error && liesIn(executablePath(), build))
        return SONAVIK_BUILD_TRANSLATIONS_DIR;
    return SONAVIK_TRANSLATIONS_DIR;
}

Translations::Translations(Language language, const std::string& folder)
{
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (language == Language::Japanese) {
        // The program's own texts are written in Japanese, so this counts as loaded even when Qt's
        // file for its own texts is not found.
        m_loaded = true;
        if (m_platform.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"), qtFolder))
            QCoreApplication::installTranslator(&m_platform);
        return;
    }
    // A failed load installs nothing, and the texts stay Japanese.
    m_loaded = m_program.load(QStringLiteral("sonavik_en"), QString::fromStdString(folder));
    if (m_loaded)
        QCoreApplication::installTranslator(&m_program);
}

Translations::~Translations()
{
    // At most one of the two was installed; removing the other does nothing.
    QCoreApplication::removeTranslator(&m_program);
    QCoreApplication::removeTranslator(&m_platform);
}

} // namespace sonavik
