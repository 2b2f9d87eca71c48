/*
 * Plays a movie file: FFmpeg reads and decodes it, a run loop timer paces it, and GL shows the
 * pictures. `MovieDecoder::readMore` takes one packet at a time and leaves pictures with their due
 * times in a queue and converted 16-bit sound in a buffer. `MoviePlayback::tick` reads ahead,
 * hands the sound to the audio stream, shows the newest due picture and arms the timer for the
 * next. The decoder counts milliseconds from the container's start and the playback from
 * `startMs_`, so the two can be compared directly. `Screen` draws with direct GL calls and puts
 * the state back afterwards.
 */
#include "host/movie.h"

#include <GLES/gl.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

#include "host/audio_stream.h"
#include "host/display.h"
#include "host/gl_arrays.h"
#include "host/gl_state.h"
#include "host/run_loop.h"

namespace host {
namespace {

/// Sound is decoded this far ahead of the picture, so that the stream never runs dry between ticks.
constexpr int64_t kSoundLeadMs = 250;
/// At most this many pictures wait decoded; a file whose sound lags far behind its pictures plays
/// its sound late rather than filling the memory.
constexpr size_t kMaxWaitingPictures = 48;
constexpr int64_t kFallbackFrameMs = 50;

std::string averror(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;

struct WaitingPicture {
    FramePtr frame;
    int64_t dueMs = 0;
};

}  // namespace

// Scales the picture to the largest size that keeps its shape and fits the logical screen, then
// centres it. On a screen of 480 by 320, a 640 by 360 picture with square pixels gets the scale
// min(0.75, 0.889) = 0.75, so it becomes 480 by 270 at x 0, y 25. A source without a size gives a
// default rectangle.
PictureRect fitPicture(int sourceWidth, int sourceHeight, double pixelAspect) {
    if (sourceWidth <= 0 || sourceHeight <= 0) return {};
    // Written as a negation so that NaN, as well as zero and negative values, falls back to square
    // pixels.
    if (!(pixelAspect > 0)) pixelAspect = 1.0;
    const double shownWidth = sourceWidth * pixelAspect;
    const double scale =
        std::min(kLogicalWidth / shownWidth, static_cast<double>(kLogicalHeight) / sourceHeight);
    PictureRect rect;
    rect.width = std::clamp(static_cast<int>(std::lround(shownWidth * scale)), 1, kLogicalWidth);
    rect.height = std::clamp(static_cast<int>(std::lround(sourceHeight * scale)), 1, kLogicalHeight);
    rect.x = (kLogicalWidth - rect.width) / 2;
    rect.y = (kLogicalHeight - rect.height) / 2;
    return rect;
}

// ---- Decoder ----

struct MovieDecoder::Codecs {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoStream = -1;
    int audioStream = -1;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    PcmFormat sound;
    int64_t originMs = 0;  // the container's start: every time is counted from it
    int64_t frameMs = kFallbackFrameMs;
    int64_t lastPictureEndMs = 0;
    int64_t soundFrames = 0;  // sample frames converted so far
    std::deque<WaitingPicture> pictures;
    std::vector<int16_t> pcm;
    bool fileEnded = false;

    // Also runs for a decoder that `open` gave up halfway: these FFmpeg calls accept members that
    // are still null. The waiting pictures hold references of their own and go afterwards, with
    // the deque.
    ~Codecs() {
        sws_freeContext(scaler);
        swr_free(&resampler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
    }

    // Converts a stream time to milliseconds since the container's start, with -1 for a missing
    // time. Clamping to 0 keeps that -1 unambiguous: with a base of 1/90000 and `originMs` 200,
    // stamp 90000 gives 800, and stamp 9000 (100 ms) gives 0 rather than -100.
    int64_t millisecondsOf(int64_t timestamp, AVRational base) const {
        if (timestamp == AV_NOPTS_VALUE) return -1;
        return std::max<int64_t>(av_rescale_q(timestamp, base, AVRational{1, 1000}) - originMs, 0);
    }

    bool openDecoder(int stream, AVCodecContext** context, std::string* error) {
        const AVCodecParameters* parameters = format->streams[stream]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
        if (!codec) {
            *error = std::string("no decoder for ") + avcodec_get_name(parameters->codec_id);
            return false;
        }
        *context = avcodec_alloc_context3(codec);
        if (!*context || avcodec_parameters_to_context(*context, parameters) < 0) {
            *error = "cannot set up the decoder";
            return false;
        }
        // One thread: decoding runs on the loop's time and must give the same pictures every run.
        (*context)->thread_count = 1;
        const int opened = avcodec_open2(*context, codec, nullptr);
        if (opened < 0) {
            *error = "cannot open the decoder: " + averror(opened);
            return false;
        }
        return true;
    }

    bool openResampler(std::string* error) {
        AVChannelLayout outLayout;
        av_channel_layout_default(&outLayout, sound.channels);
        const int made =
            swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_S16, sound.sampleRate,
                                &audio->ch_layout, audio->sample_fmt, audio->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&outLayout);
        if (made < 0 || swr_init(resampler) < 0) {
            *error = "cannot convert the movie's sound";
            return false;
        }
        return true;
    }

