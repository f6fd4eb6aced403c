// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file/PathParts.h"

#include <gtest/gtest.h>

namespace {

using sonavik::joinPath;
using sonavik::splitPath;

// Holds splitPath and joinPath to tables of examples: a split leaves the last slash with the
// folder, so that folder and name put together give the path back, and a join adds a slash where
// the folder does not already end in one.
TEST(PathPartsTest, SplitsAtTheLastSlash)
{
    const struct {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"/usr/bin/sonavik", "/usr/bin/", "sonavik"},
        {"/sonavik", "/", "sonavik"},
        {"sonavik", "", "sonavik"},
        {"out/00001.wav", "out/", "00001.wav"},
        {"/a/b/", "/a/b/", ""},
        {"/", "/", ""},
        {"", "", ""},
        {"/a/\x82\xa0.arc", "/a/", "\x82\xa0.arc"},
    };
    // The name is empty when the path ends in a slash, the folder when there is no slash at all;
    // bytes above 0x7F stay in the name unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const sonavik::PathParts parts = splitPath(c.path);
        EXPECT_EQ(parts.folder, c.folder);
        EXPECT_EQ(parts.name, c.name);
    }
}

TEST(PathPartsTest, JoinsWithOneSlash)
{
    const struct {
        const char* folder;
        const char* name;
        const char* path;
    } cases[] = {
        {"/out", "00001.wav", "/out/00001.wav"},
        {"/out/", "00001.wav", "/out/00001.wav"},
        {"/", "a", "/a"},
        {".", "a", "./a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(joinPath(c.folder, c.name), c.path);
    }
}

} // namespace
