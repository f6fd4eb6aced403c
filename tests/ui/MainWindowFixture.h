// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/TempDir.h"
#include "tests/support/audio/ManualClock.h"
#include "ui/main/TfrmMain.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Enabled states of cmd0 to cmd8, then whether btnCancel is shown.
using ButtonStates = std::string;
ButtonStates buttonStates(const TfrmMain& w);

inline const ButtonStates kFound = "EEE--EEEE";
inline const ButtonStates kNothing = "E-----EEE";
inline const ButtonStates kScanning = "--------- cancel";

// The rate of the voices of openSet(), in frames a millisecond.
inline constexpr std::size_t kFramesPerMs = 8;

// A shown main window whose player plays on a manual clock, whose open-file dialog
// answers with chooseFile()'s path and whose exception display records its texts.
class MainWindowFixture : public ::testing::Test {
protected:
    MainWindowFixture();
    ~MainWindowFixture() override;

    TfrmMain& window() { return *m_window; }
    // The device of the window's player: advance() plays frames.
    sonavik::ManualClock& clock() { return *m_clock; }
    // A new window; its player plays on a manual clock unless `player` is given.
    void recreateWindow(std::unique_ptr<sonavik::MediaPlayer> player = nullptr);

    // The next open command chooses this file, or cancels the dialog with nullopt.
    void chooseFile(std::optional<std::string> path);
    // Writes a file into the test's own folder and returns its path.
    std::string writeFile(const std::string& name, const std::string& bytes) { return m_folder.write(name, bytes); }
    std::string pathOf(const std::string& name) const { return m_folder.path(name); }

    // Opens set.arc, `voices` voices of kFramesPerMs frames a millisecond, voice i lasting
    // (i + 1) * 100 ms; then selects `current` with next, as a user does.
    void openSet(std::uint32_t voices, std::uint32_t current = 0);
    // Selects a voice with next while idle.
    void select(std::uint32_t voice);
    // Plays `ms` milliseconds on the manual clock, then lets the timer tick once.
    void playFor(std::size_t ms);
    // How often the player opened a voice on the device.
    std::size_t opens();

    std::vector<QString> m_shownErrors;

private:
    // The window keeps its recent sets in the settings file: not in the user's own.
    sonavik::test::TempDir m_settingsFolder;
    sonavik::test::TempDir m_folder;
    std::unique_ptr<TfrmMain> m_window;
    sonavik::ManualClock* m_clock = nullptr;
    std::optional<std::string> m_chosen;
};
