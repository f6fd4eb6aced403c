// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace sonavik {

// The folder list's pictures, 16 × 14 with a transparent ground: an open folder
// for the folders on the open folder's path, a closed one for the others.
QImage openFolderPicture();
QImage closedFolderPicture();

} // namespace sonavik
