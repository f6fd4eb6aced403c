// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/texts/RefusalText.h"

#include "platform/widgets/ExceptionDisplay.h"

#include <cerrno>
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
        return "ビッグエンディアン (RIFX) の音声は PCM、IEEE float、A-law、mu-law のみ再生できます";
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

std::string systemReason(int code)
{
    switch (code) {
    case ENOENT:
        return "ファイルかそのフォルダがありません";
    case ENOTDIR:
        return "パスの途中にフォルダでないものがあります";
    case EACCES:
    case EPERM:
        return "アクセスが許可されていません";
    case ENOSPC:
        return "ディスクがいっぱいです";
    case EDQUOT:
        return "ディスクの割り当てを使い切りました";
    case EROFS:
        return "読み取り専用のファイルシステムです";
    case EISDIR:
        return "フォルダです";
    case ELOOP:
        return "シンボリックリンクです";
    case EFBIG:
        return "ファイルの大きさの上限を超えます";
    case EIO:
        return "ディスクの読み書きに失敗しました";
    case ENAMETOOLONG:
        return "ファイル名が長すぎます";
    case EMFILE:
    case ENFILE:
        return "開いているファイルが多すぎます";
    case EBUSY:
    case ETXTBSY:
        return "ファイルは使用中です";
    case ENXIO:
    case ENODEV:
        return "デバイスがありません";
    default:
        // The system's own words after ours, for a failure too rare to have a text here.
        return "システムのエラーです (" + FileError::fromSystem(code, {}).reason() + ")";
    }
}

std::string kindReason(FileErrorKind kind)
{
    switch (kind) {
    case FileErrorKind::InUse:
        return "他のプログラムが使用中です";
    case FileErrorKind::NotARegularFile:
        return "通常のファイルでもブロックデバイスでもありません";
    case FileErrorKind::SizeUnknown:
        return "ファイルの大きさを読み取れません";
    case FileErrorKind::ReadOnly:
        return "ファイルは読み取り専用です";
    case FileErrorKind::Changed:
        return "音声セットが変更されました";
    case FileErrorKind::ShortFile:
        return "ファイルが途中で終わっています";
    case FileErrorKind::FolderMissing:
        return "フォルダがありません";
    case FileErrorKind::Removed:
        return "書き込み中に他のプログラムがファイルを削除しました";
    case FileErrorKind::Cancelled:
        return "中止しました";
    case FileErrorKind::System:
        break;
    }
    return kUnknownErrorMessage;
}

// The file's failure in Japanese when the refusal carries it.
std::string fileDetail(const PlayRefusal& refusal)
{
    return refusal.fileError ? japaneseText(*refusal.fileError) : refusal.detail;
}

} // namespace

std::string japaneseText(const PlayRefusal& refusal)
{
    const std::string format = "この音声の形式 " + tag(refusal.format);
    switch (refusal.reason) {
    case RefusalReason::CannotOpenFile:
        return withDetail("音声のファイルを開けません", fileDetail(refusal));
    case RefusalReason::CannotRead:
        return withDetail("音声を読み込めません", fileDetail(refusal));
    case RefusalReason::NoDecoder:
        return withDetail(format + " は再生できません", refusal.detail);
    case RefusalReason::NotSupported:
        return (refusal.detail.empty() ? formatName(refusal.format) : refusal.detail) + " " + tag(refusal.format) +
            " には対応していません";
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
        // The sound system's own words only after ours; with none, the player's own text for an unknown error.
        return refusal.detail.empty() ? kUnknownErrorMessage : "音声デバイスを開けません: " + refusal.detail;
    case RefusalReason::DecodeStoppedShort:
        return "音声は全 " + std::to_string(refusal.statedFrames) + " フレームのうち " +
            std::to_string(refusal.decodedFrames) + " フレームまでしか復号できません";
    case RefusalReason::CannotEncode:
        return withDetail("libsndfile で書き出せません", refusal.detail);
    default:
        return headerText(refusal.reason);
    }
}

std::string japaneseText(const FileError& error)
{
    return error.kind() == FileErrorKind::System ? systemReason(error.systemCode()) : kindReason(error.kind());
}

std::string japaneseDescription(const FileError& error)
{
    return error.path().empty() ? japaneseText(error) : error.path() + ": " + japaneseText(error);
}

std::string japaneseText(const ExportFailure& failure)
{
    return failure.file ? japaneseDescription(*failure.file) : japaneseText(*failure.refusal);
}

std::string unplayableText(const VoiceDetails& details)
{
    if (details.refusal)
        return japaneseText(*details.refusal);
    return details.fileError ? japaneseText(*details.fileError) : details.error;
}

} // namespace sonavik
