#include "playback/TempVoiceFile.h"

#include "platform/file/FileHandle.h"

namespace sonavik {

std::string tempVoicePath()
{
    const std::string program = executablePath();
    const std::size_t slash = program.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
    return directory + "svk_tmp.wav";
}

} // namespace sonavik
