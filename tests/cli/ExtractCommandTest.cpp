// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ExtractCommand.h"
#include "tests/cli/CapturedOutput.h"
#include "tests/cli/CliRun.h"
#include "tests/platform/file/SplitTransferFile.h"
#include "tests/support/ScannedSet.h"
#include "tests/support/WaveFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/xattr.h>

namespace sonavik {
namespace {

using namespace test;

// Each test gets a folder of its own with a set of five voices and an empty output folder. The
// tests compare the whole output folder with what filesOf() expects, so a missing file, a wrong
// byte and a leftover all fail the same check.
class ExtractCommandTest : public testing::Test {
protected:
    ExtractCommandTest()
    {
        std::string set = junk(7);
        // The payloads are 4, 14, 24, 34 and 44 bytes long and end in the voice's own digit, so a
        // voice saved under the wrong number is noticed. The junk after voice i is i bytes long:
        // the first two voices touch, and the later ones have growing gaps.
        for (std::size_t i = 0; i < 5; ++i) {
            voices.push_back(wave(junk(10 * i + 3) + std::to_string(i)));
            set += voices.back() + junk(i);
        }
        setPath = dir.write("set.arc", set);
        std::filesystem::create_directory(out);
    }

    // Every file in the output folder with its content.
    std::map<std::string, std::string> saved() const
    {
        std::map<std::string, std::string> files;
        // Hidden files are listed too. A folder gets a fixed text because it has no content to
        // read.
        for (const auto& entry : std::filesystem::directory_iterator(out))
            files[entry.path().filename().string()] =
                entry.is_regular_file() ? readWholeFile(entry.path().string()) : "(folder)";
        return files;
    }

    // The files of the 1-based voice numbers, as the set holds them.
    std::map<std::string, std::string> filesOf(std::initializer_list<int> numbers) const
    {
        std::map<std::string, std::string> files;
        // The fixed "0000" fits one-digit numbers, which is enough for five voices. The bytes come
        // from voices at the time of the call, so a test that changes a voice must do so first.
        for (const int number : numbers)
            files["0000" + std::to_string(number) + ".wav"] = voices[static_cast<std::size_t>(number - 1)];
        return files;
    }