    void keepPicture() {
        const AVRational base = format->streams[videoStream]->time_base;
        int64_t due = millisecondsOf(frame->best_effort_timestamp, base);
        // A picture without a time follows the one before it.
        if (due < 0) due = lastPictureEndMs;
        // The end moves forward only, even if a picture carries an earlier time. With `frameMs`
        // 40, a picture due at 80 sets the end to 120; a following one without a time is due at
        // 120 and moves it to 160.
        lastPictureEndMs = std::max(lastPictureEndMs, due + frameMs);
        // The clone holds its own reference to the pixel buffers, so the pixels outlive the
        // av_frame_unref in `decode`. If it cannot be made the picture is left out, though its
        // time still counts.
        FramePtr kept(av_frame_clone(frame));
        if (kept) pictures.push_back({std::move(kept), due});
    }

    // Appends converted sound to `pcm`; a null source drains the samples the resampler still
    // holds. The buffer first grows to the upper bound and then shrinks to what came out: with two
    // channels, room for 1200 frames adds 2400 values, and 1114 converted frames leave 2228 of
    // them. A failed conversion counts as zero frames.
    void convertSound(const AVFrame* source) {
        const int room = swr_get_out_samples(resampler, source ? source->nb_samples : 0);
        if (room <= 0) return;
        const size_t start = pcm.size();
        pcm.resize(start + static_cast<size_t>(room) * sound.channels);
        uint8_t* out[] = {reinterpret_cast<uint8_t*>(pcm.data() + start)};
        const int converted =
            source ? swr_convert(resampler, out, room, const_cast<const uint8_t**>(source->extended_data),
                                 source->nb_samples)
                   : swr_convert(resampler, out, room, nullptr, 0);
        const int kept = std::max(converted, 0);
        pcm.resize(start + static_cast<size_t>(kept) * sound.channels);
        soundFrames += kept;
    }

