#include "playback/VoiceLoader.h"

#include "platform/file/FileHandle.h"
#include "playback/TimeText.h"
#include "voiceset/VoiceReader.h"

#include <cstddef>
#include <vector>

namespace sonavik {

namespace {

constexpr char kLoadFailedText[] = "音声の読み込みに失敗しました";

// Deletes the file, creates it anew and writes the bytes in one request.
bool rewriteFile(const std::string& path, const std::vector<std::byte>& bytes)
{
    deleteFile(path);
    FileHandle file = FileHandle::createAlwaysForReadWrite(path);
    if (!file.isOpen())
        return false;
    const std::size_t written = file.write(bytes.data(), bytes.size());
    file.close();
    return written == bytes.size();
}

// Copies the voice into the temporary file, releasing the player only once the
// read has succeeded. The buffer is gone when this returns.
bool copyVoice(MediaPlayer& player, const std::string& tempPath, const VoiceRef& voice)
{
    const std::optional<std::vector<std::byte>> bytes = readVoice(voice.setPath, voice.start, voice.length);
    if (!bytes)
        return false;
    releasePlayer(player);
    return rewriteFile(tempPath, *bytes);
}

} // namespace

bool loadVoice(MediaPlayer& player, const std::string& tempPath, const VoiceRef& voice,
               const std::function<void(const std::string&)>& showStatus)
{
    const std::string name = "Voice " + std::to_string(voice.number);
    showStatus(name + "を読み込み中...");
    if (!copyVoice(player, tempPath, voice)) {
        showStatus(kLoadFailedText);
        return false;
    }
    player.setFileName(tempPath);
    player.open();
    showStatus(name + "(" + timeText(player.length()) + ")");
    return true;
}

void releasePlayer(MediaPlayer& player)
{
    if (!player.isHeld())
        return;
    player.stop();
    player.close();
}

} // namespace sonavik