    TempDir dir;
    const std::string out = dir.path("voices");
    std::string setPath;
    std::vector<std::string> voices;
};

// The set holds five voices, but its scan fails after the second; each voice
// is then read anew from the file, which the failing one stands in for.
TEST_F(ExtractCommandTest, AScanEndedByAFailedReadFailsWhenTheChoiceReachesTheLastVoiceFound)
{
    const std::string content = readWholeFile(setPath);
    // The read fails where the third voice begins, so the scan can find exactly voices 1 and 2.
    const std::int64_t failAt = static_cast<std::int64_t>(content.find(voices[2]));
    // With no numbers the choice runs to the end of the set, so the failure counts after both
    // voices are saved. "4" falls back to the last voice found, 2, but fails as well, since a
    // broken scan cannot tell that 2 is the last. "1" is settled before the failure and succeeds.
    const struct {
        const char* name;
        std::vector<std::string> numbers;
        int exitCode;
        std::map<std::string, std::string> files;
    } cases[] = {
        {"All", {}, 1, filesOf({1, 2})},
        {"PastTheVoicesFound", {"4"}, 1, filesOf({2})},
        {"OneBeforeTheFailure", {"1"}, 0, filesOf({1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied for each case, or files of the case before would show up in
        // saved().
        std::filesystem::remove_all(out);
        std::filesystem::create_directory(out);
        auto failing = std::make_unique<SplitTransferFile>(content, std::vector<std::size_t>{4096}, failAt);
        failing->setIdentity(scannedSet(setPath).identity);
        FileHandle set(std::move(failing));
        // runExtract() runs inside the test process here, so its output is captured, and finish()
        // is called before err() is read.
        CapturedOutput output;
        const int exitCode = runExtract(set, setPath, out, c.numbers);
        output.finish();
        EXPECT_EQ(exitCode, c.exitCode);
        EXPECT_EQ(saved(), c.files);
        const std::string reason =
            "sonavik-cli: cannot read " + setPath + " beyond byte " + std::to_string(failAt) + ": input/output error\n";
        EXPECT_EQ(output.err(), c.exitCode ? reason : "");
    }
}

TEST_F(ExtractCommandTest, SavesTheChosenVoicesByteForByte)
{
    // A number past the count means the last voice: "100" saves voice 5, and a range from 4 ends
    // at 5. The 20-digit number is greater than 64 bits can hold (about 1.8e19), so it also checks
    // that an overflowing number is taken as past the count and not refused or wrapped.
    const struct {
        const char* name;
        std::vector<std::string> numbers;
        std::map<std::string, std::string> files;
    } cases[] = {
        {"All", {}, filesOf({1, 2, 3, 4, 5})},
        {"One", {"2"}, filesOf({2})},
        {"Range", {"2", "4"}, filesOf({2, 3, 4})},
        {"OnePastTheCount", {"100"}, filesOf({5})},
        {"RangeEndingPastTheCount", {"4", "99999999999999999999"}, filesOf({4, 5})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(out);
        std::filesystem::create_directory(out);
        std::vector<std::string> args = {"extract", setPath, out};
        args.insert(args.end(), c.numbers.begin(), c.numbers.end());
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "") << "no progress bar when errors do not go to a terminal";
        EXPECT_EQ(saved(), c.files);
    }
}

TEST_F(ExtractCommandTest, SavingAgainReplacesTheFiles)
{
    // The first run replaces a foreign file and the second replaces the program's own. A single
    // file in the folder afterwards shows that no copy of the replaced one is kept.
    std::ofstream(out + "/00001.wav") << "an older file from another set";
    EXPECT_EQ(runCli({"extract", setPath, out, "1"}).exitCode, 0);
    EXPECT_EQ(runCli({"extract", setPath, out, "1"}).exitCode, 0);
    EXPECT_EQ(saved(), filesOf({1}));
}

TEST_F(ExtractCommandTest, AReadOnlyOlderFileIsNotReplaced)
{
    std::ofstream(out + "/00002.wav") << "an older file";
    std::filesystem::permissions(out + "/00002.wav", std::filesystem::perms(0444));
    const CliRun run = runCli({"extract", setPath, out});
    EXPECT_EQ(run.exitCode, 1);
    // The whole of stderr is compared, so the refusal is the one message. It also ends the run:
    // voice 1 is saved before it, and voices 3 to 5 are absent from the expected files.
    EXPECT_EQ(run.err, "sonavik-cli: cannot save voice 2 as " + out + "/00002.wav: the file is read-only\n");
    std::map<std::string, std::string> expected = filesOf({1});
    expected["00002.wav"] = "an older file";
    EXPECT_EQ(saved(), expected);
}

// A hidden file is Sonavik's only by its name and its mark; the same name
// without the mark, and the hidden files of other tools, stay.
TEST_F(ExtractCommandTest, ASaveSweepsTheHiddenFilesThatKilledSavesLeft)
{
    // The leftover bears the name of voice 2 while the run below saves voice 1, so the sweep has
    // to cover the folder and not just the names being saved.
    const std::string killed = out + "/.sonavik-00002.wav.Xy12ab";
    std::ofstream(killed) << "half a voice";
    // The mark is an extended attribute, which some file systems do not support. Without it the
    // file would rightly stay, so the test is skipped there.
    if (::setxattr(killed.c_str(), "user.sonavik.pending", "1", 1, 0) != 0)
        GTEST_SKIP() << "the temporary folder keeps no extended attributes";
    // Each of these misses something: the first has the right name but no mark, and the other two
    // lack the program's prefix.
    const std::map<std::string, std::string> others = {{".sonavik-00003.wav.Xy12ab", "unmarked"},
                                                       {".00002.wav.Xy12ab", "a copy in progress"},
                                                       {".notes.txt.Xy12ab", "not a voice's"}};
    for (const auto& [name, bytes] : others)
        std::ofstream(out + "/" + name) << bytes;
    EXPECT_EQ(runCli({"extract", setPath, out, "1"}).exitCode, 0);
    std::map<std::string, std::string> expected = filesOf({1});
    expected.insert(others.begin(), others.end());
    EXPECT_EQ(saved(), expected);
}

// Each extract sweeps the folder while the others save the same names.
TEST_F(ExtractCommandTest, ExtractsIntoOneFolderAtOnceAllSucceed)
{
    for (const int runs : {2, 20}) {
        SCOPED_TRACE(runs);
        std::filesystem::remove_all(out);
        std::filesystem::create_directory(out);
        std::vector<pid_t> started;
        // All runs are started before the first is waited for, so that they overlap. Their error
        // files lie outside the output folder, where saved() would count them.
        for (int i = 0; i < runs; ++i)
            started.push_back(startCli({"extract", setPath, out}, "/dev/null", dir.path("err" + std::to_string(i))));
        for (std::size_t i = 0; i < started.size(); ++i) {
            int status = -1;
            // The check must come before waitpid(), which takes -1 or 0 as a request to wait for
            // other children.
            ASSERT_GT(started[i], 0);
            ASSERT_EQ(::waitpid(started[i], &status, 0), started[i]);
            // The exit status has a meaning only when the process ended by itself, so WIFEXITED
            // comes first.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << readWholeFile(dir.path("err" + std::to_string(i)));
        }
        EXPECT_EQ(saved(), filesOf({1, 2, 3, 4, 5}));
    }
}

TEST_F(ExtractCommandTest, StopsAtTheFirstVoiceThatCannotBeSavedAndKeepsTheFilesBefore)
{
    // A folder with the name of voice 3 blocks its file. Voices 4 and 5 could be saved but are
    // missing from the expected files, because the run stops there.
    std::filesystem::create_directory(out + "/00003.wav");
    const CliRun run = runCli({"extract", setPath, out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot save voice 3 as " + out + "/00003.wav: it is a folder"), std::string::npos)
        << run.err;
    std::map<std::string, std::string> expected = filesOf({1, 2});
    expected["00003.wav"] = "(folder)";
    EXPECT_EQ(saved(), expected);
}

TEST_F(ExtractCommandTest, FailsWithTheReason)
{
    // The output folder is not created on demand. In "Zero" the first number is valid, yet nothing
    // is saved, so both numbers are checked before the first save. A malformed number gives exit
    // code 1, unlike a reversed range, which is a usage error with 2.
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {"MissingFolder",
         {"extract", setPath, out + "/missing"},
         "cannot save voice 1 as " + out + "/missing/00001.wav: the folder does not exist\n"},
        {"MissingSet",
         {"extract", dir.path("gone.arc"), out},
         "cannot open " + dir.path("gone.arc") + ": the file or its folder does not exist\n"},
        {"NotANumber", {"extract", setPath, out, "x"}, "'x' is not a voice number"},
        {"Zero", {"extract", setPath, out, "1", "0"}, "'0' is not a voice number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_EQ(saved(), (std::map<std::string, std::string>{}));
    }
}

TEST_F(ExtractCommandTest, AFirstNumberGreaterThanTheLastIsAUsageError)
{
    // The 20-digit FIRST does not fit into 64 bits and must still compare as greater than 4. The
    // message repeats both numbers as they were typed.
    for (const auto& [first, last] :
         {std::pair("5", "3"), std::pair("3", "2"), std::pair("99999999999999999999", "4")}) {
        SCOPED_TRACE(first);
        const CliRun run = runCli({"extract", setPath, out, first, last});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(std::string("FIRST (") + first + ") is greater than LAST (" + last + ")"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("usage: "), std::string::npos) << run.err;
        EXPECT_EQ(saved(), (std::map<std::string, std::string>{}));
    }
    EXPECT_EQ(runCli({"extract", setPath, out, "2", "2"}).exitCode, 0) << "one voice is a range too";
}

TEST_F(ExtractCommandTest, FullDiskEndsTheSaveAndKeepsTheOlderFile)
{
    // Voice 2 now has 100,000 bytes of payload, more than the 65,536 allowed below, while voice 1
    // stays far under the limit. The set itself is also larger than the limit, so it must be
    // written before the limit is set.
    voices[1] = wave(junk(100000));
    setPath = dir.write("set.arc", voices[0] + voices[1]);
    std::ofstream(out + "/00002.wav") << "an older file from another set";
    // A file-size limit fails writes as a full disk does; the program inherits it.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    // Only the soft limit is lowered. An unprivileged process may raise it again up to the hard
    // limit, which makes the restore below possible.
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const CliRun run = runCli({"extract", setPath, out});
    // The limit binds the test process too, so it is restored right after the run, before a check
    // can end the test.
    setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_EQ(run.exitCode, 1);
    // Passing the limit also raises SIGXFSZ, which by default kills the process. Exit code 1 with
    // this message means that the failed write was reported instead.
    EXPECT_NE(run.err.find("cannot save voice 2 as " + out + "/00002.wav: the file would pass the size limit"),
              std::string::npos)
        << run.err;
    std::map<std::string, std::string> expected = filesOf({1});
    expected["00002.wav"] = "an older file from another set";
    EXPECT_EQ(saved(), expected);
}

// The voices are saved as the scan finds them; the bar shows how far the scan is.
TEST_F(ExtractCommandTest, ShowsProgressOnATerminal)
{
    // Each voice follows 100,000 bytes of junk, so the scan passes through many percentages; 80%
    // falls about where the fourth voice ends.
    std::string set;
    for (const std::string& voice : voices)
        set += junk(100000) + voice;
    const CliRun run = runCliOnTerminal({"extract", dir.write("spread.arc", set), out});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("saving ["), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" 80%"), std::string::npos) << run.err;
    EXPECT_EQ(saved(), filesOf({1, 2, 3, 4, 5}));
}

TEST_F(ExtractCommandTest, NamesPast99999KeepAllTheirDigits)
{
    // Five digits are the least width of a name, not a limit: voice 99999 fills them and voice
    // 100000 takes a sixth.
    std::string set;
    for (int i = 0; i < 100000; ++i)
        set += riffHeader(8);
    const std::string junkFirst = waveAfterChunks(chunk("LIST", "INFO" + junk(9)), junk(20));
    set += junkFirst;
    const std::string path = dir.write("many.arc", set);
    EXPECT_EQ(runCli({"extract", path, out, "99999"}).exitCode, 0);
    // LAST is one past the count of 100,001, so the range ends at the voice with the LIST chunk,
    // the last in the set.
    const CliRun wide = runCli({"extract", "--wide", path, out, "100000", "100002"});
    EXPECT_EQ(wide.exitCode, 0) << wide.err;
    EXPECT_EQ(saved(),
              (std::map<std::string, std::string>{
                  {"99999.wav", riffHeader(8)}, {"100000.wav", riffHeader(8)}, {"100001.wav", junkFirst}}));
}

TEST(CliHelpTest, ListsTheCommands)
{
    const CliRun run = runCli({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    // The two spaces before an option match its own line in the help, since in the command lines
    // it follows a bracket or a single space.
    for (const char* text : {"list [--long | --json] [--wide] FILE", "play [--wide] [--start TIME] FILE NUMBER",
                             "extract [--wide] FILE DIR [FIRST [LAST]]", "  --long ", "  --json ", "  --wide ",
                             "  --start ", "  --decode ", "  --bits "})
        EXPECT_NE(run.out.find(text), std::string::npos) << text;
}

} // namespace
} // namespace sonavik
