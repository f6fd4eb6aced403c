// SPDX-License-Identifier: GPL-3.0-or-later
// The FFmpeg module: decodes a voice with libavformat's wav demuxer, forced
// rather than probed, over the player's own reads, and libavcodec's decoders
// of an allow-list of codecs.
#include "audio/FfmpegModuleApi.h"
#include "audio/ffmpeg/FfmpegLog.h"
#include "audio/ffmpeg/SampleConversion.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

namespace {

constexpr int kIoBufferBytes = 32768;
// A decoder of damaged data may ask for a frame of any size; one this large is junk.
constexpr std::int64_t kMaxFrameSamples = std::int64_t{1} << 20;

constexpr AVCodecID kAllowedCodecs[] = {
    AV_CODEC_ID_PCM_U8,        AV_CODEC_ID_PCM_S16LE,     AV_CODEC_ID_PCM_S24LE,     AV_CODEC_ID_PCM_S32LE,
    AV_CODEC_ID_PCM_S64LE,     AV_CODEC_ID_PCM_F32LE,     AV_CODEC_ID_PCM_F64LE,     AV_CODEC_ID_PCM_ALAW,
    AV_CODEC_ID_PCM_MULAW,     AV_CODEC_ID_ADPCM_IMA_WAV, AV_CODEC_ID_ADPCM_MS,      AV_CODEC_ID_GSM_MS,
    AV_CODEC_ID_ADPCM_IMA_OKI, AV_CODEC_ID_ADPCM_YAMAHA,  AV_CODEC_ID_TRUESPEECH,    AV_CODEC_ID_ADPCM_G726,
    AV_CODEC_ID_ADPCM_G722,    AV_CODEC_ID_G723_1,        AV_CODEC_ID_G729,          AV_CODEC_ID_AMR_NB,
    AV_CODEC_ID_AMR_WB,        AV_CODEC_ID_ADPCM_IMA_DK3, AV_CODEC_ID_ADPCM_IMA_DK4, AV_CODEC_ID_ADPCM_CT,
    AV_CODEC_ID_WMAVOICE,      AV_CODEC_ID_WMAV1,         AV_CODEC_ID_WMAV2,         AV_CODEC_ID_WMAPRO,
    AV_CODEC_ID_WMALOSSLESS,   AV_CODEC_ID_XMA1,          AV_CODEC_ID_XMA2,          AV_CODEC_ID_ATRAC3,
    AV_CODEC_ID_ATRAC3P,       AV_CODEC_ID_ATRAC9,        AV_CODEC_ID_AAC,           AV_CODEC_ID_AAC_LATM,
    AV_CODEC_ID_AC3,           AV_CODEC_ID_EAC3,          AV_CODEC_ID_DTS,           AV_CODEC_ID_FLAC,
    AV_CODEC_ID_ADPCM_SWF,     AV_CODEC_ID_DFPWM,
};

// Codecs whose state runs on from packet to packet, so that decoding cannot start anew at one.
constexpr AVCodecID kStreamStateCodecs[] = {
    AV_CODEC_ID_ADPCM_YAMAHA,  AV_CODEC_ID_ADPCM_G726, AV_CODEC_ID_ADPCM_G722,
    AV_CODEC_ID_ADPCM_IMA_OKI, AV_CODEC_ID_ADPCM_CT,
};

template<std::size_t N> bool isAmong(const AVCodecID (&codecs)[N], AVCodecID id)
{
    return std::find(std::begin(codecs), std::end(codecs), id) != std::end(codecs);
}

bool isAllowed(AVCodecID id)
{
    return isAmong(kAllowedCodecs, id);
}

} // namespace

struct SonavikFfmpegVoice {
    SonavikByteSource source{};
    std::int64_t position = 0;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    int channels = 0;
    int rate = 0;
    // Frames of `frame` already handed out; the frame is spent at its nb_samples.
    int taken = 0;
    bool frameReady = false;
    bool draining = false;
    bool ended = false;
};

