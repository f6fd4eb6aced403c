// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ListCommand.h"
#include "platform/file/FileHandle.h"
#include "platform/file/PosixFile.h"
#include "tests/cli/CapturedOutput.h"
#include "tests/cli/CliRun.h"
#include "tests/platform/file/SplitTransferFile.h"
#include "tests/support/SetChanges.h"
#include "tests/support/SetPaths.h"
#include "tests/support/WaveFixture.h"
#include "tests/support/WriterLock.h"
#include "voiceset/VoiceTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace sonavik {
namespace {

using namespace test;

TEST(ListCommandTest, PrintsNumberStartAndLengthOfEachVoice)
{
    TempDir dir;
    // The first voice starts 2 bytes before offset 8192, so its header crosses it. It ends at 8190
    // + 144 = 8334, where the second starts; that one ends at 8385, and 3 bytes of junk lead to
    // 8388. The last is a bare header, listed with the 508 bytes it claims (500 + 8) although the
    // file ends sooner.
    const std::string path = dir.write("set.arc", junk(8190) + wave(100) + wave(7) + junk(3) + riffHeader(500));
    const CliRun run = runCli({"list", path});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "1 8190 144\n2 8334 51\n3 8388 508\n");
    EXPECT_EQ(run.err, "") << "no progress bar when errors do not go to a terminal";
}

TEST(ListCommandTest, SaysOnStderrWhenAFileHoldsNoVoices)
{
    TempDir dir;
    // An empty file and one of plain junk are treated alike: finding nothing is a success with a
    // note on stderr, so stdout stays empty for a script.
    for (const std::string& content : {std::string(), junk(20000)}) {
        SCOPED_TRACE(content.size());
        const std::string path = dir.write("plain.bin", content);
        const CliRun run = runCli({"list", path});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "sonavik-cli: " + path + " holds no voices\n");
    }
}

