// SPDX-License-Identifier: GPL-3.0-or-later
// Times the voice list on sets of 1,000 and 65,536 small PCM voices, under the
// offscreen platform:
// - from opening the list to a painted list whose rows on screen show their
//   details, against the baseline of a list that reads every voice's details
//   before it shows (the same reader, on the interface thread);
// - from opening the list to every row's details, against that same read of
//   every voice alone, with no window.
//   voice_list_benchmark [DIR]
// DIR keeps the generated sets; without it a temporary folder is used and removed.
#include "bench/BenchSupport.h"
#include "bench/CopyBench.h"
#include "ui/list/VoiceListHost.h"
#include "ui/list/VoiceListModel.h"
#include "ui/list/VoiceListWindow.h"
#include "voicelist/SetDetails.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace sonavik;
using namespace sonavik::bench;

constexpr int kRepetitions = 5;

class NoHost : public VoiceListHost {
public:
    void playVoice(std::uint32_t) override {}
    void playOrPause() override {}
    std::vector<std::string> saveVoices(const std::vector<std::uint32_t>&, const std::string&) override { return {}; }
    std::string saveFolder() const override { return {}; }
    sonavik::PlayerPlace playerPlace() const override { return {}; }
    void seekVoice(std::int32_t) override {}
    void setVolume(float) override {}
    std::vector<std::string> writeDraggedVoices(const std::vector<std::uint32_t>&, const std::string&) override
    {
        return {};
    }
    bool canOpenSet() const override { return false; }
    void openDroppedSet(const std::string&) override {}
};

void appendLittleEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 16-bit mono 8 kHz PCM voice of `frames` frames.
std::string pcmVoice(std::uint32_t frames)
{
    const std::uint32_t dataBytes = frames * 2;
    std::string wave = "RIFF";
    appendLittleEndian(wave, 36 + dataBytes, 4);
    wave += "WAVEfmt ";
    const std::pair<std::uint32_t, int> kFormat[] = {{16, 4}, {1, 2}, {1, 2}, {8000, 4}, {16000, 4}, {2, 2}, {16, 2}};
    for (const auto& [value, bytes] : kFormat)
        appendLittleEndian(wave, value, bytes);
    wave += "data";
    appendLittleEndian(wave, dataBytes, 4);
    return wave + std::string(dataBytes, '\0');
}

std::vector<VoiceRange> writeSet(const std::string& path, std::uint32_t voices)
{
    std::vector<VoiceRange> places;
    std::ofstream out(path, std::ios::binary);
    std::uint64_t at = 0;
    for (std::uint32_t i = 0; i < voices; ++i) {
        const std::string voice = pcmVoice(400 + i % 800);
        out << voice;
        places.push_back({at, static_cast<std::uint32_t>(voice.size())});
        at += voice.size();
    }
    return places;
}

bool shownRowsRead(VoiceListWindow& list)
{
    const std::vector<std::uint32_t> shown = list.visibleVoices();
    return !shown.empty() &&
        std::all_of(shown.begin(), shown.end(), [&](std::uint32_t v) { return list.model().detailsOf(v); });
}

// Takes events as they come until `done`: the reader's batches and the view's
// timers wake it, with none of the polling delay of QTest::qWaitFor.
void runUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

struct ListTimes {
    double painted;
    double filled;
};

ListTimes timeList(const VoiceSetFile& set, const std::vector<VoiceRange>& places)
{
    NoHost host;
    QElapsedTimer clock;
    clock.start();
    VoiceListWindow list(host);
    list.setVoiceSet(QStringLiteral("set"), {set, places}, 0);
    list.show();
    runUntil([&] { return shownRowsRead(list); });
    list.voiceView->viewport()->repaint();
    const double painted = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    runUntil([&] { return list.detailsComplete(); });
    return {painted, static_cast<double>(clock.nsecsElapsed()) / 1e9};
}

std::vector<std::uint32_t> allVoices(std::size_t count)
{
    std::vector<std::uint32_t> voices(count);
    std::iota(voices.begin(), voices.end(), 0u);
    return voices;
}

// The baseline: every voice read on the interface thread, then the list shown and painted.
double timeReadFirst(const VoiceSetFile& set, const std::vector<VoiceRange>& places)
{
    NoHost host;
    QElapsedTimer clock;
    clock.start();
    VoiceListWindow list(host);
    list.setDetailsReader({});
    list.setVoiceSet(QStringLiteral("set"), {set, places}, 0);
    list.model().addDetails(readSetDetails(set, places, allVoices(places.size()), readSetVoiceDetails));
    list.show();
    QApplication::processEvents();
    list.voiceView->viewport()->repaint();
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

double timeCliJson(const std::string& path)
{
    const std::string command = std::string(SONAVIK_CLI) + " list --json '" + path + "' > /dev/null";
    QElapsedTimer clock;
    clock.start();
    return std::system(command.c_str()) == 0 ? static_cast<double>(clock.nsecsElapsed()) / 1e9 : -1;
}

double timeReadAlone(const VoiceSetFile& set, const std::vector<VoiceRange>& places)
{
    QElapsedTimer clock;
    clock.start();
    const auto details = readSetDetails(set, places, allVoices(places.size()), readSetVoiceDetails);
    return details.size() == places.size() ? static_cast<double>(clock.nsecsElapsed()) / 1e9 : -1;
}

void measure(const BenchFolder& folder, std::uint32_t voices)
{
    const std::string path = (folder.path() / ("set-" + std::to_string(voices) + ".arc")).string();
    const std::vector<VoiceRange> places = writeSet(path, voices);
    const VoiceSetFile set = scannedSet(path);
    std::vector<double> painted, filled, readFirst, readAlone, cliJson;
    for (int turn = 0; turn < kRepetitions; ++turn) {
        const ListTimes list = timeList(set, places);
        painted.push_back(list.painted);
        filled.push_back(list.filled);
        readFirst.push_back(timeReadFirst(set, places));
        readAlone.push_back(timeReadAlone(set, places));
        cliJson.push_back(timeCliJson(path));
    }
    std::printf("%6u voices  painted with details on screen: %8.1f ms, reading all first %8.1f ms, ratio %6.1f\n",
                voices, median(painted) * 1e3, median(readFirst) * 1e3, median(readFirst) / median(painted));
    std::printf("%6u voices  every row filled:                %8.1f ms, reading alone     %8.1f ms, ratio %6.2f\n",
                voices, median(filled) * 1e3, median(readAlone) * 1e3, median(filled) / median(readAlone));
    std::printf("%6u voices  every row filled:                %8.1f ms, cli list --json   %8.1f ms, ratio %6.2f\n",
                voices, median(filled) * 1e3, median(cliJson) * 1e3, median(filled) / median(cliJson));
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    const BenchFolder folder(argc, argv, "sonavik-list-bench");
    std::printf("median of %d turns\n", kRepetitions);
    for (const std::uint32_t voices : {1000u, 65536u})
        measure(folder, voices);
    return 0;
}
