// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/texts/RefusalText.h"

#include "platform/widgets/ExceptionDisplay.h"

#include <cstdio>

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

std::string headerText(RefusalReason reason)
{
    switch (reason) {
    case RefusalReason::NotRiffWave:
        return "RIFF WAVE ファイルではありません";
    case RefusalReason::BigEndian:
        return "ビッグエンディアン (RIFX) の WAVE ファイルは再生できません";
    case RefusalReason::FmtTooShort:
        return "音声の fmt チャンクが短すぎます";
    case RefusalReason::FmtCutShort:
        return "音声の fmt チャンクが途中で切れています";
    case RefusalReason::NoFmtChunk:
        return "音声に fmt チャンクがありません";
    case RefusalReason::NoDataChunk:
        return "音声に data チャンクがありません";
    case RefusalReason::NoChannels:
        return "音声のチャンネル数が 0 です";
    case RefusalReason::RateZero:
        return "音声のサンプリングレートが 0 です";
    case RefusalReason::TooLong:
        return "音声が長すぎて再生時間を表せません";
    case RefusalReason::NotHeld:
        return "MCI ﾃﾞﾊﾞｲｽがありません";
    default:
        return {};
    }
}

} // namespace

std::string japaneseText(const PlayRefusal& refusal)
{
    const std::string format = "この音声の形式 " + tag(refusal.format);
    switch (refusal.reason) {
    case RefusalReason::CannotOpenFile:
        return withDetail("音声のファイルを開けません", refusal.detail);
    case RefusalReason::CannotRead:
        return withDetail("音声を読み込めません", refusal.detail);
    case RefusalReason::NoDecoder:
        return withDetail(format + " は再生できません", refusal.detail);
    case RefusalReason::Undecodable:
        return withDetail(format + " のデータを復号できません", refusal.detail);
    case RefusalReason::NoFfmpegModule:
        return withDetail(format +
                              " の再生には Sonavik の FFmpeg モジュールが必要ですが、見つかりません。"
                              "Sonavik を入れ直してください",
                          refusal.detail);
    case RefusalReason::NoFfmpegLibraries:
        return withDetail(format + " の再生には FFmpeg のライブラリが必要です。パッケージ " +
                              std::string(kFfmpegPackages) + " を入れてください",
                          refusal.detail);
    case RefusalReason::NoSoundSystem:
        return withDetail("再生には SDL2 が必要ですが、読み込めません。パッケージ " + std::string(kSdlPackage) +
                              " を入れてください",
                          refusal.detail);
    case RefusalReason::DeviceRefused:
        // The sound system's own words, as it gives them.
        return refusal.detail.empty() ? kUnknownErrorMessage : refusal.detail;
    default:
        return headerText(refusal.reason);
    }
}

std::string japaneseText(const FileError& error)
{
    return error.kind() == FileErrorKind::Changed ? "音声セットが変更されました" : error.reason();
}

std::string unplayableText(const VoiceDetails& details)
{
    if (details.refusal)
        return japaneseText(*details.refusal);
    return details.fileError ? japaneseText(*details.fileError) : details.error;
}

} // namespace sonavik
