// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicelist/VoicePeaksReader.h"

#include "audio/WaveDecoder.h"
#include "platform/file/FileHandle.h"
#include "platform/file/RemovedOnSignal.h"
#include "playback/SetVoiceBytes.h"
#include "voiceset/RangeCopy.h"

#include <utility>

namespace sonavik {

// Reads one voice's peaks on a worker thread and hands them to the callback as they grow. run
// fills a single VoicePeaks: a set or decoder that fails to open sends it once with the error,
// otherwise it goes out batch by batch and a last time with how the reading ended. The destructor
// reaches the thread through m_stop, which run checks at each batch.
VoicePeaksReader::VoicePeaksReader(VoiceSetFile set, VoiceRange voice, OnPeaks onPeaks) : m_onPeaks(std::move(onPeaks))
{
    // Signals go to the interface thread's handlers, never to this one.
    const SignalBlock blocked;
    // The lambda owns the set and the voice, so the references run takes last as long as the
    // thread.
    m_thread = std::thread([this, set = std::move(set), voice] { run(set, voice); });
}

VoicePeaksReader::~VoicePeaksReader()
{
    m_stop = true;
    m_thread.join();
}

void VoicePeaksReader::run(const VoiceSetFile& set, const VoiceRange& voice)
{
    VoicePeaks peaks;
    // Stands for the two early returns below; cleared once the decoder is open.
    peaks.finished = true;
    FileResult<FileHandle> file = FileHandle::openExistingForReading(set.path);
    if (FileResult<void> same = file ? checkUnchanged(*file, set) : FileResult<void>(file.error()); !same) {
        peaks.fileError = same.error();
        m_onPeaks(peaks);
        return;
    }
    SetVoiceBytes bytes(*file, voice.start, voice.length);
    DecoderResult decoder = openWaveDecoder(borrowBytes(bytes));
    if (!decoder) {
        peaks.refusal = decoder.error();
        m_onPeaks(peaks);
        return;
    }
    peaks.total = peakColumnsOf((*decoder)->frames());
    peaks.finished = false;
    const PeaksEnd end = readPeaks(**decoder, [&](const std::vector<PeakColumn>& done) {
        peaks.columns = done;
        if (!m_stop)
            m_onPeaks(peaks);
        return !m_stop;
    });
    // m_stop is checked as well, since it may be set after the last batch was handed over.
    if (end == PeaksEnd::Cancelled || m_stop)
        return;
    peaks.finished = true;
    peaks.dataEnded = end == PeaksEnd::DataEnded;
    peaks.readFailure = bytes.failure();
    m_onPeaks(peaks);
}

} // namespace sonavik
