// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/texts/RefusalText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace {

using sonavik::FileError;
using sonavik::FileErrorKind;
using sonavik::PlayRefusal;
using sonavik::RefusalReason;

// Japanese has at least one byte outside ASCII; a text of ASCII only is English (or nothing).
bool hasJapanese(const std::string& text)
{
    // Where char is signed, the bytes of a UTF-8 character outside ASCII are negative and would
    // never reach 0x80 without the cast. An empty text has no such byte and gives false.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

TEST(RefusalTextTest, EachKindOfFileFailureHasItsJapaneseText)
{
    // Each row pairs a failure with its exact text. EACCES and EPERM share one, and EXDEV has no
    // wording of its own: it gets the general text with the system's English words in parentheses.
    const struct {
        FileError error;
        const char* text;
    } cases[] = {
        {FileError::fromSystem(ENOENT, "/a"), "ファイルかそのフォルダがありません"},
        {FileError::fromSystem(EACCES, "/a"), "アクセスが許可されていません"},
        {FileError::fromSystem(EPERM, "/a"), "アクセスが許可されていません"},
        {FileError::fromSystem(ENOSPC, "/a"), "ディスクがいっぱいです"},
        {FileError::fromSystem(EDQUOT, "/a"), "ディスクの割り当てを使い切りました"},
        {FileError::fromSystem(EROFS, "/a"), "読み取り専用のファイルシステムです"},
        {FileError::fromSystem(EISDIR, "/a"), "フォルダです"},
        {FileError::fromSystem(ENOTDIR, "/a"), "パスの途中にフォルダでないものがあります"},
        {FileError::fromSystem(ELOOP, "/a"), "シンボリックリンクです"},
        {FileError::fromSystem(EFBIG, "/a"), "ファイルの大きさの上限を超えます"},
        {FileError::fromSystem(EIO, "/a"), "ディスクの読み書きに失敗しました"},
        {FileError::fromSystem(ENAMETOOLONG, "/a"), "ファイル名が長すぎます"},
        {FileError::fromSystem(EMFILE, "/a"), "開いているファイルが多すぎます"},
        {FileError::fromSystem(EBUSY, "/a"), "ファイルは使用中です"},
        {FileError::fromSystem(ENXIO, "/a"), "デバイスがありません"},
        {FileError::fromSystem(EXDEV, "/a"), "システムのエラーです (invalid cross-device link)"},
        {FileError(FileErrorKind::InUse, "/a"), "他のプログラムが使用中です"},
        {FileError(FileErrorKind::NotARegularFile, "/a"), "通常のファイルでもブロックデバイスでもありません"},
        {FileError(FileErrorKind::SizeUnknown, "/a"), "ファイルの大きさを読み取れません"},
        {FileError(FileErrorKind::ReadOnly, "/a"), "ファイルは読み取り専用です"},
        {FileError(FileErrorKind::Changed, "/a"), "音声セットが変更されました"},
        {FileError(FileErrorKind::ShortFile, "/a"), "ファイルが途中で終わっています"},
        {FileError(FileErrorKind::FolderMissing, "/a"), "フォルダがありません"},
        {FileError(FileErrorKind::Removed, "/a"), "書き込み中に他のプログラムがファイルを削除しました"},
        {FileError(FileErrorKind::Cancelled, "/a"), "中止しました"},
    };
    for (const auto& c : cases) {
        // The English description names the failing row in the test's output.
        SCOPED_TRACE(c.error.describe());
        EXPECT_EQ(sonavik::japaneseText(c.error), c.text);
        EXPECT_EQ(sonavik::japaneseDescription(c.error), std::string("/a: ") + c.text);
    }
    // With an empty path the description is the bare text, without the ": " that otherwise joins
    // the two.
    EXPECT_EQ(sonavik::japaneseDescription(FileError(FileErrorKind::ShortFile, {})), "ファイルが途中で終わっています")
        << "no path, no colon";
}

TEST(RefusalTextTest, NoFailureTheWindowCanShowIsToldInEnglishOnly)
{
    // The range takes in 0, which is no error, and numbers that Linux does not assign, so the
    // fallback text is tested along with the known codes.
    for (int code = 0; code < 140; ++code)
        EXPECT_TRUE(hasJapanese(sonavik::japaneseText(FileError::fromSystem(code, "/a")))) << "errno " << code;
    // The walk relies on Cancelled being the last enumerator; a kind added after it is tested only
    // if this bound moves too.
    for (int kind = 0; kind <= static_cast<int>(FileErrorKind::Cancelled); ++kind) {
        const FileError error(static_cast<FileErrorKind>(kind), "/a");
        EXPECT_TRUE(hasJapanese(sonavik::japaneseText(error))) << error.reason();
    }
    // CannotEncode bounds this walk in the same way, and each reason is tried both with an empty
    // detail and with an English one.
    for (int reason = 0; reason <= static_cast<int>(RefusalReason::CannotEncode); ++reason) {
        for (const char* detail : {"", "ALSA: Couldn't open audio device"}) {
            const PlayRefusal refusal(static_cast<RefusalReason>(reason), 0x0270, detail);
            const std::string text = sonavik::japaneseText(refusal);
            EXPECT_TRUE(hasJapanese(text)) << reason << ": " << text;
            // NotSupported's detail is the encoding's name, which may lead; any other is words that follow ours.
            const bool named = static_cast<RefusalReason>(reason) == RefusalReason::NotSupported;
            // This fails only when a reason other than NotSupported has a detail and its text
            // begins with that detail. The empty detail has to be left out, because every string
            // starts with the empty string.
            EXPECT_FALSE(!named && *detail != '\0' && text.starts_with(detail)) << "ours come first: " << text;
        }
    }
}

TEST(RefusalTextTest, AFileFailureBehindARefusalIsToldInJapanese)
{
    // The refusal's own text comes first, then ": " and the reason of the file failure behind it.
    // The path "/a" is held by the failure but does not appear in the result.
    const PlayRefusal cut(RefusalReason::CannotRead, FileError(FileErrorKind::ShortFile, "/a"));
    EXPECT_EQ(sonavik::japaneseText(cut), "音声を読み込めません: ファイルが途中で終わっています");
    const PlayRefusal denied(RefusalReason::CannotOpenFile, FileError::fromSystem(EACCES, "/a"));
    EXPECT_EQ(sonavik::japaneseText(denied), "音声のファイルを開けません: アクセスが許可されていません");
    // A detail that came from the audio library is passed on in its own words after the Japanese
    // text.
    EXPECT_EQ(sonavik::japaneseText(PlayRefusal(RefusalReason::DeviceRefused, 0, "ALSA: no card")),
              "音声デバイスを開けません: ALSA: no card");
}

TEST(RefusalTextTest, ADecodedSaveThatFailedIsToldInJapanese)
{
    // The two frame counts are set after construction, and both texts made from this refusal need
    // them: the Japanese one names the total first and the English one the frame reached.
    PlayRefusal stopped(RefusalReason::DecodeStoppedShort, 0x0055);
    stopped.decodedFrames = 22050;
    stopped.statedFrames = 66150;
    // An export failure holds a play refusal or a file failure, and each row fills just one of the
    // two. A file failure is told with its path when it has one, as in the third row, and without
    // it in the fourth.
    const struct {
        sonavik::ExportFailure failure;
        const char* text;
    } cases[] = {
        {{stopped, std::nullopt}, "音声は全 66150 フレームのうち 22050 フレームまでしか復号できません"},
        {{PlayRefusal(RefusalReason::CannotEncode, 0, "Unspecified internal error."), std::nullopt},
         "libsndfile で書き出せません: Unspecified internal error."},
        {{std::nullopt, FileError::fromSystem(ENOSPC, "/out/00001.wav")}, "/out/00001.wav: ディスクがいっぱいです"},
        {{std::nullopt, FileError(FileErrorKind::Changed, {})}, "音声セットが変更されました"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sonavik::japaneseText(c.failure), c.text);
    // The name needs no namespace here: the argument's type belongs to sonavik, so the compiler
    // looks there as well.
    EXPECT_EQ(englishText(stopped), "the voice cannot be decoded past frame 22050 of 66150") << "the CLI's words";
}

} // namespace
