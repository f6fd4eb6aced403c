// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/MediaPlayer.h"
#include "audio/VoiceDetails.h"
#include "platform/file/FileHandle.h"
#include "platform/file/FileResult.h"
#include "playback/TempVoiceFile.h"
#include "playback/TempVoicePlace.h"
#include "playback/VoiceLoader.h"
#include "voiceset/RangeCopy.h"
#include "voiceset/Scanner.h"
#include "voiceset/VoiceBatchSave.h"
#include "voiceset/VoiceTable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sonavik {

// Where the transport stands: from a play to the next stop it is Playing or
// Paused; Loading while the current voice is copied into the player.
enum class TransportState { Idle, Loading, Playing, Paused };

// What changed in the open set, told after the change is made.
enum class SetChange {
    NewSet, // a scan with hits replaced the table; its first voice is current
    Current, // a voice was made current (again, perhaps)
};

// What the current voice is, read in place from the set.
struct CurrentVoiceDetails {
    VoiceDetails details;
    bool pastSetEnd; // the voice reaches beyond the set's end: a load of it fails
};

// The voice set that is open and what plays it: the set's file and its one
// voice table, the current voice and whether it is in the player, the player,
// the temporary voice file and the state of the transport. A window runs its
// commands' steps through it and shows what they leave; the texts are the
// window's. Used on one thread. The callbacks of open, load and save may
// handle messages, so a command begun inside one of them meets busy() and
// state() as they stand.
// Whether a save of many voices goes on past a voice it cannot save.
enum class SaveRun { UntilFailure, EveryVoice };

class OpenSet {
public:
    // Opens the set file that open() scans; tests put a file of their own in its place.
    using Opener = std::function<FileResult<FileHandle>(const std::string& path)>;

    explicit OpenSet(std::unique_ptr<MediaPlayer> player, const TempVoicePlaces& places = currentTempVoicePlaces());

    void setOpener(Opener opener) { m_opener = std::move(opener); }
    // Whether the next open scans by the wide rule (ScanOptions::wide).
    void setWide(bool wide) { m_wide = wide; }
    bool wide() const { return m_wide; }
    // Whether the table's scan was by the wide rule.
    bool tableIsWide() const { return m_tableIsWide; }
    // Opens the file at `path`, as it is named, and scans it for at most
    // kVoiceCapacity voices, calling onPercent as scanVoices does. A scan that
    // finds voices replaces the table, makes the first voice current and not
    // loaded, and tells NewSet; any other leaves the set as it was. Fails,
    // having scanned nothing, when the file cannot be opened or told apart.
    FileResult<ScanResult> open(const std::string& path, const std::function<bool(int percent)>& onPercent,
                                const ScanClock& clock = {});

    const VoiceTable& table() const { return m_table; }
    std::uint32_t current() const { return m_current; }
    // Makes `voice` (0-based) current and tells Current; whether it is loaded is the caller's to say.
    void select(std::uint32_t voice);
    // Whether the player holds the current voice, as the last load left it.
    bool isLoaded() const { return m_loaded; }
    void setLoaded(bool loaded) { m_loaded = loaded; }

    TransportState state() const { return m_state; }
    // From a play until the next stop, paused or not, and during a load begun so.
    bool isPlaying() const;
    // A scan, a load or a save runs.
    bool busy() const { return m_busy; }
    // A new set may be opened: the transport is idle and no long work runs.
    bool canOpen() const { return m_state == TransportState::Idle && !m_busy; }

    // Loads the current voice into the player (loadVoice), Loading meanwhile.
    // Success marks it loaded and gives back the state before; a failure
    // leaves it not loaded, the player released and the transport Idle.
    // The player's refusal of the voice copied is a failure too, leaving the same.
    Result<void, LoadFailure> load(const std::function<void(LoadStep step)>& onStep, const CopyProgress& progress = {});
    // The player's play, then Playing. Refused, the state unchanged, while the
    // player holds no file.
    Result<void, PlayRefusal> play();
    // The player's pause, then Paused; refused as play is.
    Result<void, PlayRefusal> pause();
    // A held file stops and goes back to its start; else the player gets no
    // request. Then Idle. Never throws.
    void stop();
    // Stops and closes the player while it holds a file.
    void releasePlayer();

    MediaPlayer& player() { return *m_player; }
    const MediaPlayer& player() const { return *m_player; }
    TempVoiceFile& tempVoice() { return m_temp; }
    const TempVoiceFile& tempVoice() const { return m_temp; }

    // Saves voice `voice` (0-based) as the file at `path` (saveVoice).
    FileResult<void> save(std::uint32_t voice, const std::string& path, const CopyProgress& progress = {});
    // Saves the voices (0-based; those past the set are passed over) in the
    // order given as the numbered files of `folder` (voiceFilePath), a batch
    // at a time (VoiceBatchSave), through one open of the set. `onVoice` is
    // told each voice before its copy; `progress` is told each copy's bytes
    // and may cancel, which ends the save. The failures in order: the first
    // ends the save with SaveRun::UntilFailure, else each voice is tried.
    std::vector<SaveFailure> saveVoices(const std::vector<std::uint32_t>& voices, const std::string& folder,
                                        SaveRun run, const std::function<void(std::uint32_t voice)>& onVoice = {},
                                        const CopyProgress& progress = {});
    // Reads what the current voice is from the set file; fails when it cannot be opened.
    FileResult<CurrentVoiceDetails> currentDetails() const;

    // The one listener of the set's changes; it replaces any before.
    void onChange(std::function<void(SetChange change)> listener) { m_onChange = std::move(listener); }

private:
    void take(VoiceTable table);
    void tell(SetChange change) const;

    std::unique_ptr<MediaPlayer> m_player;
    // Chosen once, so that the start, every load and the end use the same file.
    TempVoiceFile m_temp;
    Opener m_opener = FileHandle::openExistingForReading;
    VoiceTable m_table;
    std::uint32_t m_current = 0;
    bool m_loaded = false;
    bool m_wide = false;
    bool m_tableIsWide = false;
    TransportState m_state = TransportState::Idle;
    TransportState m_beforeLoad = TransportState::Idle;
    bool m_busy = false;
    std::function<void(SetChange change)> m_onChange;
};

} // namespace sonavik