    /// Hands the decoder a packet (null drains it) and takes every frame it gives back.
    void decode(AVCodecContext* context, const AVPacket* input) {
        // A packet the decoder refuses is skipped, and reading goes on with the next one. With a
        // null input the loop below still runs, to collect whatever is left.
        if (avcodec_send_packet(context, input) < 0 && input) return;
        while (avcodec_receive_frame(context, frame) == 0) {
            if (context == video)
                keepPicture();
            else
                convertSound(frame);
            av_frame_unref(frame);
        }
    }
};

MovieDecoder::MovieDecoder() : codecs_(std::make_unique<Codecs>()) {}
MovieDecoder::~MovieDecoder() = default;

std::unique_ptr<MovieDecoder> MovieDecoder::open(const std::filesystem::path& file, PcmFormat sound,
                                                 std::string* error) {
    // The libraries' own chatter would repeat what the one line in `error` says.
    av_log_set_level(AV_LOG_FATAL);
    std::unique_ptr<MovieDecoder> decoder(new MovieDecoder());
    Codecs& c = *decoder->codecs_;
    c.sound = sound;
    // Failures return through this, so the error line begins with the file name, and the
    // half-built decoder is freed as `open` returns. `error` must point to a string.
    auto fail = [&](const std::string& reason) {
        *error = file.filename().string() + ": " + reason;
        return nullptr;
    };
    const int opened = avformat_open_input(&c.format, file.c_str(), nullptr, nullptr);
    if (opened < 0) return fail(averror(opened));
    if (avformat_find_stream_info(c.format, nullptr) < 0) return fail("cannot read the streams");

    c.videoStream = av_find_best_stream(c.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (c.videoStream < 0) return fail("no picture in the file");
    std::string reason;
    if (!c.openDecoder(c.videoStream, &c.video, &reason)) return fail(reason);
    if (c.video->width <= 0 || c.video->height <= 0) return fail("the picture has no size");

    // A format of zero channels or zero rate asks for no sound; the audio stream then stays
    // unopened and `readMore` drops its packets.
    if (sound.channels > 0 && sound.sampleRate > 0) {
        const int audioStream =
            av_find_best_stream(c.format, AVMEDIA_TYPE_AUDIO, -1, c.videoStream, nullptr, 0);
        // A movie whose sound cannot be decoded still shows its pictures.
        if (audioStream >= 0 && c.openDecoder(audioStream, &c.audio, &reason) && c.openResampler(&reason))
            c.audioStream = audioStream;
        else
            avcodec_free_context(&c.audio);
    }

    if (c.format->start_time != AV_NOPTS_VALUE)
        c.originMs = av_rescale_q(c.format->start_time, AV_TIME_BASE_Q, AVRational{1, 1000});
    AVStream* video = c.format->streams[c.videoStream];
    const AVRational rate = av_guess_frame_rate(c.format, video, nullptr);
    // A frame lasts 1000 times den over num, rounded: 25/1 gives 40 ms and 30000/1001 gives 33.
    // The minimum of 1 lets pictures without a time still move the end forward.
    if (rate.num > 0 && rate.den > 0) c.frameMs = std::max<int64_t>(av_rescale(1000, rate.den, rate.num), 1);

    c.packet = av_packet_alloc();
    c.frame = av_frame_alloc();
    if (!c.packet || !c.frame) return fail("out of memory");

    const AVRational aspect = av_guess_sample_aspect_ratio(c.format, video, nullptr);
    const double pixelAspect = aspect.num > 0 && aspect.den > 0 ? av_q2d(aspect) : 1.0;
    decoder->rect_ = fitPicture(c.video->width, c.video->height, pixelAspect);
    return decoder;
}

int MovieDecoder::sourceWidth() const {
    return codecs_->video->width;
}
int MovieDecoder::sourceHeight() const {
    return codecs_->video->height;
}
bool MovieDecoder::hasSound() const {
    return codecs_->audioStream >= 0;
}

// Reads one packet and decodes it if it belongs to a chosen stream, which may add no picture, one
// or several. The call that first answers false has also drained the decoders, so pictures and
// sound can still be waiting after it.
bool MovieDecoder::readMore() {
    if (exhausted_) return false;
    Codecs& c = *codecs_;
    const int read = av_read_frame(c.format, c.packet);
    if (read < 0) {
        // End of file, or a damaged one: either way what the decoders hold is all there is.
        c.decode(c.video, nullptr);
        if (c.audio) {
            // The decoder is drained before the resampler, since its last frames still have to
            // pass through the resampler.
            c.decode(c.audio, nullptr);
            c.convertSound(nullptr);
        }
        exhausted_ = true;
        return false;
    }
    if (c.packet->stream_index == c.videoStream)
        c.decode(c.video, c.packet);
    else if (c.packet->stream_index == c.audioStream)
        c.decode(c.audio, c.packet);
    av_packet_unref(c.packet);
    return true;
}

size_t MovieDecoder::picturesWaiting() const {
    return codecs_->pictures.size();
}

int64_t MovieDecoder::pictureDueMs(size_t index) const {
    return index < codecs_->pictures.size() ? codecs_->pictures[index].dueMs : -1;
}

// Fills `rgb` with black at the full logical size and scales the first waiting picture into
// `rect_`, so the bars around it are black, as is the whole screen when nothing waits.
void MovieDecoder::takePicture(std::vector<uint8_t>* rgb) {
    Codecs& c = *codecs_;
    rgb->assign(static_cast<size_t>(kLogicalWidth) * kLogicalHeight * 3, 0);
    if (c.pictures.empty()) return;
    const AVFrame* source = c.pictures.front().frame.get();
    c.scaler = sws_getCachedContext(c.scaler, source->width, source->height,
                                    static_cast<AVPixelFormat>(source->format), rect_.width, rect_.height,
                                    AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (c.scaler) {
        const int stride = kLogicalWidth * 3;
        // Writing starts at the rectangle's top left and steps by a full screen row: on a screen
        // 480 wide, x 0 and y 25 give an offset of 25 times 1440, or 36000 bytes.
        uint8_t* out[] = {rgb->data() + static_cast<size_t>(rect_.y) * stride + rect_.x * 3};
        const int strides[] = {stride};
        sws_scale(c.scaler, source->data, source->linesize, 0, source->height, out, strides);
    }
    c.pictures.pop_front();
}

void MovieDecoder::dropPicture() {
    if (!codecs_->pictures.empty()) codecs_->pictures.pop_front();
}

std::vector<int16_t> MovieDecoder::takeSound() {
    std::vector<int16_t> taken;
    // The swap empties `pcm` but leaves `soundFrames`, so `soundDecodedMs` goes on counting from
    // the start of the movie.
    taken.swap(codecs_->pcm);
    return taken;
}

int64_t MovieDecoder::soundDecodedMs() const {
    const Codecs& c = *codecs_;
    // Without a sound stream the sample rate may be 0, so this test also guards the division. As
    // an example, 66150 frames at 44100 make 1500 ms.
    if (c.audioStream < 0) return 0;
    return c.soundFrames * 1000 / c.sound.sampleRate;
}

int64_t MovieDecoder::endMs() const {
    return std::max(codecs_->lastPictureEndMs, soundDecodedMs());
}

// ---- Playback ----

// Draws a logical picture over the whole drawing target and presents it. The target is portrait:
// logical (x, y) is target pixel (319 - y, 479 - x) from the bottom left, so the texture is laid
// on a full-target quad turned a quarter. Every GL state touched is put back, so the game's drawing
// carries on unchanged after the movie.
struct MoviePlayback::Screen {
    Display& display;
    GLuint texture = 0;

    explicit Screen(Display& shown) : display(shown) {}
    ~Screen() {
        if (!texture) return;
        // Deleting a bound texture sets GL's binding to 0, so queued draws go out before it and
        // the kept state is marked for reading back after it. The context that made the texture
        // must be current.
        gl::sync();
        glDeleteTextures(1, &texture);
        gl::forget();
    }

    struct Saved {
        GLint viewport[4] = {}, matrixMode = 0, activeTexture = 0, clientTexture = 0, texture = 0;
        GLint envMode = 0, unpack = 0, vertexSize = 0, vertexType = 0, vertexStride = 0;
        GLint texSize = 0, texType = 0, texStride = 0;
        GLboolean blend = 0, scissor = 0, texture2D = 0, texture2DUnit1 = 0;
        GLboolean vertexArray = 0, texCoordArray = 0, colorArray = 0, normalArray = 0;
        GLfloat color[4] = {};
        void* vertexPointer = nullptr;
        void* texPointer = nullptr;
    };

    static void setEnabled(GLenum capability, GLboolean on) {
        on ? glEnable(capability) : glDisable(capability);
    }
    static void setArray(GLenum array, GLboolean on) {
        on ? glEnableClientState(array) : glDisableClientState(array);
    }

    static Saved save() {
        Saved s;
        glGetIntegerv(GL_VIEWPORT, s.viewport);
        glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &s.activeTexture);
        glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &s.clientTexture);
        // The active units are read before this switch, which would overwrite them. Unit 0 is
        // selected next and stays active, because the binding, environment mode and coordinate
        // array read below belong to the selected unit.
        glActiveTexture(GL_TEXTURE1);
        s.texture2DUnit1 = glIsEnabled(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
        glClientActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &s.envMode);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &s.unpack);
        s.blend = glIsEnabled(GL_BLEND);
        s.scissor = glIsEnabled(GL_SCISSOR_TEST);
        s.texture2D = glIsEnabled(GL_TEXTURE_2D);
        s.vertexArray = glIsEnabled(GL_VERTEX_ARRAY);
        s.texCoordArray = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
        s.colorArray = glIsEnabled(GL_COLOR_ARRAY);
        s.normalArray = glIsEnabled(GL_NORMAL_ARRAY);
        glGetFloatv(GL_CURRENT_COLOR, s.color);
        glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &s.vertexSize);
        glGetIntegerv(GL_VERTEX_ARRAY_TYPE, &s.vertexType);
        glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &s.vertexStride);
        glGetPointerv(GL_VERTEX_ARRAY_POINTER, &s.vertexPointer);
        glGetIntegerv(GL_TEXTURE_COORD_ARRAY_SIZE, &s.texSize);
        glGetIntegerv(GL_TEXTURE_COORD_ARRAY_TYPE, &s.texType);
        glGetIntegerv(GL_TEXTURE_COORD_ARRAY_STRIDE, &s.texStride);
        glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &s.texPointer);
        return s;
    }

    static void restore(const Saved& s) {
        // Pops what `show` pushed. Unit 0 must still be active here, as each texture unit has its
        // own matrix stack, and the saved matrix mode is set at the very end because this loop
        // changes it.
        for (GLenum mode : {GL_TEXTURE, GL_MODELVIEW, GL_PROJECTION}) {
            glMatrixMode(mode);
            glPopMatrix();
        }
        glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
        glVertexPointer(s.vertexSize, static_cast<GLenum>(s.vertexType), s.vertexStride, s.vertexPointer);
        glTexCoordPointer(s.texSize, static_cast<GLenum>(s.texType), s.texStride, s.texPointer);
        setArray(GL_VERTEX_ARRAY, s.vertexArray);
        setArray(GL_TEXTURE_COORD_ARRAY, s.texCoordArray);
        setArray(GL_COLOR_ARRAY, s.colorArray);
        setArray(GL_NORMAL_ARRAY, s.normalArray);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(s.texture));
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, s.envMode);
        glPixelStorei(GL_UNPACK_ALIGNMENT, s.unpack);
        setEnabled(GL_BLEND, s.blend);
        setEnabled(GL_SCISSOR_TEST, s.scissor);
        setEnabled(GL_TEXTURE_2D, s.texture2D);
        glColor4f(s.color[0], s.color[1], s.color[2], s.color[3]);
        glActiveTexture(GL_TEXTURE1);
        setEnabled(GL_TEXTURE_2D, s.texture2DUnit1);
        glActiveTexture(static_cast<GLenum>(s.activeTexture));
        glClientActiveTexture(static_cast<GLenum>(s.clientTexture));
        glMatrixMode(static_cast<GLenum>(s.matrixMode));
    }

    void upload(const std::vector<uint8_t>& rgb) {
        // Rows of `rgb` are packed at 3 bytes a pixel; an alignment of 1 stops GL from expecting
        // padding at the row ends.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (!texture) {
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kLogicalWidth, kLogicalHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                         rgb.data());
            return;
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kLogicalWidth, kLogicalHeight, GL_RGB, GL_UNSIGNED_BYTE,
                        rgb.data());
    }

    void show(const std::vector<uint8_t>& rgb) {
        display.bindTarget();
        const Saved saved = save();
        for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW, GL_TEXTURE}) {
            glMatrixMode(mode);
            glPushMatrix();
            glLoadIdentity();
        }
        glViewport(0, 0, kTargetWidth, kTargetHeight);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glActiveTexture(GL_TEXTURE1);
        glDisable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_TEXTURE_2D);
        upload(rgb);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glColor4f(1, 1, 1, 1);

        // Corners of the target from its bottom left; the texture's first row is the top of the
        // logical picture, which lies along the target's right edge.
        static const GLfloat corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        // The target's bottom left corner gets texel (1, 1), the picture's last column and row:
        // logical (479, 319) lands on target pixel (0, 0). The bottom right gets texel (1, 0), so
        // logical (479, 0) lands on pixel (319, 0).
        static const GLfloat texels[] = {1, 1, 1, 0, 0, 1, 0, 0};
        drawTexturedStrip(corners, texels);
        restore(saved);
        // The calls above went past the kept state, so it has to be read back at its next use.
        gl::forget();
        display.present();
    }
};

