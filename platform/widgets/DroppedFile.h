// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

class QMimeData;

namespace sonavik {

// The path of the one local file that a drop carries, byte for byte as the
// file system names it (a text/uri-list keeps bytes that are not UTF-8 as
// percent escapes, which a QUrl would turn into replacement characters).
// Nothing for a drop of no file, of several, or of a file on another host
// (a host part that is empty, "localhost" or this machine's name is local).
std::optional<std::string> droppedFilePath(const QMimeData& data);

} // namespace sonavik
