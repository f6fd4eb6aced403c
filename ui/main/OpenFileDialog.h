// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace sonavik {

// The open-file dialog of the main window: all files or ARC files, shown modally.
// It opens in the folder of the set opened last (recentSets()), in this run or an
// earlier one. Tests replace the dialog with a chooser that answers at once.
class OpenFileDialog {
public:
    using Chooser = std::function<std::optional<std::string>()>;

    explicit OpenFileDialog(QWidget* owner);

    // Shows the dialog; true when the user chose a file, whose full path fileName() then holds.
    bool execute();
    const std::string& fileName() const { return m_fileName; }

    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }

private:
    std::optional<std::string> runDialog();

    QWidget* m_owner;
    Chooser m_chooser;
    std::string m_fileName;
};

} // namespace sonavik