std::unique_ptr<MoviePlayback> MoviePlayback::start(const std::filesystem::path& file, const Options& options,
                                                    std::function<void()> finished, std::string* error) {
    RunLoop& loop = options.loop ? *options.loop : RunLoop::main();
    audio::StreamFormat device;
    // Sound needs the option, a clock that is not virtual and an audio stream that reports its
    // format. Otherwise the zero format below makes the decoder leave the sound out, and the
    // pictures still play.
    const bool soundOn = options.sound && !loop.clock().isVirtual() && audio::streamFormat(&device);
    const PcmFormat sound = soundOn ? PcmFormat{device.sampleRate, device.channels} : PcmFormat{0, 0};

    std::unique_ptr<MoviePlayback> playback(new MoviePlayback());
    playback->decoder_ = MovieDecoder::open(file, sound, error);
    if (!playback->decoder_) return nullptr;
    if (options.display) playback->screen_ = std::make_unique<Screen>(*options.display);
    playback->loop_ = &loop;
    playback->soundOn_ = soundOn && playback->decoder_->hasSound();
    playback->finished_ = std::move(finished);
    playback->playing_ = true;
    // Taken after the file is opened, so that the time spent opening it does not make the first
    // pictures late.
    playback->startMs_ = loop.nowMs();
    // The timer holds a raw pointer: the object stays at one address inside its unique pointer,
    // and the destructor removes the timer before the object goes.
    MoviePlayback* self = playback.get();
    playback->timer_ = loop.addTimer([self] { self->tick(); });
    // The first picture comes from the loop, never from inside this call.
    loop.armTimer(playback->timer_, playback->startMs_);
    if (playback->soundOn_) audio::clearStream();
    return playback;
}

