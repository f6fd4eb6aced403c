#include "playback/TempVoiceFile.h"

#include "voiceset/RangeCopy.h"

namespace sonavik {

std::string tempVoicePath()
{
    const std::string program = executablePath();
    const std::size_t slash = program.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
    return directory + "svk_tmp.wav";
}

bool rewriteTempVoiceFile(FileHandle& set, std::uint32_t length, const std::string& path)
{
    deleteFile(path);
    FileHandle file = FileHandle::createAlwaysForReadWrite(path);
    if (!file.isOpen())
        return false;
    const bool copied = copyBytes(set, length, writerTo(file));
    file.close();
    if (!copied)
        deleteFile(path);
    return copied;
}

} // namespace sonavik
