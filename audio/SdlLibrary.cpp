// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/SdlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace sonavik {

namespace {

// Loads SDL2 at run time and hands out its functions as a table of pointers. The first sdlLibrary
// call runs load, which opens the library and fills each slot through take; the outcome, table or
// failure text, is kept for later callers.
constexpr char kSoname[] = "libSDL2-2.0.so.0";

struct Loaded {
    SdlLibrary library{};
    std::string failure; // empty once loaded
};

// Takes `name` from the library into `slot`; false when it is missing.
template<typename Function> bool take(void* handle, const char* name, Function& slot)
{
    slot = reinterpret_cast<Function>(::dlsym(handle, name));
    return slot != nullptr;
}

Loaded load()
{
    Loaded loaded;
    // RTLD_NOW resolves the library's symbols here, so that a broken one fails now and not in the
    // middle of playing.
    void* const handle = ::dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror may return null, from which no std::string can be made.
        const char* reason = ::dlerror();
        loaded.failure = reason ? reason : kSoname;
        return loaded;
    }
    SdlLibrary& sdl = loaded.library;
    const struct {
        const char* name;
        bool found;
    } functions[] = {
        {"SDL_InitSubSystem", take(handle, "SDL_InitSubSystem", sdl.initSubSystem)},
        {"SDL_QuitSubSystem", take(handle, "SDL_QuitSubSystem", sdl.quitSubSystem)},
        {"SDL_SetHint", take(handle, "SDL_SetHint", sdl.setHint)},
        {"SDL_GetError", take(handle, "SDL_GetError", sdl.getError)},
        {"SDL_ClearError", take(handle, "SDL_ClearError", sdl.clearError)},
        {"SDL_OpenAudioDevice", take(handle, "SDL_OpenAudioDevice", sdl.openAudioDevice)},
        {"SDL_PauseAudioDevice", take(handle, "SDL_PauseAudioDevice", sdl.pauseAudioDevice)},
        {"SDL_CloseAudioDevice", take(handle, "SDL_CloseAudioDevice", sdl.closeAudioDevice)},
    };
    // One missing function refuses the whole library, so callers need not test single pointers.
    for (const auto& function : functions)
        if (!function.found) {
            loaded.failure = std::string(kSoname) + " has no " + function.name;
            ::dlclose(handle);
            return loaded;
        }
    // The handle stays open on success: closing it could unmap the code the table points to.
    return loaded;
}

} // namespace

Result<const SdlLibrary*, std::string> sdlLibrary()
{
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.failure.empty())
        return loaded.failure;
    return &loaded.library;
}

} // namespace sonavik
