// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"

#include <SDL.h>

#include <string>

namespace sonavik {

// The few functions of SDL2 that playing needs. Programs do not link SDL2:
// it is loaded (dlopen of its soname, libSDL2-2.0.so.0) only when a voice is
// first to be played, so that listing and saving start without it.
struct SdlLibrary {
    int (*initSubSystem)(Uint32 flags);
    void (*quitSubSystem)(Uint32 flags);
    SDL_bool (*setHint)(const char* name, const char* value);
    const char* (*getError)();
    void (*clearError)();
    SDL_AudioDeviceID (*openAudioDevice)(const char* device, int isCapture, const SDL_AudioSpec* desired,
                                         SDL_AudioSpec* obtained, int allowedChanges);
    void (*pauseAudioDevice)(SDL_AudioDeviceID device, int pauseOn);
    void (*closeAudioDevice)(SDL_AudioDeviceID device);
};

// SDL2's functions, loaded at the first call and kept for the process's
// life; else the loader's reason, the same at every call. Safe on any thread.
Result<const SdlLibrary*, std::string> sdlLibrary();

} // namespace sonavik
