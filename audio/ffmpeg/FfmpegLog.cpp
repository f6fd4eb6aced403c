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

// FFmpeg decodes on the caller's thread (one codec thread), so what it logs
// there belongs to the call under way on that thread.
thread_local LogCapture* t_capture = nullptr;

void keepLastMessage(void*, int level, const char* format, va_list arguments)
{
    LogCapture* capture = t_capture;
    if (level > AV_LOG_WARNING || !capture)
        return;
    char text[LogCapture::kMessageBytes];
    std::vsnprintf(text, sizeof text, format, arguments);
    text[std::strcspn(text, "\n")] = '\0';
    if (text[0] != '\0')
        capture->keep(text);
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

LogCapture::LogCapture() : m_outer(t_capture)
{
    t_capture = this;
}

LogCapture::~LogCapture()
{
    t_capture = m_outer;
}

void LogCapture::keep(const char* text)
{
    std::snprintf(m_last, sizeof m_last, "%s", text);
}

void LogCapture::lastMessageOr(const char* words, char* message, std::size_t messageSize) const
{
    if (m_last[0] == '\0')
        std::snprintf(message, messageSize, "%s", words);
    else
        std::snprintf(message, messageSize, "%s: %s", words, m_last);
}
