// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/FfmpegModule.h"

#include "platform/file/FileHandle.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace sonavik {

namespace {

constexpr char kModuleName[] = "sonavik-ffmpeg.so";

struct ModuleState {
    std::mutex lock;
    const SonavikFfmpegApi* api = nullptr;
    std::string path; // empty: the default path
};

ModuleState& state()
{
    static ModuleState module;
    return module;
}

// Whether `file` lies somewhere below `folder`; both are full paths.
bool liesIn(const std::filesystem::path& file, const std::filesystem::path& folder)
{
    const auto [inFolder, inFile] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return inFolder == folder.end() && inFile != file.end();
}

// A program of the build tree loads the build's module, an installed one the
// installed module; each by its full path alone, so that no library search path
// (LD_LIBRARY_PATH, the folder a program is run from) has a say in which.
std::string defaultPath()
{
    std::error_code error;
    const std::filesystem::path build = std::filesystem::weakly_canonical(SONAVIK_BUILD_DIR, error);
    if (!error && liesIn(executablePath(), build))
        return std::string(SONAVIK_MODULE_DIR "/") + kModuleName;
    return SONAVIK_FFMPEG_MODULE_PATH;
}

const SonavikFfmpegApi* apiOf(void* library)
{
    const auto entry = reinterpret_cast<SonavikFfmpegEntry>(::dlsym(library, SONAVIK_FFMPEG_ENTRY));
    return entry ? entry(SONAVIK_FFMPEG_API_VERSION) : nullptr;
}

// A module file that is there but does not load lacks FFmpeg's libraries.
bool isThere(const std::string& path)
{
    return ::access(path.c_str(), R_OK) == 0;
}

// `path` is a full path: dlopen then searches no folder for the module itself.
Result<const SonavikFfmpegApi*, PlayRefusal> load(const std::string& path, std::uint16_t format)
{
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library) {
        if (const SonavikFfmpegApi* api = apiOf(library))
            return api;
        ::dlclose(library);
        return PlayRefusal(RefusalReason::NoFfmpegModule, format, path + " is not this program's FFmpeg module");
    }
    if (!isThere(path))
        return PlayRefusal(RefusalReason::NoFfmpegModule, format, path + " was not found");
    const char* reason = ::dlerror();
    return PlayRefusal(RefusalReason::NoFfmpegLibraries, format, reason ? reason : path);
}

} // namespace

Result<const SonavikFfmpegApi*, PlayRefusal> ffmpegModule(std::uint16_t format)
{
    ModuleState& module = state();
    const std::lock_guard<std::mutex> hold(module.lock);
    if (module.api)
        return module.api;
    Result<const SonavikFfmpegApi*, PlayRefusal> loaded =
        load(module.path.empty() ? defaultPath() : module.path, format);
    if (loaded)
        module.api = *loaded;
    return loaded;
}

bool isFfmpegModuleLoaded()
{
    ModuleState& module = state();
    const std::lock_guard<std::mutex> hold(module.lock);
    return module.api != nullptr;
}

void setFfmpegModulePath(std::string path)
{
    ModuleState& module = state();
    const std::lock_guard<std::mutex> hold(module.lock);
    module.path = std::move(path);
}

} // namespace sonavik