namespace {

int readPacket(void* opaque, std::uint8_t* buffer, int size)
{
    auto& voice = *static_cast<SonavikFfmpegVoice*>(opaque);
    const std::int64_t got =
        voice.source.readAt(voice.source.opaque, voice.position, buffer, static_cast<std::size_t>(size));
    if (got < 0)
        return AVERROR(EIO);
    if (got == 0)
        return AVERROR_EOF;
    voice.position += got;
    return static_cast<int>(got);
}

std::int64_t seekBytes(void* opaque, std::int64_t offset, int whence)
{
    auto& voice = *static_cast<SonavikFfmpegVoice*>(opaque);
    if (whence & AVSEEK_SIZE)
        return voice.source.size;
    whence &= ~AVSEEK_FORCE;
    const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? voice.position : voice.source.size;
    if (base + offset < 0)
        return AVERROR(EINVAL);
    voice.position = base + offset;
    return voice.position;
}

void closeDecoding(SonavikFfmpegVoice& voice)
{
    av_frame_free(&voice.frame);
    av_packet_free(&voice.packet);
    avcodec_free_context(&voice.codec);
    avformat_close_input(&voice.format);
    if (voice.io)
        av_freep(&voice.io->buffer);
    avio_context_free(&voice.io);
    voice.frameReady = voice.draining = voice.ended = false;
    voice.taken = 0;
    voice.position = 0;
}

// A frame the voice can deliver: samples, in the channel count of the first.
bool usable(const SonavikFfmpegVoice& voice)
{
    return voice.frame->nb_samples > 0 && voice.frame->ch_layout.nb_channels == voice.channels &&
        canConvert(static_cast<AVSampleFormat>(voice.frame->format));
}

// Feeds the decoder its next packet, or the end; false once nothing is left to feed.
bool feedDecoder(SonavikFfmpegVoice& voice)
{
    if (voice.draining)
        return false;
    for (;;) {
        if (av_read_frame(voice.format, voice.packet) < 0) {
            voice.draining = true;
            avcodec_send_packet(voice.codec, nullptr);
            return true;
        }
        const bool ours = voice.packet->stream_index == voice.stream;
        // A damaged packet is skipped; the decoder goes on with the next one.
        const bool sent = ours && avcodec_send_packet(voice.codec, voice.packet) == 0;
        av_packet_unref(voice.packet);
        if (sent)
            return true;
    }
}

bool nextFrame(SonavikFfmpegVoice& voice)
{
    while (!voice.ended) {
        const int received = avcodec_receive_frame(voice.codec, voice.frame);
        // The first frame with samples sets the channel count for the voice.
        if (received == 0 && voice.channels == 0 && voice.frame->nb_samples > 0)
            voice.channels = voice.frame->ch_layout.nb_channels;
        if (received == 0 && usable(voice)) {
            voice.frameReady = true;
            voice.taken = 0;
            return true;
        }
        if (received == 0)
            continue;
        // A decoding error, like a want of input, moves on to the next packet, so
        // that a decoder that keeps failing comes to the end of the data.
        if (received == AVERROR_EOF || !feedDecoder(voice))
            voice.ended = true;
    }
    return false;
}

// XWMA has a demuxer of its own; the wav demuxer reads every other form.
const char* demuxerOf(const SonavikFfmpegVoice& voice)
{
    std::uint8_t form[4] = {};
    const bool xwma = voice.source.readAt(voice.source.opaque, 8, form, sizeof form) == sizeof form &&
        std::memcmp(form, "XWMA", sizeof form) == 0;
    return xwma ? "xwma" : "wav";
}

const char* openDecoding(SonavikFfmpegVoice& voice)
{
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferBytes));
    voice.io = buffer ? avio_alloc_context(buffer, kIoBufferBytes, 0, &voice, readPacket, nullptr, seekBytes) : nullptr;
    voice.format = avformat_alloc_context();
    voice.packet = av_packet_alloc();
    voice.frame = av_frame_alloc();
    if (!voice.io || !voice.format || !voice.packet || !voice.frame) {
        if (!voice.io)
            av_free(buffer);
        return "out of memory";
    }
    voice.format->pb = voice.io;
    voice.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_open_input(&voice.format, nullptr, av_find_input_format(demuxerOf(voice)), nullptr) < 0)
        return "the wave header cannot be read";
    voice.stream = av_find_best_stream(voice.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (voice.stream < 0)
        return "no audio stream";
    const AVCodecParameters* parameters = voice.format->streams[voice.stream]->codecpar;
    if (parameters->codec_id == AV_CODEC_ID_NONE)
        return "this FFmpeg knows no codec of this format tag";
    if (!isAllowed(parameters->codec_id))
        return "this codec is not among those Sonavik lets FFmpeg decode";
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    if (!decoder)
        return "this FFmpeg has no decoder for it";
    voice.codec = avcodec_alloc_context3(decoder);
    if (!voice.codec || avcodec_parameters_to_context(voice.codec, parameters) < 0)
        return "out of memory";
    voice.codec->thread_count = 1;
    voice.codec->max_samples = kMaxFrameSamples;
    if (avcodec_open2(voice.codec, decoder, nullptr) < 0)
        return "the decoder does not start";
    if (!nextFrame(voice) || voice.frame->sample_rate < 1)
        return "no frame can be decoded";
    return nullptr;
}

std::uint64_t estimatedFrames(const SonavikFfmpegVoice& voice, int rate)
{
    const AVStream* stream = voice.format->streams[voice.stream];
    if (stream->duration <= 0)
        return 0;
    return static_cast<std::uint64_t>(av_rescale_q(stream->duration, stream->time_base, AVRational{1, rate}));
}

