// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/texts/RefusalText.h"

#include "platform/widgets/ExceptionDisplay.h"

#include <QCoreApplication>

#include <cstdio>
#include <initializer_list>

namespace sonavik {

namespace {

std::string tag(std::uint16_t format)
{
    char text[sizeof "(0xFFFF)"];
    std::snprintf(text, sizeof text, "(0x%04X)", format);
    return text;
}

std::string withDetail(std::string text, const std::string& detail)
{
    return detail.empty() ? text : text + ": " + detail;
}

// A text of this file in the window's language; %1 and on take `arguments`.
std::string said(const char* source, std::initializer_list<std::string> arguments = {})
{
    QString text = QCoreApplication::translate("RefusalText", source);
    for (const std::string& argument : arguments)
        text = text.arg(QString::fromStdString(argument));
    return text.toStdString();
}

std::string headerText(RefusalReason reason)
{
    switch (reason) {
    case RefusalReason::NotRiffWave:
        return said(QT_TRANSLATE_NOOP("RefusalText", "RIFF WAVE ファイルではありません"));
    case RefusalReason::BigEndian:
        return said(QT_TRANSLATE_NOOP("RefusalText", "ビッグエンディアン (RIFX) の WAVE ファイルは再生できません"));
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
        return said(QT_TRANSLATE_NOOP("RefusalText", "MCI ﾃﾞﾊﾞｲｽがありません"));
    default:
        return {};
    }
}

} // namespace

std::string japaneseText(const PlayRefusal& refusal)
{
    const std::string format = tag(refusal.format);
    switch (refusal.reason) {
    case RefusalReason::CannotOpenFile:
        return withDetail(said(QT_TRANSLATE_NOOP("RefusalText", "音声のファイルを開けません")), refusal.detail);
    case RefusalReason::CannotRead:
        return withDetail(said(QT_TRANSLATE_NOOP("RefusalText", "音声を読み込めません")), refusal.detail);
    case RefusalReason::NoDecoder:
        return withDetail(said(QT_TRANSLATE_NOOP("RefusalText", "この音声の形式 %1 は再生できません"), {format}),
                          refusal.detail);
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
    case RefusalReason::DeviceRefused:
        // The sound system's own words, as it gives them.
        return refusal.detail.empty() ? unknownErrorText().toStdString() : refusal.detail;
    default:
        return headerText(refusal.reason);
    }
}

std::string japaneseText(const FileError& error)
{
    return error.kind() == FileErrorKind::Changed ? said(QT_TRANSLATE_NOOP("RefusalText", "音声セットが変更されました"))
                                                  : error.reason();
}

std::string unplayableText(const VoiceDetails& details)
{
    if (details.refusal)
        return japaneseText(*details.refusal);
    return details.fileError ? japaneseText(*details.fileError) : details.error;
}

} // namespace sonavik
