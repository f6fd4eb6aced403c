// SPDX-License-Identifier: GPL-3.0-or-later
// The save command: write one voice, a range or all voices as numbered files.
#include "ui/main/TfrmMain.h"

#include "ui/exchange/SaveFolder.h"
#include "ui/extract/TfrmExtract.h"
#include "voiceset/VoiceSaver.h"

namespace {

constexpr std::uint8_t kSaveAllVoices = 2;

} // namespace

void TfrmMain::mnuExtractClick()
{
    if (nVoices == 0)
        return;
    nFirst = static_cast<std::int32_t>(nCurrent + 1);
    frmExtract->exec();
    if (!bDialogOK)
        return;
    cmd4Click();
    nFirst = static_cast<std::int32_t>(lastVoiceAtMost(static_cast<std::uint32_t>(nFirst) - 1));
    nLast = static_cast<std::int32_t>(lastVoiceAtMost(static_cast<std::uint32_t>(nLast) - 1));
    if (nSaveMode == kSaveAllVoices) {
        nFirst = 0;
        nLast = static_cast<std::int32_t>(nVoices - 1);
    }
    noteFailure({});
    sonavik::sweepStaleVoiceFiles(strSaveDir);
    beginLongWork();
    const auto last = static_cast<std::uint32_t>(nLast);
    std::uint32_t i = static_cast<std::uint32_t>(nFirst);
    while (i <= last && SaveVoice(i))
        ++i;
    if (i == last + 1)
        showStatus(tr("音声の保存が完了しました"));
    sonavik::rememberSaveFolder(strSaveDir);
}

bool TfrmMain::SaveVoice(std::uint32_t i)
{
    showStatus(tr("Voice %1を保存中...").arg(i + 1));
    const sonavik::FileResult<void> saved = m_set.save(i, sonavik::voiceFilePath(strSaveDir, i), keepAlive());
    if (saved)
        return true;
    showStatus(tr("音声の保存に失敗しました"));
    noteVoiceFailure(i, saved.error());
    return false;
}

// A voice number past the set stands for its last voice.
std::uint32_t TfrmMain::lastVoiceAtMost(std::uint32_t index) const
{
    return index < nVoices ? index : nVoices - 1;
}
