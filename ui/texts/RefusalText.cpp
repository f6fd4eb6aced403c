// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/texts/RefusalText.h"

#include "platform/widgets/ExceptionDisplay.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace sonavik {

namespace {

// Builds the sentences that tell why a voice does not play, load or save. Each Japanese source
// string is looked up through Qt's translators under one context, and then its numbered markers
// are filled. The overloads hand on to one another: an export failure goes to the text of its file
// error or of its refusal, a refusal takes in the text of its file error, and a file error is told
// by its errno for a system failure, else by its kind. No state is kept here, so each call uses
// the translators installed at that moment.
std::string tag(std::uint16_t format)
{
    // Eight characters and the terminating null, which the literal's size counts. A 16-bit tag
    // fits exactly: 0x55 is padded to "(0x0055)", 0xFFFF fills all four digits.
    char text[sizeof "(0xFFFF)"];
    std::snprintf(text, sizeof text, "(0x%04X)", format);
    return text;
}

// An empty detail adds nothing, so a sentence never ends in a bare colon.
std::string withDetail(std::string text, const std::string& detail)
{
    return detail.empty() ? text : text + ": " + detail;
}

// A text of this file in the window's language; %1 and on take `arguments`.
std::string said(const char* source, std::initializer_list<std::string> arguments = {})
{
    // translate() returns the source itself when no translator knows it, which is how Japanese
    // shows without one. The context must equal the one in the QT_TRANSLATE_NOOP marks, or the
    // lookup finds nothing.
    QString text = QCoreApplication::translate("RefusalText", source);
    // Each arg() fills the lowest-numbered marker left, so the arguments must stand in the order
    // of the numbers: the first goes to %1, the second to %2.
    for (const std::string& argument : arguments)
        text = text.arg(QString::fromStdString(argument));
    return text.toStdString();
}

// The reasons whose sentence needs no value from the refusal. It is also the last stop of
// japaneseText's switch: a reason with a case in neither gives an empty text, and the default
// keeps the compiler from warning of it.
std::string headerText(RefusalReason reason)
{
    switch (reason) {
    case RefusalReason::NotRiffWave:
        // The macro only marks the literal for Qt's extraction tool and yields it unchanged; the
        // lookup itself happens in said().
        return said(QT_TRANSLATE_NOOP("RefusalText", "RIFF WAVE ファイルではありません"));
    case RefusalReason::BigEndian:
        return said(QT_TRANSLATE_NOOP(
            "RefusalText", "ビッグエンディアン (RIFX) の音声は PCM、IEEE float、A-law、mu-law のみ再生できます"));
    case RefusalReason::FmtTooShort:
        return said(QT_TRANSLATE_NOOP("RefusalText", "音声の fmt チャンクが短すぎます"));
    case RefusalReason::FmtCutShort:
        return said(QT_TRANSLATE_NOOP("RefusalText", "音声の fmt チャンクが途中で切れています"));
    case RefusalReason::NoFmtChunk:
        return said(QT_TRANSLATE_NOOP("RefusalText", "音声に fmt チャンクがありません"));
    case RefusalReason::NoDataChunk:
        return said(QT_TRANSLATE_NOOP("RefusalText", "音声に data チャンクがありません"));
    case RefusalReason::NoChannels:
        return said(QT_TRANSLATE_NOOP("RefusalText", "音声のチャンネル数が 0 です"));
    case RefusalReason::RateZero:
        return said(QT_TRANSLATE_NOOP("RefusalText", "音声のサンプリングレートが 0 です"));
    case RefusalReason::TooLong:
        return said(QT_TRANSLATE_NOOP("RefusalText", "音声が長すぎて再生時間を表せません"));
    case RefusalReason::NotHeld:
        // The source string is the lookup key, so even its half-width characters must stay as they
        // are, or a translation made for it no longer matches.
        return said(QT_TRANSLATE_NOOP("RefusalText", "MCI ﾃﾞﾊﾞｲｽがありません"));
    default:
        return {};
    }
}

// Takes an errno value. Codes that come to the same thing for the user share a text, as EACCES and
// EPERM do.
std::string systemReason(int code)
{
    switch (code) {
    case ENOENT:
        return said(QT_TRANSLATE_NOOP("RefusalText", "ファイルかそのフォルダがありません"));
    case ENOTDIR:
        return said(QT_TRANSLATE_NOOP("RefusalText", "パスの途中にフォルダでないものがあります"));
    case EACCES:
    case EPERM:
        return said(QT_TRANSLATE_NOOP("RefusalText", "アクセスが許可されていません"));
    case ENOSPC:
        return said(QT_TRANSLATE_NOOP("RefusalText", "ディスクがいっぱいです"));
    case EDQUOT:
        return said(QT_TRANSLATE_NOOP("RefusalText", "ディスクの割り当てを使い切りました"));
    case EROFS:
        return said(QT_TRANSLATE_NOOP("RefusalText", "読み取り専用のファイルシステムです"));
    case EISDIR:
        return said(QT_TRANSLATE_NOOP("RefusalText", "フォルダです"));
    case ELOOP:
        return said(QT_TRANSLATE_NOOP("RefusalText", "シンボリックリンクです"));
    case EFBIG:
        return said(QT_TRANSLATE_NOOP("RefusalText", "ファイルの大きさの上限を超えます"));
    case EIO:
        return said(QT_TRANSLATE_NOOP("RefusalText", "ディスクの読み書きに失敗しました"));
    case ENAMETOOLONG:
        return said(QT_TRANSLATE_NOOP("RefusalText", "ファイル名が長すぎます"));
    case EMFILE:
    case ENFILE:
        return said(QT_TRANSLATE_NOOP("RefusalText", "開いているファイルが多すぎます"));
    case EBUSY:
    case ETXTBSY:
        return said(QT_TRANSLATE_NOOP("RefusalText", "ファイルは使用中です"));
    case ENXIO:
    case ENODEV:
        return said(QT_TRANSLATE_NOOP("RefusalText", "デバイスがありません"));
    default:
        // The system's own words after ours, for a failure too rare to have a text here.
        return said(QT_TRANSLATE_NOOP("RefusalText", "システムのエラーです (%1)"),
                    {FileError::fromSystem(code, {}).reason()});
    }
}

// Without a default, so that a compiler that checks enum switches can point out a kind added later
// and not yet given a text.
std::string kindReason(FileErrorKind kind)
{
    switch (kind) {
    case FileErrorKind::InUse:
        return said(QT_TRANSLATE_NOOP("RefusalText", "他のプログラムが使用中です"));
    case FileErrorKind::NotARegularFile:
        return said(QT_TRANSLATE_NOOP("RefusalText", "通常のファイルでもブロックデバイスでもありません"));
    case FileErrorKind::SizeUnknown:
        return said(QT_TRANSLATE_NOOP("RefusalText", "ファイルの大きさを読み取れません"));
    case FileErrorKind::ReadOnly:
        return said(QT_TRANSLATE_NOOP("RefusalText", "ファイルは読み取り専用です"));
    case FileErrorKind::Changed:
        return said(QT_TRANSLATE_NOOP("RefusalText", "音声セットが変更されました"));
    case FileErrorKind::ShortFile:
        return said(QT_TRANSLATE_NOOP("RefusalText", "ファイルが途中で終わっています"));
    case FileErrorKind::FolderMissing:
        return said(QT_TRANSLATE_NOOP("RefusalText", "フォルダがありません"));
    case FileErrorKind::Removed:
        return said(QT_TRANSLATE_NOOP("RefusalText", "書き込み中に他のプログラムがファイルを削除しました"));
    case FileErrorKind::Cancelled:
        return said(QT_TRANSLATE_NOOP("RefusalText", "中止しました"));
    case FileErrorKind::System:
        break;
    }
    // Reached by System, which japaneseText sends to systemReason instead, and by a value outside
    // the cases, so that there is a return on every path.
    return unknownErrorText().toStdString();
}

// The file's failure in Japanese when the refusal carries it.
std::string fileDetail(const PlayRefusal& refusal)
{
    // With a file error present, the refusal's own detail is dropped, so the failure is not told
    // twice.
    return refusal.fileError ? japaneseText(*refusal.fileError) : refusal.detail;
}

} // namespace

