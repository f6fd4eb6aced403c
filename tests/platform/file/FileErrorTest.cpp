// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file/FileError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <string>

namespace sonavik {
namespace {

TEST(FileErrorTest, ReasonsReadOnInEnglishWhateverTheLocale)
{
    std::setlocale(LC_ALL, "ja_JP.UTF-8");
    struct Case {
        FileError error;
        std::string described;
    };
    const Case kCases[] = {
        {FileError::fromSystem(ENOENT, "/a/b.wav"), "/a/b.wav: the file or its folder does not exist"},
        {FileError::fromSystem(ENOSPC, "/a/b.wav"), "/a/b.wav: the disk is full"},
        {FileError::fromSystem(EIO, "/a"), "/a: input/output error"},
        {FileError(FileErrorKind::InUse, "set.arc"), "set.arc: in use by another program"},
        {FileError(FileErrorKind::Changed, ""), "the file was changed or replaced while it was read"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.described);
        EXPECT_EQ(c.error.describe(), c.described);
    }
    std::setlocale(LC_ALL, "C");
}

} // namespace
} // namespace sonavik
