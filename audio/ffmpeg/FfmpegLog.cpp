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
#include <string_view>

namespace {

// No single allocation of a decoder may take more, whatever its input claims.
constexpr std::size_t kMaxAllocation = std::size_t{32} << 20;

// FFmpeg decodes on the caller's thread (one codec thread), so what it logs
// there belongs to the call under way on that thread.
thread_local LogCapture* t_capture = nullptr;

// FFmpeg's words for a feature it lacks, after the feature's name: advice to
// its own developers' users, of no use to a person playing a voice.
constexpr std::string_view kMissingFeatureTail =
    " is not implemented. Update your FFmpeg version to the newest one from Git. If the problem still occurs, it "
    "means that your file has a feature which has not been implemented.";
constexpr std::string_view kSampleRequest = "If you want to help, upload a sample";
// The WAV reader's warning when it cannot read the data's first bytes to
// look for a bitstream of S/PDIF.
constexpr std::string_view kSpdifWarning = "Cannot check for SPDIF";

void keepLastMessage(void*, int level, const char* format, va_list arguments)
{
    LogCapture* capture = t_capture;
    if (level > AV_LOG_WARNING || !capture)
        return;
    char text[LogCapture::kMessageBytes];
    std::vsnprintf(text, sizeof text, format, arguments);
    capture->keep(text);
}

// The line as a person can act on it; empty for one that says nothing to them.
std::string_view plainLine(std::string_view line, char* rewritten, std::size_t rewrittenSize)
{
    if (line.starts_with(kSampleRequest))
        return {};
    if (line == kSpdifWarning)
        return "the start of its data cannot be read";
    if (const std::size_t tail = line.find(kMissingFeatureTail); tail != std::string_view::npos) {
        std::snprintf(rewritten, rewrittenSize, "%.*s is not supported by FFmpeg", static_cast<int>(tail), line.data());
        return rewritten;
    }
    return line;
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
    // FFmpeg logs a line in pieces; a piece without a newline goes on in the next.
    const std::size_t end = std::strcspn(text, "\n");
    const std::size_t used = std::strlen(m_line);
    std::snprintf(m_line + used, sizeof m_line - used, "%.*s", static_cast<int>(end), text);
    if (text[end] == '\n')
        endLine();
}

void LogCapture::endLine()
{
    char rewritten[kMessageBytes];
    const std::string_view line = plainLine(m_line, rewritten, sizeof rewritten);
    if (!line.empty())
        std::snprintf(m_last, sizeof m_last, "%.*s", static_cast<int>(line.size()), line.data());
    m_line[0] = '\0';
}

void LogCapture::lastMessageOr(const char* words, char* message, std::size_t messageSize) const
{
    // A line still open is the last one, when it says anything.
    char rewritten[kMessageBytes];
    std::string_view last = plainLine(m_line, rewritten, sizeof rewritten);
    if (last.empty())
        last = m_last;
    if (last.empty())
        std::snprintf(message, messageSize, "%s", words);
    else
        std::snprintf(message, messageSize, "%s: %.*s", words, static_cast<int>(last.size()), last.data());
}