MoviePlayback::~MoviePlayback() {
    stop();
    if (loop_ && timer_ != RunLoop::kNoId) loop_->removeTimer(timer_);
}

void MoviePlayback::stop() {
    // Makes a second call harmless, and after `finish` it leaves the sound still queued alone.
    // Stopping does not call `finished_`.
    if (!playing_) return;
    playing_ = false;
    if (loop_) loop_->disarmTimer(timer_);
    if (soundOn_) audio::clearStream();
}

bool MoviePlayback::redraw() {
    if (!playing_ || !screen_ || picturesShown_ == 0) return false;
    screen_->show(picture_);
    return true;
}

void MoviePlayback::readAhead(int64_t elapsedMs) {
    MovieDecoder& d = *decoder_;
    auto wanted = [&] {
        if (d.exhausted()) return false;
        const size_t waiting = d.picturesWaiting();
        // One picture beyond the present one, so that the next tick knows when it is due.
        const bool pictureWanted = waiting == 0 || d.pictureDueMs(waiting - 1) <= elapsedMs;
        // At elapsed 100, with the last waiting picture due at 120 and 300 ms of sound decoded, no
        // picture is wanted, but 300 is below 100 + 250, so another packet is read.
        const bool soundWanted = soundOn_ && d.soundDecodedMs() < elapsedMs + kSoundLeadMs;
        return (pictureWanted || soundWanted) && waiting < kMaxWaitingPictures;
    };
    while (wanted()) d.readMore();
    if (!soundOn_) return;
    const std::vector<int16_t> pcm = d.takeSound();
    audio::StreamFormat format;
    if (pcm.empty() || !audio::streamFormat(&format) || format.channels <= 0) return;
    const size_t frames = pcm.size() / static_cast<size_t>(format.channels);
    if (audio::queueStream(pcm.data(), frames)) soundFramesQueued_ += static_cast<int64_t>(frames);
}

