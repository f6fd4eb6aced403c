// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/texts/Language.h"
#include "platform/widgets/AutoSizeLabel.h"
#include "tests/support/WaveFixture.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/extract/TfrmExtract.h"
#include "ui/jump/TfrmJump.h"
#include "ui/list/VoiceListModel.h"
#include "ui/list/VoiceListWindow.h"
#include "ui/texts/RefusalText.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using sonavik::Language;

// Kana, the CJK ideographs and the full- and half-width forms: what no English text holds.
bool hasJapanese(const QString& text)
{
    // The first range begins at U+3000 and so takes in the ideographic space and marks such as
    // "。". One character is enough: "Voice 1を" matches by its "を". The pattern is static, so it is
    // compiled once for the many texts checked.
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3000}-\\x{30FF}\\x{4E00}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
    return text.contains(japanese);
}

TEST(LanguageTest, TheDesktopsLanguageChoosesEnglishUnlessItIsJapaneseOrPlainAndSonavikLangDecides)
{
    // The cases fix the precedence: SONAVIK_LANG beats LANGUAGE and LANG, LANGUAGE beats LC_ALL
    // and LANG, and LC_ALL and LC_MESSAGES each beat LANG. Of a list only the first entry counts,
    // so "fr:ja" gives English. An empty LANGUAGE is passed over, as if it were not set.
    const struct {
        std::map<std::string, std::string> environment;
        Language expected;
    } cases[] = {
        {{}, Language::Japanese},
        {{{"LANG", "en_US.UTF-8"}}, Language::English},
        {{{"LANG", "de_DE.UTF-8"}}, Language::English},
        {{{"LANG", "ja_JP.UTF-8"}}, Language::Japanese},
        {{{"LANG", "C"}}, Language::Japanese},
        {{{"LANG", "C.UTF-8"}}, Language::Japanese},
        {{{"LANG", "POSIX"}}, Language::Japanese},
        {{{"LANG", ""}}, Language::Japanese},
        {{{"LANGUAGE", "fr:ja"}, {"LANG", "ja_JP.UTF-8"}}, Language::English},
        {{{"LANGUAGE", "ja:en"}, {"LC_ALL", "en_GB.UTF-8"}}, Language::Japanese},
        {{{"LANGUAGE", ""}, {"LC_ALL", "en_GB.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, Language::English},
        {{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, Language::Japanese},
        {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "en_US.UTF-8"}}, Language::Japanese},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, Language::English},
        {{{"SONAVIK_LANG", "en"}, {"LANG", "ja_JP.UTF-8"}}, Language::English},
        {{{"SONAVIK_LANG", "ja"}, {"LANGUAGE", "en"}}, Language::Japanese},
        {{{"SONAVIK_LANG", "fr"}, {"LANG", "en_US.UTF-8"}}, Language::English},
    };
    for (const auto& c : cases) {
        // The table has no names, so a failing case is told by its variables, such as
        // "LANGUAGE=fr:ja LANG=ja_JP.UTF-8 " with the names in the map's order.
        std::string shown;
        for (const auto& [name, value] : c.environment)
            shown += name + "=" + value + " ";
        SCOPED_TRACE(shown);
        // Answers as getenv() does: null for a variable that is not set, "" for one set to
        // nothing. The pointer stays valid because the strings belong to the case, which outlives
        // the call.
        const auto environment = [&](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(sonavik::chooseLanguage(environment), c.expected);
    }
}

// Both parts are needed to look a text up, since a translator files the same source separately
// under each context.
struct Message {
    QString context;
    QString source;
};

std::vector<Message> messagesOf(const QString& tsFile)
{
    QFile file(tsFile);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
    // function returns one. A file that does not open is reported, and the reading then ends with
    // an error and no messages.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << tsFile.toStdString();
    QXmlStreamReader xml(&file);
    std::vector<Message> messages;
    QString context;
    // atEnd() also becomes true after an XML error, so a damaged file ends the loop and does not
    // hang it. The check of hasError() afterwards tells that case from a complete read.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // A .ts context gives its name before its messages, so the name read last belongs to every
        // source that follows until the next one.
        if (xml.name() == QStringLiteral("name"))
            context = xml.readElementText();
        else if (xml.name() == QStringLiteral("source"))
            messages.push_back({context, xml.readElementText()});
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

QStringList placeholdersOf(const QString& text)
{
    // Takes a percent sign and one digit. "ファイル読み込み中...%1%" gives just "%1", as no digit follows
    // its last percent sign.
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found << match.captured();
    // Sorted because a translation may put "%2" before "%1". Repeats are kept, so a placeholder
    // used twice in the source must come twice in the translation.
    found.sort();
    return found;
}

// The .ts holds every text of the code (TranslationSourceTest); here the .qm built of it is checked.
TEST(LanguageTest, TheEnglishQmTranslatesEveryTextOfTheTs)
{
    QTranslator english;
    // Stops the test if the .qm cannot be loaded; otherwise each message would fail as
    // untranslated and hide the cause.
    ASSERT_TRUE(english.load(QStringLiteral("sonavik_en"), QStringLiteral(SONAVIK_TRANSLATIONS_BUILD_DIR)));
    const std::vector<Message> messages = messagesOf(QStringLiteral(SONAVIK_SOURCE_DIR "/translations/sonavik_en.ts"));
    // Guards the loop below: with an empty or wrongly read list it would check nothing and pass.
    EXPECT_GT(messages.size(), 50u);
    for (const Message& message : messages) {
        SCOPED_TRACE(message.context.toStdString() + ": " + message.source.toStdString());
        // QTranslator gives an empty string for a text it does not hold, not the source, so a gap
        // shows up as "untranslated".
        const QString translated =
            english.translate(message.context.toUtf8().constData(), message.source.toUtf8().constData());
        EXPECT_FALSE(translated.isEmpty()) << "untranslated";
        EXPECT_FALSE(hasJapanese(translated)) << translated.toStdString();
        EXPECT_EQ(placeholdersOf(translated), placeholdersOf(message.source)) << translated.toStdString();
    }
}

// Every text a user sees of a widget and those below it.
void collectTexts(const QWidget& top, std::vector<std::pair<QString, QString>>& texts)
{
    // Drops empty texts and pairs the rest with the object's name, or with its class name if it
    // has none, so that a failure says where the text is.
    const auto note = [&](const QObject& owner, const QString& text) {
        if (!text.isEmpty())
            texts.emplace_back(owner.objectName().isEmpty() ? QString::fromUtf8(owner.metaObject()->className())
                                                            : owner.objectName(),
                               text);
    };
    // findChildren() goes through all levels below the widget but leaves out the widget itself, so
    // the list starts with it.
    QList<const QWidget*> widgets{&top};
    for (const QWidget* child : top.findChildren<const QWidget*>())
        widgets << child;
    for (const QWidget* widget : widgets) {
        note(*widget, widget->windowTitle());
        note(*widget, widget->toolTip());
        // The casts are separate checks and no chain, since one widget can hold several kinds of
        // text: a menu has both its actions and a title.
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            note(*label, label->text());
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            note(*button, button->text());
        if (const auto* field = qobject_cast<const QLineEdit*>(widget))
            note(*field, field->placeholderText());
        for (const QAction* action : widget->actions())
            note(*action, action->text());
        if (const auto* menu = qobject_cast<const QMenu*>(widget))
            note(*menu, menu->title());
        // Header texts belong to the model, not to a child widget, so the loop over the widgets
        // would miss them.
        if (const auto* table = qobject_cast<const QTableView*>(widget))
            for (int column = 0; column < table->model()->columnCount(); ++column)
                note(*table, table->model()->headerData(column, Qt::Horizontal).toString());
    }
}

class EnglishWindowTest : public MainWindowFixture {
protected:
    // The base class is built before m_english, so a window it made has no English texts. It is
    // built anew once the translation is in place.
    EnglishWindowTest() : m_english(Language::English) { recreateWindow(); }

    sonavik::Translations m_english;
};

TEST_F(EnglishWindowTest, EveryTextOfTheWindowsDialogsAndListIsEnglish)
{
    ASSERT_TRUE(m_english.loaded());
    // Makes two voices of different kinds, so the list has two rows to check.
    chooseFile(writeFile("set.arc", "ARC0" + sonavik::test::pcmWave(800) + sonavik::test::wave(100)));
    window().cmd6Click();
    // Runs what is connected to the signal without opening the menu, which would wait for input.
    emit window().PopupMenu->aboutToShow();
    window().mnuListClick();
    sonavik::VoiceListWindow& list = *window().frmList;
    // The Playable cells are read below, so the list must have finished its details. The wait ends
    // after 20 seconds at the latest.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.detailsComplete(); }, 20000));
    TfrmJump jump;
    TfrmExtract extract;

    std::vector<std::pair<QString, QString>> texts;
    for (const QWidget* top : std::initializer_list<const QWidget*>{&window(), &list, &jump, &extract})
        collectTexts(*top, texts);
    // collectTexts() takes only the header of a table, so the cells that hold words are added here
    // for both voices.
    for (const std::uint32_t voice : {0u, 1u})
        texts.emplace_back(QStringLiteral("list row"),
                           list.model()
                               .index(static_cast<int>(voice), static_cast<int>(sonavik::VoiceColumn::Playable))
                               .data()
                               .toString()
                               .remove(QString::fromUtf8("○")));
    // Makes sure that texts were gathered at all, since the loop after it passes on an empty list.
    EXPECT_GT(texts.size(), 40u);
    for (const auto& [owner, text] : texts)
        EXPECT_FALSE(hasJapanese(text)) << owner.toStdString() << ": " << text.toStdString();
    EXPECT_EQ(window().lblStatus->text(), QStringLiteral("File read"));
    EXPECT_EQ(window().mnuOpen->text(), QStringLiteral("&Open..."));
}

// The widest number a text of the window holds.
QString withNumber(const QString& text)
{
    // "Voice %1を保存中..." is measured with "65536" in it. A percentage gets the same five digits,
    // which is wider than it can be in use. Texts without "%1" are left alone, as arg() would warn
    // about them.
    return text.contains(QStringLiteral("%1")) ? text.arg(65536) : text;
}

// The fixed layouts keep their Japanese sizes: each English text fits its place.
TEST_F(EnglishWindowTest, TheEnglishTextsFitTheFixedLayouts)
{
    const QLabel& status = *window().lblStatus;
    const QFontMetrics metrics(status.font());
    // These must match the sources in the code to the letter. For an unknown text translate()
    // returns the source itself, and the Japanese would be measured in place of the English.
    const char* const statuses[] = {"ファイル読み込み中...%1%", "読み込みを中止しました", "音声がありません",
                                    "音声数が上限に達しました", "ファイル読み込み完了",   "音声の保存が完了しました",
                                    "音声の保存に失敗しました", "Voice %1を保存中...",    "Voice %1を再生できません"};
    for (const char* source : statuses) {
        const QString text = withNumber(QCoreApplication::translate("TfrmMain", source));
        EXPECT_LE(metrics.horizontalAdvance(text), status.width()) << text.toStdString();
    }
    // These two texts stand under another context, and under "TfrmMain" they would not be found.
    for (const char* source : {"Voice %1を読み込み中...", "音声の読み込みに失敗しました"}) {
        const QString text = withNumber(QCoreApplication::translate("LoadStatusText", source));
        EXPECT_LE(metrics.horizontalAdvance(text), status.width()) << text.toStdString();
    }
    TfrmJump jump;
    // QRect's right() is the last column inside the label, so "less than" means that label and
    // field share no column.
    EXPECT_LT(jump.Label1->geometry().right(), jump.Edit1->geometry().left()) << jump.Label1->text().toStdString();
    TfrmExtract extract;
    // bottom() is the last row inside the label, so this allows one shared row: a label with top
    // 10 and height 13 has bottom 22 and passes with a field at 22.
    EXPECT_LE(extract.Label1->geometry().bottom(), extract.Edit1->geometry().top())
        << extract.Label1->text().toStdString();
    EXPECT_LT(extract.Label1->geometry().right(), extract.Button1->geometry().left());
}

TEST_F(EnglishWindowTest, TheReasonsAreEnglishWithTheirNamesAndNumbers)
{
    // The text follows the language in force, so japaneseText() gives English here. The third
    // argument is a detail that is added after a colon; the refusal below has none and ends
    // without it. The format is written as four hex digits.
    const sonavik::PlayRefusal missing(sonavik::RefusalReason::NoFfmpegModule, 0x0161,
                                       "/x/sonavik-ffmpeg.so was not found");
    EXPECT_EQ(sonavik::japaneseText(missing),
              "This voice's format (0x0161) needs Sonavik's FFmpeg module, which is missing: "
              "install sonavik-ffmpeg: /x/sonavik-ffmpeg.so was not found");
    const sonavik::PlayRefusal libraries(sonavik::RefusalReason::NoFfmpegLibraries, 0x0161);
    EXPECT_EQ(sonavik::japaneseText(libraries),
              "This voice's format (0x0161) needs FFmpeg's libraries: install the packages libavcodec59 libavformat59");
}

TEST(JapaneseTextTest, TheJapaneseTextsStayTheProgramsOwn)
{
    // Needs no window, as the texts come from the refusal and the language alone. With no detail
    // given, the text ends after the advice to install the package.
    const sonavik::Translations japanese(Language::Japanese);
    const sonavik::PlayRefusal missing(sonavik::RefusalReason::NoFfmpegModule, 0x0161);
    EXPECT_EQ(sonavik::japaneseText(missing),
              "この音声の形式 (0x0161) の再生には Sonavik の FFmpeg モジュールが必要ですが、"
              "見つかりません。パッケージ sonavik-ffmpeg を入れてください");
}

} // namespace
