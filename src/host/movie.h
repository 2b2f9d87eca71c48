#pragma once

// Movies: a decoder that turns a file into logical 480 x 320 pictures and interleaved 16-bit sound,
// and a full-screen playback that shows them on the run loop's clock. Everything runs on the main
// thread, a packet at a time, so that a virtual clock plays a movie as deterministically as it
// plays the game.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

class Display;
class RunLoop;

/// The layout decoded sound is delivered in: interleaved signed 16-bit samples. No channels means
/// the sound is skipped unread.
struct PcmFormat {
    int sampleRate = 44100;
    int channels = 2;
};

/// Where the source picture lies inside the logical picture once its aspect is kept.
struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// The largest rectangle of the source's shape (after its pixel aspect) that fits 480 x 320, centred.
PictureRect fitPicture(int sourceWidth, int sourceHeight, double pixelAspect = 1.0);

class MovieDecoder {
public:
    /// Opens the file and its first video stream (and first audio stream, if any). Null when the
    /// file is missing, unreadable or has no picture; `error` then says why in one line.
    static std::unique_ptr<MovieDecoder> open(const std::filesystem::path& file, PcmFormat sound,
                                              std::string* error);
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    int sourceWidth() const;
    int sourceHeight() const;
    PictureRect pictureRect() const { return rect_; }
    bool hasSound() const;

    /// Reads and decodes one more packet. False once the file is read to its end and both decoders
    /// have given up everything they held.
    bool readMore();
    bool exhausted() const { return exhausted_; }

    /// Pictures decoded and not yet taken, oldest first.
    size_t picturesWaiting() const;
    /// When the waiting picture `index` is due, in milliseconds from the movie's start.
    int64_t pictureDueMs(size_t index = 0) const;
    /// Scales the oldest waiting picture into `rgb` (480 x 320, three bytes a pixel, top row first,
    /// black bars) and drops it.
    void takePicture(std::vector<uint8_t>* rgb);
    /// Drops the oldest waiting picture unconverted: it came too late to be shown.
    void dropPicture();

    /// The sound decoded since the last call, in the format asked for at opening.
    std::vector<int16_t> takeSound();
    /// How much sound has been decoded, in milliseconds from the movie's start.
    int64_t soundDecodedMs() const;
    /// When the last picture or sound is over; meaningful once exhausted.
    int64_t endMs() const;

private:
    struct Codecs;
    MovieDecoder();

    std::unique_ptr<Codecs> codecs_;
    PictureRect rect_;
    bool exhausted_ = false;
};

/// Shows a movie over the whole logical picture and plays its sound until it ends or is stopped.
class MoviePlayback {
public:
    struct Options {
        /// Where the pictures are drawn; null decodes without showing anything.
        Display* display = nullptr;
        /// The loop whose clock paces the pictures; null is the main loop.
        RunLoop* loop = nullptr;
        /// Sound goes to the audio stream only when this is set, a device is open and the clock is
        /// real: a virtual clock would run it faster than it can be heard.
        bool sound = true;
    };

    /// Opens the file and shows its first picture on the next turn of the loop. `finished` is
    /// called from the loop once, after the last picture has had its time, unless the playback is
    /// stopped first. Null when the file cannot be played; `error` then says why.
    static std::unique_ptr<MoviePlayback> start(const std::filesystem::path& file, const Options& options,
                                                std::function<void()> finished, std::string* error);
    ~MoviePlayback();
    MoviePlayback(const MoviePlayback&) = delete;
    MoviePlayback& operator=(const MoviePlayback&) = delete;

    /// Ends at once: the sound falls silent and `finished` is never called.
    void stop();
    bool playing() const { return playing_; }
    /// Draws the current picture again and presents it, over whatever was drawn since; false when
    /// nothing is showing (not yet started, ended, or no display).
    bool redraw();
    int picturesShown() const { return picturesShown_; }
    int picturesDropped() const { return picturesDropped_; }
    /// Sample frames handed to the audio stream so far.
    int64_t soundFramesQueued() const { return soundFramesQueued_; }

private:
    struct Screen;
    MoviePlayback() = default;
    void tick();
    void readAhead(int64_t elapsedMs);
    bool showDuePicture(int64_t elapsedMs);
    void finish();

    std::unique_ptr<MovieDecoder> decoder_;
    std::unique_ptr<Screen> screen_;
    RunLoop* loop_ = nullptr;
    int timer_ = -1;
    int64_t startMs_ = 0;
    bool soundOn_ = false;
    bool playing_ = false;
    int picturesShown_ = 0;
    int picturesDropped_ = 0;
    int64_t soundFramesQueued_ = 0;
    std::vector<uint8_t> picture_;
    std::function<void()> finished_;
};

}  // namespace host