TEST(ListCommandTest, FailsForAFileItCannotOpen)
{
    TempDir dir;
    const CliRun missing = runCli({"list", dir.path("missing.arc")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("missing.arc"), std::string::npos) << missing.err;

    const std::string path = dir.write("held.arc", wave(10));
    // The holder must outlive the run below, because the file is in use only as long as it exists.
    const std::unique_ptr<PosixFile> holder = holdAsWriter(path);
    ASSERT_TRUE(holder);
    const CliRun held = runCli({"list", path});
    EXPECT_EQ(held.exitCode, 1);
    EXPECT_EQ(held.out, "");
    EXPECT_NE(held.err.find("held.arc is in use by another program"), std::string::npos) << held.err;
}

class ListSetPathTest : public ::testing::TestWithParam<SetKind> {};

TEST_P(ListSetPathTest, ListsWhatOpensAndSaysWhyTheRestDoesNot)
{
    const SetPath set(GetParam());
    // Not every machine can offer each kind of path, so an empty one skips the case instead of
    // failing it.
    if (set.path().empty())
        GTEST_SKIP() << "this machine gives no " << setKindName(GetParam()) << " to read";
    const CliRun run = runCli({"list", set.path()});
    // A path that opens leads to one voice of 144 bytes at offset 100. For the others the expected
    // error decides which of the two reasons must be printed.
    if (set.opens()) {
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "1 100 144\n");
        EXPECT_EQ(run.err, "");
        return;
    }
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    const std::string reason = set.expectedError() == FileErrorKind::SizeUnknown
        ? "the size of " + set.path() + " cannot be read"
        : set.path() + " is not a regular file";
    EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(SetKinds, ListSetPathTest, ::testing::ValuesIn(kSetKinds),
                         [](const auto& info) { return setKindName(info.param); });

TEST(ListCommandTest, AReadFailingHalfWayListsTheVoicesBeforeItAndFails)
{
    // The voices start at 0, 20144 and 60195. The read fails at byte 30000, in the second stretch
    // of junk, so two voices are listed before the error.
    const std::string content = wave(100) + junk(20000) + wave(7) + junk(40000) + wave(9);
    FileHandle set(std::make_unique<SplitTransferFile>(content, std::vector<std::size_t>{4096}, 30000));
    CapturedOutput output;
    const int exitCode = runList(set, "bad.arc");
    output.finish();
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(output.out(), "1 0 144\n2 20144 51\n");
    EXPECT_EQ(output.err(), "sonavik-cli: cannot read bad.arc beyond byte 30000: input/output error\n");
}

// The set's file, changed by another program once the scan has read its first bytes.
class ChangedOnFirstRead final : public RawFile {
public:
    ChangedOnFirstRead(std::unique_ptr<RawFile> inner, std::function<void()> change)
        : m_inner(std::move(inner)), m_change(std::move(change))
    {
    }

    // The read comes before the change, so the scan gets the genuine first bytes and the file
    // changes behind its back afterwards.
    RawResult readSome(void* buffer, std::size_t count) override
    {
        const RawResult read = m_inner->readSome(buffer, count);
        // The exchange empties m_change before the old function is called, so the change happens
        // once, however many reads follow.
        if (m_change)
            std::exchange(m_change, {})();
        return read;
    }
    RawResult writeSome(const void* data, std::size_t count) override { return m_inner->writeSome(data, count); }
    RawResult seek(std::int64_t offset, SeekFrom from) override { return m_inner->seek(offset, from); }
    // The identity comes from the real file, so the wrapper does not hide a change from whoever
    // compares it.
    int identify(FileIdentity& identity) const override { return m_inner->identify(identity); }

private:
    std::unique_ptr<RawFile> m_inner;
    std::function<void()> m_change;
};

TEST(ListCommandTest, ASetChangedOrReplacedDuringTheScanFailsTheList)
{
    for (const SetChange& change : kSetChanges) {
        SCOPED_TRACE(change.name);
        // Each change gets a new folder, so what one does to the file cannot reach the next round.
        TempDir dir;
        const std::string path = dir.write("set.arc", wave(100) + junk(100000) + wave(7));
        PosixFile::Opened raw = PosixFile::openSetLocked(path);
        ASSERT_TRUE(raw);
        // The lambda holds references to path and change. Both are declared before the handle and
        // so outlive it.
        FileHandle set(std::make_unique<ChangedOnFirstRead>(std::move(*raw), [&] { change.apply(path); }), path);
        CapturedOutput output;
        const int exitCode = runList(set, path, {ListFormat::Long, false});
        output.finish();
        EXPECT_EQ(exitCode, 1);
        EXPECT_EQ(output.err(), "sonavik-cli: " + path + ": the file was changed or replaced while it was read\n");
    }
}

TEST(ListCommandTest, FailsWhenTheListCannotBeWritten)
{
    TempDir dir;
    // Writes to /dev/full fail with ENOSPC, as on a full disk.
    const CliRun run = runCli({"list", dir.write("set.arc", wave(10))}, "/dev/full");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot write the output: No space left on device"), std::string::npos) << run.err;
}

TEST(ListCommandTest, ListsPastTheWindowsLimit)
{
    TempDir dir;
    std::string content;
    // The "<=" makes one voice more than kVoiceCapacity. Each is a bare 16-byte header, so the
    // last starts at kVoiceCapacity * 16.
    for (std::size_t i = 0; i <= kVoiceCapacity; ++i)
        content += riffHeader(8);
    const CliRun run = runCli({"list", dir.write("many.arc", content)});
    EXPECT_EQ(run.exitCode, 0);
    const std::string lastLine =
        std::to_string(kVoiceCapacity + 1) + " " + std::to_string(kVoiceCapacity * 16) + " 16\n";
    // This guards the subtraction below, which would wrap around for a shorter output.
    ASSERT_GE(run.out.size(), lastLine.size());
    EXPECT_EQ(run.out.substr(run.out.size() - lastLine.size()), lastLine);
    EXPECT_EQ(run.err, "");
}

std::string smallVoices(std::size_t count)
{
    std::string set;
    // A voice with 10 bytes of payload takes 44 + 10 = 54 bytes.
    set.reserve(count * 54);
    for (std::size_t i = 0; i < count; ++i)
        set += wave(10);
    return set;
}

TEST(ListCommandTest, MemoryStaysFlatWhateverTheCountOfVoices)
{
    TempDir dir;
    const std::string few = dir.write("few.arc", smallVoices(1000));
    const std::string many = dir.write("many.arc", smallVoices(200000));
    // The small set measures what the program needs in any case, so the comparison leaves only
    // what grows with the count. For 200 times the voices, 1 MiB more is tolerated.
    const long fewPeak = peakMemoryOfCli({"list", "--json", few});
    const long manyPeak = peakMemoryOfCli({"list", "--json", many});
    ASSERT_GT(fewPeak, 0);
    ASSERT_GT(manyPeak, 0);
    // 200,000 hits kept would take 3 MiB at the least, their details far more.
    EXPECT_LT(manyPeak, fewPeak + 1024) << "KiB of 1,000 voices: " << fewPeak;
}

TEST(ListCommandTest, ShowsProgressOnATerminal)
{
    TempDir dir;
    // The junk is 200 * 8192 = 1,638,400 bytes, which is also the start of the one voice listed
    // below.
    const std::string path = dir.write("set.arc", junk(200 * 8192) + wave(10));
    const CliRun run = runCliOnTerminal({"list", path});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.err.find("  0%"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" 99%"), std::string::npos) << run.err;
    // The bar may reach 99% but must not show 100%, even though the list is complete.
    EXPECT_EQ(run.err.find("100%"), std::string::npos);
    EXPECT_EQ(run.out, "1 1638400 54\n") << "the list itself is not mixed with the bar";
}

} // namespace
} // namespace sonavik
