// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/ffmpeg/FfmpegLog.h"

extern "C" {
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// No single allocation of a decoder may take more, whatever its input claims.
constexpr std::size_t kMaxAllocation = std::size_t{32} << 20;

std::mutex g_lock;
char g_lastMessage[256];

void keepLastMessage(void*, int level, const char* format, va_list arguments)
{
    if (level > AV_LOG_WARNING)
        return;
    char text[sizeof g_lastMessage];
    std::vsnprintf(text, sizeof text, format, arguments);
    text[std::strcspn(text, "\n")] = '\0';
    if (text[0] == '\0')
        return;
    const std::lock_guard<std::mutex> hold(g_lock);
    std::memcpy(g_lastMessage, text, sizeof text);
}

} // namespace

void startQuietLog()
{
    static std::once_flag started;
    std::call_once(started, [] {
        av_log_set_callback(keepLastMessage);
        av_max_alloc(kMaxAllocation);
    });
}

void clearLastMessage()
{
    const std::lock_guard<std::mutex> hold(g_lock);
    g_lastMessage[0] = '\0';
}

void lastMessageOr(const char* words, char* message, std::size_t messageSize)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    if (g_lastMessage[0] == '\0')
        std::snprintf(message, messageSize, "%s", words);
    else
        std::snprintf(message, messageSize, "%s: %s", words, g_lastMessage);
}
