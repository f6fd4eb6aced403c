// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/OpenSet.h"

#include "playback/SetVoiceBytes.h"
#include "voiceset/VoiceBatchSave.h"
#include "voiceset/VoiceSaver.h"

#include <deque>
#include <utility>

namespace sonavik {

namespace {

// Sets `state` to `atExit` when the scope ends, however it is left.
class StateAtExit {
public:
    StateAtExit(TransportState& state, TransportState atExit) : m_state(state), m_atExit(atExit) {}
    ~StateAtExit() { m_state = m_atExit; }
    StateAtExit(const StateAtExit&) = delete;
    StateAtExit& operator=(const StateAtExit&) = delete;

    void setAtExit(TransportState atExit) { m_atExit = atExit; }

private:
    // A reference to the owner's own state, which must therefore outlive this guard.
    TransportState& m_state;
    TransportState m_atExit;
};

// Marks the set busy for a scope; a scope inside another leaves it busy.
class Busy {
public:
    // The flag is kept as it was found: an inner scope writes true back, and only the outermost
    // one writes false.
    explicit Busy(bool& busy) : m_busy(busy), m_was(std::exchange(busy, true)) {}
    ~Busy() { m_busy = m_was; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    bool& m_busy;
    bool m_was;
};

} // namespace

OpenSet::OpenSet(std::unique_ptr<MediaPlayer> player, const TempVoicePlaces& places)
    : m_player(std::move(player)), m_temp(places)
{
}

FileResult<ScanResult> OpenSet::open(const std::string& path, const std::function<bool(int percent)>& onPercent,
                                     const ScanClock& clock)
{
    // Declared first, so that every return below, and an exception from a callback, gives the flag
    // back.
    const Busy busy(m_busy);
    FileResult<FileHandle> file = m_opener(path);
    if (!file)
        return file.error();
    // Taken from the handle that is then scanned, so the identity stored in the table belongs to
    // the file whose voices were found, even if the path is given to another file meanwhile.
    const FileResult<FileIdentity> identity = file->identity();
    if (!identity)
        return identity.error();
    ScanOptions options;
    options.limit = kVoiceCapacity;
    options.wide = m_wide;
    ScanResult result = scanVoices(*file, onPercent, options, clock);
    (void)file->close();
    if (!result.hits.empty()) {
        // Set before take(), whose NewSet listener may already ask tableIsWide(). That listener
        // runs while busy() is still true, so canOpen() is false inside it.
        m_tableIsWide = m_wide;
        take({{path, *identity}, result.hits});
    }
    return result;
}

void OpenSet::take(VoiceTable table)
{
    // Table, current voice and loaded mark all change before the listener is told, so it never
    // sees the new table with an old index.
    m_table = std::move(table);
    m_current = 0;
    // No voice of the new set is in the player yet.
    m_loaded = false;
    tell(SetChange::NewSet);
}

void OpenSet::select(std::uint32_t voice)
{
    // load() and currentDetails() index the table with this number, so it must be a voice of the
    // table. The loaded mark stays as it was.
    m_current = voice;
    tell(SetChange::Current);
}

void OpenSet::tell(SetChange change) const
{
    if (m_onChange)
        m_onChange(change);
}

bool OpenSet::isPlaying() const
{
    // During a load the state from before it decides: a load begun while Paused still counts as
    // playing, one begun from Idle does not.
    const TransportState state = m_state == TransportState::Loading ? m_beforeLoad : m_state;
    return state == TransportState::Playing || state == TransportState::Paused;
}

Result<void, LoadFailure> OpenSet::load(const std::function<void(LoadStep step)>& onStep, const CopyProgress& progress)
{
    const Busy busy(m_busy);
    // Must be read before the state becomes Loading, since isPlaying() and the successful end of
    // the load both rely on it.
    m_beforeLoad = m_state;
    // Until the load succeeds the player holds no voice a play could sound as this one.
    m_loaded = false;
    m_state = TransportState::Loading;
    // Idle is the default, so a failure or an exception needs no step of its own. Being declared
    // after the busy guard, this one ends first: the state is settled before the set stops being
    // busy.
    StateAtExit atExit(m_state, TransportState::Idle);
    Result<void, LoadFailure> loaded = loadVoice(*m_player, m_temp, m_table.set, m_table[m_current], onStep, progress);
    if (!loaded) {
        // A failed read leaves the voice before in the player; it must not play in this one's place.
        releasePlayer();
        return loaded;
    }
    m_loaded = true;
    atExit.setAtExit(m_beforeLoad);
    return loaded;
}

Result<void, PlayRefusal> OpenSet::play()
{
    // The player is asked first, so a refusal leaves the state untouched.
    Result<void, PlayRefusal> played = m_player->play();
    if (played)
        m_state = TransportState::Playing;
    return played;
}

Result<void, PlayRefusal> OpenSet::pause()
{
    Result<void, PlayRefusal> paused = m_player->pause();
    if (paused)
        m_state = TransportState::Paused;
    return paused;
}

void OpenSet::stop()
{
    if (m_player->isHeld()) {
        // A held file's stop and seek are never refused.
        (void)m_player->stop();
        (void)m_player->seekToStart();
    }
    m_state = TransportState::Idle;
}

void OpenSet::releasePlayer()
{
    // The qualified name reaches the free function; the bare one would find this member. The
    // transport state is not changed here.
    sonavik::releasePlayer(*m_player);
}

FileResult<void> OpenSet::save(std::uint32_t voice, const std::string& path, const CopyProgress& progress)
{
    const Busy busy(m_busy);
    return saveVoice(m_table.set, m_table[voice].start, m_table[voice].length, path, progress);
}

std::vector<SaveFailure> OpenSet::saveVoices(const std::vector<std::uint32_t>& voices, const std::string& folder,
                                             SaveRun run, const std::function<void(std::uint32_t voice)>& onVoice,
                                             const CopyProgress& progress)
{
    const Busy busy(m_busy);
    std::vector<SaveFailure> failures;
    FileResult<FileHandle> set = FileHandle::openExistingForReading(m_table.set.path);
    if (!set) {
        // A set that cannot be opened gives one failure, charged to the first voice asked for,
        // whatever the run mode; an empty list gives none.
        if (!voices.empty())
            failures.push_back({voices.front(), set.error(), {}});
        return failures;
    }
    VoiceBatchSave save(*set, m_table.set);
    // The voices a failure dropped go first, as they came.
    std::deque<std::uint32_t> queue(voices.begin(), voices.end());
    // Tells whether the whole save must end, not whether the voice failed. With
    // SaveRun::EveryVoice a failure is noted, its dropped voices are queued again and the answer
    // is false, unless the failure was a cancel.
    const auto failed = [&](const Result<void, SaveFailure>& saved) {
        if (saved)
            return false;
        failures.push_back(saved.error());
        const std::vector<std::uint32_t>& dropped = saved.error().dropped;
        // Putting them at the front keeps the order: with 4 and 5 dropped and 7 and 8 waiting, the
        // queue becomes 4, 5, 7, 8.
        queue.insert(queue.begin(), dropped.begin(), dropped.end());
        return run == SaveRun::UntilFailure || saved.error().error.kind() == FileErrorKind::Cancelled;
    };
    // finish() can fail too and hand voices back. If it drops voice 5 and the run goes on, the
    // queue is no longer empty and another round saves it; the loop ends once finish() leaves
    // nothing queued.
    do {
        while (!queue.empty()) {
            const std::uint32_t voice = queue.front();
            queue.pop_front();
            if (voice >= m_table.count())
                continue;
            if (onVoice)
                onVoice(voice);
            if (failed(save.add(voice, m_table[voice], voiceFilePath(folder, voice), progress)))
                return failures;
        }
    } while (!failed(save.finish()) && !queue.empty());
    return failures;
}

FileResult<CurrentVoiceDetails> OpenSet::currentDetails() const
{
    FileResult<FileHandle> set = FileHandle::openExistingForReading(m_table.set.path);
    if (!set)
        return set.error();
    const VoiceRange& voice = m_table[m_current];
    // The size of these bytes is cut at the set's end, which is what the comparison below detects:
    // a voice of 1000 bytes with only 600 in the set has size 600, so pastSetEnd is true.
    SetVoiceBytes bytes(*set, voice.start, voice.length);
    const VoiceDetails details = readVoiceDetails(bytes);
    // The player would play what there is, but a load copies the whole voice or nothing.
    return CurrentVoiceDetails{details, bytes.size() < voice.length};
}

} // namespace sonavik