SonavikFfmpegVoice* openVoice(const SonavikByteSource* source, SonavikVoiceFormat* format, char* message,
                              std::size_t messageSize)
{
    startQuietLog();
    const LogCapture log;
    auto* voice = new (std::nothrow) SonavikFfmpegVoice;
    if (!voice) {
        std::snprintf(message, messageSize, "out of memory");
        return nullptr;
    }
    voice->source = *source;
    if (const char* failure = openDecoding(*voice)) {
        log.lastMessageOr(failure, message, messageSize);
        closeDecoding(*voice);
        delete voice;
        return nullptr;
    }
    voice->rate = voice->frame->sample_rate;
    format->rate = voice->rate;
    format->channels = voice->channels;
    format->frames = estimatedFrames(*voice, format->rate);
    return voice;
}

std::size_t decodeVoice(SonavikFfmpegVoice* voice, float* out, std::size_t frames)
{
    std::size_t done = 0;
    while (done < frames && (voice->frameReady || nextFrame(*voice))) {
        const std::size_t left = static_cast<std::size_t>(voice->frame->nb_samples - voice->taken);
        const std::size_t count = std::min(left, frames - done);
        convertToFloat(*voice->frame, voice->taken, count, out + done * static_cast<std::size_t>(voice->channels));
        voice->taken += static_cast<int>(count);
        done += count;
        voice->frameReady = voice->taken < voice->frame->nb_samples;
    }
    return done;
}

// Opened anew: a decoder starts from its first packet in the same state
// whatever it decoded before, so a voice plays alike every time.
int rewindVoice(SonavikFfmpegVoice* voice)
{
    const int channels = voice->channels;
    closeDecoding(*voice);
    voice->channels = 0;
    if (openDecoding(*voice) != nullptr || voice->channels != channels) {
        closeDecoding(*voice);
        voice->channels = channels;
        voice->ended = true;
        return -1;
    }
    voice->channels = channels;
    return 0;
}

// Where the samples of the frame just decoded begin in the voice: by its
// timestamp, or `counted` (the samples decoded since the place sought) without one.
std::int64_t firstSampleOf(const SonavikFfmpegVoice& voice, std::int64_t counted, bool byTimestamp)
{
    const std::int64_t stamp = voice.frame->best_effort_timestamp;
    if (!byTimestamp || stamp == AV_NOPTS_VALUE)
        return counted;
    return av_rescale_q(stamp, voice.format->streams[voice.stream]->time_base, AVRational{1, voice.rate});
}

// Drops the frames wholly before `target` and the first samples of the one that
// holds it. `from` is where decoding now starts, as far as is known. A voice whose
// frames all end before the target, as by a decoder's delay, has ended there.
void dropUntil(SonavikFfmpegVoice& voice, std::int64_t target, std::int64_t from, bool byTimestamp)
{
    std::int64_t counted = from;
    // A voice opened anew holds its first frame ready.
    while (voice.frameReady || nextFrame(voice)) {
        voice.frameReady = false;
        const std::int64_t first = firstSampleOf(voice, counted, byTimestamp);
        counted = first + voice.frame->nb_samples;
        if (counted <= target)
            continue;
        voice.taken = static_cast<int>(std::max<std::int64_t>(0, target - first));
        voice.frameReady = true;
        return;
    }
}

// Decoded anew from the first packet, exact but as slow as the decode up to the target.
int seekFromStart(SonavikFfmpegVoice& voice, std::int64_t target)
{
    if (rewindVoice(&voice) != 0)
        return -1;
    dropUntil(voice, target, 0, false);
    return 0;
}

int seekVoice(SonavikFfmpegVoice* voice, std::uint64_t frame)
{
    const auto target = static_cast<std::int64_t>(frame);
    if (isAmong(kStreamStateCodecs, voice->codec->codec_id))
        return seekFromStart(*voice, target);
    const AVStream* stream = voice->format->streams[voice->stream];
    const std::int64_t stamp = av_rescale_q(target, AVRational{1, voice->rate}, stream->time_base);
    if (av_seek_frame(voice->format, voice->stream, stamp, AVSEEK_FLAG_BACKWARD) < 0)
        return seekFromStart(*voice, target);
    avcodec_flush_buffers(voice->codec);
    voice->frameReady = voice->draining = voice->ended = false;
    dropUntil(*voice, target, target, true);
    return 0;
}

void closeVoice(SonavikFfmpegVoice* voice)
{
    closeDecoding(*voice);
    delete voice;
}

constexpr SonavikFfmpegApi kApi = {openVoice, decodeVoice, rewindVoice, closeVoice, seekVoice};

} // namespace

extern "C" __attribute__((visibility("default"))) const SonavikFfmpegApi* sonavik_ffmpeg_api(int version)
{
    return version == SONAVIK_FFMPEG_API_VERSION ? &kApi : nullptr;
}
