// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/FfmpegModule.h"

#include "audio/EMCIDeviceError.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstddef>
#include <mutex>
#include <vector>

namespace sonavik {

namespace {

constexpr char kModuleName[] = "sonavik-ffmpeg.so";

struct ModuleState {
    std::mutex lock;
    const SonavikFfmpegApi* api = nullptr;
    std::vector<std::string> paths;
};

ModuleState& state()
{
    static ModuleState module;
    return module;
}

// The folders of the program's library search path, its run path first. Asked
// of the loader rather than left to dlopen, which a sanitizer's interceptor
// would run with a run path not the program's.
std::vector<std::string> searchFolders()
{
    void* program = ::dlopen(nullptr, RTLD_LAZY);
    Dl_serinfo size{};
    if (!program || ::dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0)
        return {};
    std::vector<std::max_align_t> storage(size.dls_size / sizeof(std::max_align_t) + 1);
    auto* info = reinterpret_cast<Dl_serinfo*>(storage.data());
    *info = size;
    std::vector<std::string> folders;
    if (::dlinfo(program, RTLD_DI_SERINFOSIZE, info) == 0 && ::dlinfo(program, RTLD_DI_SERINFO, info) == 0) {
        for (unsigned int i = 0; i < info->dls_cnt; ++i)
            folders.emplace_back(info->dls_serpath[i].dls_name);
    }
    return folders;
}

// The build tree's module, found by the programs' run path, then the installed one.
std::vector<std::string> defaultPaths()
{
    std::vector<std::string> paths;
    for (const std::string& folder : searchFolders())
        paths.push_back(folder + "/" + kModuleName);
    paths.emplace_back(SONAVIK_FFMPEG_MODULE_PATH);
    return paths;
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

const SonavikFfmpegApi* load(const std::vector<std::string>& paths, std::uint16_t format)
{
    PlayRefusal refusal{RefusalReason::NoFfmpegModule, format, std::string(kModuleName) + " was not found"};
    for (const std::string& path : paths) {
        void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library) {
            if (const SonavikFfmpegApi* api = apiOf(library))
                return api;
            ::dlclose(library);
            refusal.detail = path + " is not this program's FFmpeg module";
        } else if (isThere(path)) {
            const char* reason = ::dlerror();
            refusal = PlayRefusal(RefusalReason::NoFfmpegLibraries, format, reason ? reason : path);
        }
    }
    throw EMCIDeviceError(refusal);
}

} // namespace

const SonavikFfmpegApi& ffmpegModule(std::uint16_t format)
{
    ModuleState& module = state();
    const std::lock_guard<std::mutex> hold(module.lock);
    if (!module.api)
        module.api = load(module.paths.empty() ? defaultPaths() : module.paths, format);
    return *module.api;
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
    module.paths = {std::move(path)};
}

} // namespace sonavik