// The detail serves in two ways. For most reasons here it is appended after a colon; for the ADPCM
// reasons and TooManyChannels it is set into the sentence as its number, so those refusals must
// carry the bare number there.
std::string japaneseText(const PlayRefusal& refusal)
{
    const std::string format = tag(refusal.format);
    switch (refusal.reason) {
    case RefusalReason::CannotOpenFile:
        return withDetail(said(QT_TRANSLATE_NOOP("RefusalText", "音声のファイルを開けません")), fileDetail(refusal));
    case RefusalReason::CannotRead:
        return withDetail(said(QT_TRANSLATE_NOOP("RefusalText", "音声を読み込めません")), fileDetail(refusal));
    case RefusalReason::NoDecoder:
        return withDetail(said(QT_TRANSLATE_NOOP("RefusalText", "この音声の形式 %1 は再生できません"), {format}),
                          refusal.detail);
    case RefusalReason::NotSupported:
        // The detail, when there is one, stands in for the format's name, and the tag follows
        // either way: detail "X" with tag 0x0270 starts the sentence with "X (0x0270)".
        return said(QT_TRANSLATE_NOOP("RefusalText", "%1 %2 には対応していません"),
                    {refusal.detail.empty() ? formatName(refusal.format) : refusal.detail, format});
    case RefusalReason::Undecodable:
        return withDetail(
            said(QT_TRANSLATE_NOOP("RefusalText", "この音声の形式 %1 のデータを復号できません"), {format}),
            refusal.detail);
    case RefusalReason::NoFfmpegModule:
        return withDetail(
            said(QT_TRANSLATE_NOOP("RefusalText",
                                   "この音声の形式 %1 の再生には Sonavik の FFmpeg モジュールが必要ですが、"
                                   "見つかりません。パッケージ sonavik-ffmpeg を入れてください"),
                 {format}),
            refusal.detail);
    case RefusalReason::NoFfmpegLibraries:
        return withDetail(said(QT_TRANSLATE_NOOP("RefusalText",
                                                 "この音声の形式 %1 の再生には FFmpeg のライブラリが必要です。"
                                                 "パッケージ %2 を入れてください"),
                               {format, kFfmpegPackages}),
                          refusal.detail);
    // Not tied to a format, so %1 is the package here, while in the FFmpeg texts above it is the
    // tag.
    case RefusalReason::NoSoundSystem:
        return withDetail(
            said(QT_TRANSLATE_NOOP("RefusalText",
                                   "再生には SDL2 が必要ですが、読み込めません。パッケージ %1 を入れてください"),
                 {kSdlPackage}),
            refusal.detail);
    case RefusalReason::DeviceRefused:
        // The sound system's own words only after ours; with none, the player's own text for an unknown error.
        return refusal.detail.empty()
            ? unknownErrorText().toStdString()
            : said(QT_TRANSLATE_NOOP("RefusalText", "音声デバイスを開けません: %1"), {refusal.detail});
    case RefusalReason::DecodeStoppedShort:
        // The stated total comes first, then what was decoded: 48000 stated and 47000 decoded
        // reads as 47000 out of 48000. Both are plain numbers, so swapping them would still
        // compile.
        return said(QT_TRANSLATE_NOOP("RefusalText", "音声は全 %1 フレームのうち %2 フレームまでしか復号できません"),
                    {std::to_string(refusal.statedFrames), std::to_string(refusal.decodedFrames)});
    case RefusalReason::CannotEncode:
        return withDetail(said(QT_TRANSLATE_NOOP("RefusalText", "libsndfile で書き出せません")), refusal.detail);
    case RefusalReason::AdpcmBits:
        return said(
            QT_TRANSLATE_NOOP("RefusalText",
                              "音声の MS ADPCM ヘッダーのサンプルあたりのビット数が %1 です (MS ADPCM は 4 ビット)"),
            {refusal.detail});
    case RefusalReason::AdpcmChannels:
        return said(
            QT_TRANSLATE_NOOP("RefusalText",
                              "音声の MS ADPCM ヘッダーのチャンネル数が %1 です (MS ADPCM は 1 か 2 チャンネル)"),
            {refusal.detail});
    // An MS ADPCM block opens with 7 bytes for each channel, so a stereo block needs at least 14;
    // the number shown is the block's size in bytes.
    case RefusalReason::AdpcmBlockTooShort:
        return said(QT_TRANSLATE_NOOP("RefusalText",
                                      "音声の MS ADPCM のブロック (%1 バイト) がブロックのヘッダー "
                                      "(1 チャンネルあたり 7 バイト) より短いです"),
                    {refusal.detail});
    case RefusalReason::AdpcmSamplesPerBlock:
        return said(QT_TRANSLATE_NOOP(
                        "RefusalText",
                        "音声の MS ADPCM ヘッダーのブロックあたりのサンプル数 (%1) がブロックの大きさと合いません"),
                    {refusal.detail});
    case RefusalReason::TooManyChannels:
        // The limit is taken from the constant, so the sentence follows when that changes; the
        // detail is the voice's own channel count.
        return said(QT_TRANSLATE_NOOP("RefusalText",
                                      "Sonavik で再生できるのは %1 チャンネルまでです (この音声は %2 チャンネル)"),
                    {std::to_string(kMostPlayedChannels), refusal.detail});
    default:
        return headerText(refusal.reason);
    }
}

// The system code is consulted for the System kind alone; the other kinds say enough by
// themselves.
std::string japaneseText(const FileError& error)
{
    return error.kind() == FileErrorKind::System ? systemReason(error.systemCode()) : kindReason(error.kind());
}

// An error without a path gives the reason alone, with no leading colon.
std::string japaneseDescription(const FileError& error)
{
    return error.path().empty() ? japaneseText(error) : error.path() + ": " + japaneseText(error);
}

// The file error wins when both are set. A failure must hold one of the two, since the refusal is
// dereferenced without a test.
std::string japaneseText(const ExportFailure& failure)
{
    return failure.file ? japaneseDescription(*failure.file) : japaneseText(*failure.refusal);
}

// The order matters because the details can carry a plain error string beside a refusal or a file
// error, and that string is not in the window's words. It is used only when neither of the others
// is there.
std::string unplayableText(const VoiceDetails& details)
{
    if (details.refusal)
        return japaneseText(*details.refusal);
    return details.fileError ? japaneseText(*details.fileError) : details.error;
}

} // namespace sonavik
