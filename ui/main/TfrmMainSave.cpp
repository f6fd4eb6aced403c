// SPDX-License-Identifier: GPL-3.0-or-later
// The save command: write one voice, a range or all voices as numbered files.
#include "ui/main/TfrmMain.h"

#include "ui/exchange/SaveFolder.h"
#include "ui/extract/TfrmExtract.h"
#include "voiceset/VoiceSaver.h"

namespace {

// Lets a dialog choose which voices to save, stops playback, then writes one file per voice in
// rising order until the range is done or a save fails. The range travels through nFirst and
// nLast: one-based up to the dialog, zero-based and capped to the set after it.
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
    std::vector<std::uint32_t> voices;
    for (auto i = static_cast<std::uint32_t>(nFirst); i <= static_cast<std::uint32_t>(nLast); ++i)
        voices.push_back(i);
    // Done is told as the voice loop told it, which ran to one past the last:
    // a range whose first lies further above its last tells nothing.
    if (SaveVoices(voices, sonavik::SaveRun::UntilFailure).empty() && nFirst <= nLast + 1)
        showStatus(tr("音声の保存が完了しました"));
    sonavik::rememberSaveFolder(strSaveDir);
}

std::vector<sonavik::SaveFailure> TfrmMain::SaveVoices(const std::vector<std::uint32_t>& voices, sonavik::SaveRun run)
{
    std::vector<sonavik::SaveFailure> failures = m_set.saveVoices(
        voices, strSaveDir, run, [this](std::uint32_t i) { showStatus(tr("Voice %1を保存中...").arg(i + 1)); },
        keepAlive());
    if (!failures.empty()) {
        showStatus(tr("音声の保存に失敗しました"));
        noteVoiceFailure(failures.back().voice, failures.back().error);
    }
    return failures;
}

// A voice number past the set stands for its last voice.
std::uint32_t TfrmMain::lastVoiceAtMost(std::uint32_t index) const
{
    return index < nVoices ? index : nVoices - 1;
}
