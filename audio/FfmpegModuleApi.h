// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The plain C interface between the player and its FFmpeg module, which is
// loaded with dlopen on first need so that the program starts and runs
// without FFmpeg's libraries. Nothing of C++ crosses it: no exception, no
// class, no allocation that the other side frees.

#include <stddef.h>
#include <stdint.h>

extern "C" {

#define SONAVIK_FFMPEG_API_VERSION 2
#define SONAVIK_FFMPEG_ENTRY "sonavik_ffmpeg_api"

// The voice's bytes, read by the module through these calls on the thread
// that calls into the module.
struct SonavikByteSource {
    void* opaque;
    int64_t size;
    // Up to `count` bytes from `offset` on; 0 at the end, -1 on a failed read.
    int64_t (*readAt)(void* opaque, int64_t offset, uint8_t* buffer, size_t count);
};

struct SonavikVoiceFormat {
    int rate;
    int channels;
    // FFmpeg's estimate of the voice's frames; 0 when it has none.
    uint64_t frames;
};

struct SonavikFfmpegVoice;

struct SonavikFfmpegApi {
    // Opens the voice with FFmpeg's wav demuxer and decodes its first frame.
    // On failure returns null with a message in `message` (the last thing
    // FFmpeg said, or the module's own words).
    SonavikFfmpegVoice* (*open)(const SonavikByteSource* source, SonavikVoiceFormat* format, char* message,
                                size_t messageSize);
    // Interleaved floats; fewer than `frames` only at the end or a damaged packet past repair.
    size_t (*decode)(SonavikFfmpegVoice* voice, float* out, size_t frames);
    // Back to the first frame; 0 on success.
    int (*rewind)(SonavikFfmpegVoice* voice);
    void (*close)(SonavikFfmpegVoice* voice);
    // To the packet at or before `frame` by the stream's timestamps, then
    // decodes on and drops the frames before `frame`: within one codec frame
    // of it where the timestamps are the packets' own estimates. 0 on success.
    int (*seek)(SonavikFfmpegVoice* voice, uint64_t frame);
};

// The module's one exported function: its calls, or null for another version.
typedef const SonavikFfmpegApi* (*SonavikFfmpegEntry)(int version);
}
