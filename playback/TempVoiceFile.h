#pragma once

#include <string>

namespace sonavik {

// The temporary voice file: svk_tmp.wav in the directory of the running program's file.
std::string tempVoicePath();

} // namespace sonavik