bool MoviePlayback::showDuePicture(int64_t elapsedMs) {
    MovieDecoder& d = *decoder_;
    // At elapsed 130, with pictures due at 40, 80, 120 and 160, the first two are dropped without
    // being scaled, 120 is shown and 160 stays waiting. Without a screen the picture is still
    // converted and counted.
    while (d.picturesWaiting() > 0 && d.pictureDueMs(0) <= elapsedMs) {
        // Only the newest due picture is worth drawing; a slow machine skips the ones before it.
        if (d.picturesWaiting() > 1 && d.pictureDueMs(1) <= elapsedMs) {
            d.dropPicture();
            ++picturesDropped_;
            continue;
        }
        d.takePicture(&picture_);
        if (screen_) screen_->show(picture_);
        ++picturesShown_;
        return true;
    }
    return false;
}

void MoviePlayback::tick() {
    if (!playing_) return;
    const int64_t elapsed = loop_->nowMs() - startMs_;
    readAhead(elapsed);
    showDuePicture(elapsed);
    // Showing a picture takes it off the queue, so a second read is needed to learn when the next
    // one is due before the timer is armed.
    readAhead(elapsed);

    const MovieDecoder& d = *decoder_;
    if (d.picturesWaiting() > 0) {
        loop_->armTimer(timer_, startMs_ + d.pictureDueMs(0));
    } else if (!d.exhausted()) {
        loop_->armTimer(timer_, loop_->nowMs() + 1);
    } else if (elapsed < d.endMs()) {
        // The pictures have been shown, but the last one's length or the sound runs on. With a
        // last picture due at 4960 and 40 ms long, and 5200 ms of sound, the timer is set for
        // 5200, and that tick finishes.
        loop_->armTimer(timer_, startMs_ + d.endMs());
    } else {
        // This must stay the last step: the callback that `finish` runs may delete this object.
        finish();
    }
}

void MoviePlayback::finish() {
    // The sound queued is all the movie has left; it is heard out rather than cut.
    playing_ = false;
    loop_->disarmTimer(timer_);
    // The listener may free this playback: nothing of it is touched afterwards.
    std::function<void()> finished = std::move(finished_);
    // The local owns the callable, so it survives its own call even if that call frees the
    // playback.
    if (finished) finished();
}

}  // namespace host
