#include "movies.h"

#include <cairo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "sounds.h"

namespace pack {
namespace {
namespace fs = std::filesystem;

// Raise this whenever the drawing or the tone changes, so that movies made before are remade.
constexpr int kDrawingVersion = 1;
constexpr int kWidth = 480;
constexpr int kHeight = 320;
constexpr int kFramesPerSecond = 20;
constexpr int kSeconds = 3;
constexpr int kToneRate = 44100;

fs::path recipeFileOf(const fs::path& bundleDir, const PlaceholderMovie& movie) {
    return bundleDir / ("." + std::string(movie.file) + ".recipe");
}

std::vector<std::string> encoderArguments(const std::string& tone, const std::string& output) {
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    // One thread and bit-exact flags: the same frames give the same bytes every time.
    return {"ffmpeg",
            "-nostdin",
            "-y",
            "-v",
            "error",
            "-f",
            "rawvideo",
            "-pix_fmt",
            "bgr0",
            "-s",
            size,
            "-r",
            std::to_string(kFramesPerSecond),
            "-i",
            "pipe:0",
            "-i",
            tone,
            "-map",
            "0:v",
            "-map",
            "1:a",
            "-c:v",
            "libx264",
            "-preset",
            "medium",
            "-crf",
            "23",
            "-pix_fmt",
            "yuv420p",
            "-threads",
            "1",
            "-c:a",
            "aac",
            "-b:a",
            "96k",
            "-ac",
            "2",
            "-shortest",
            "-map_metadata",
            "-1",
            "-fflags",
            "+bitexact",
            "-flags:v",
            "+bitexact",
            "-flags:a",
            "+bitexact",
            "-movflags",
            "+faststart",
            "-f",
            "mp4",
            output};
}

// A hill line, a sun that climbs (or sinks) through a sky that brightens (or darkens), the title
// and the caption. `t` runs from 0 to 1 over the movie.
void drawFrame(cairo_t* cr, const PlaceholderMovie& movie, double t) {
    const double light = movie.sunRises ? t : 1.0 - t;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kHeight);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.05 + 0.25 * light, 0.05 + 0.35 * light, 0.20 + 0.50 * light);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.30 + 0.60 * light, 0.15 + 0.40 * light, 0.20 + 0.20 * light);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    const double sunY = 250 - 150 * light;
    cairo_set_source_rgb(cr, 1.0, 0.75 + 0.2 * light, 0.3);
    cairo_arc(cr, 330, sunY, 34, 0, 2 * M_PI);
    cairo_fill(cr);

    cairo_set_source_rgb(cr, 0.08, 0.12 + 0.10 * light, 0.10);
    cairo_move_to(cr, 0, kHeight);
    for (int x = 0; x <= kWidth; x += 8)
        cairo_line_to(cr, x, 235 + 18 * std::sin(x / 55.0) + 10 * std::sin(x / 17.0 + 1.3));
    cairo_line_to(cr, kWidth, kHeight);
    cairo_close_path(cr);
    cairo_fill(cr);

    auto centred = [&](const char* text, double size, double y) {
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, size);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text, &extents);
        cairo_move_to(cr, (kWidth - extents.width) / 2 - extents.x_bearing, y);
        cairo_show_text(cr, text);
    };
    cairo_set_source_rgb(cr, 1, 1, 1);
    centred(movie.title, 40, 70);
    cairo_set_source_rgb(cr, 1, 1, 0.6);
    centred("placeholder", 22, 300);
}

/// Two notes a fifth apart that swell and fade, one for each half of the movie.
std::vector<int16_t> tone(const PlaceholderMovie& movie) {
    const int total = kToneRate * kSeconds;
    std::vector<int16_t> samples(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kToneRate;
        const double hz = i < total / 2 ? movie.toneHz : movie.toneHz * 1.5;
        const double fade = std::min({1.0, t / 0.2, (kSeconds - t) / 0.4});
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround(9000 * std::max(fade, 0.0) * std::sin(2 * M_PI * hz * t)));
    }
    return samples;
}

bool writeAll(int fd, const unsigned char* bytes, size_t n) {
    while (n > 0) {
        const ssize_t written = write(fd, bytes, n);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        n -= static_cast<size_t>(written);
    }
    return true;
}

std::string lastLine(const fs::path& log) {
    std::ifstream in(log);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

/// Runs ffmpeg with the argument vector (no shell), feeds it every frame on its standard input and
/// waits for it. Empty when it succeeded, else why not.
std::string encode(const PlaceholderMovie& movie, const std::vector<std::string>& arguments,
                   const fs::path& log) {
    // Built before the fork: the child of a threaded process may not allocate.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "cannot make a pipe";
    const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // The writing end must not leak into ffmpeg, or it would never see the end of its input.
    fcntl(pipeEnds[1], F_SETFD, FD_CLOEXEC);
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[0], STDIN_FILENO);
        if (logFd >= 0) dup2(logFd, STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[0]);
    if (logFd >= 0) close(logFd);
    if (child < 0) {
        close(pipeEnds[1]);
        return "cannot start ffmpeg";
    }

    // ffmpeg may stop reading early; its exit status tells why, so a broken pipe must not end us.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    const int frames = kFramesPerSecond * kSeconds;
    bool fed = true;
    for (int frame = 0; frame < frames && fed; ++frame) {
        drawFrame(cr, movie, static_cast<double>(frame) / (frames - 1));
        cairo_surface_flush(surface);
        const unsigned char* pixels = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int row = 0; row < kHeight && fed; ++row)
            fed = writeAll(pipeEnds[1], pixels + static_cast<size_t>(row) * stride, kWidth * 4);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    close(pipeEnds[1]);
    sigaction(SIGPIPE, &previous, nullptr);

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && fed) return {};
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return "ffmpeg is not installed";
    const std::string said = lastLine(log);
    return "ffmpeg failed" + (said.empty() ? std::string() : ": " + said);
}

bool upToDate(const fs::path& bundleDir, const PlaceholderMovie& movie) {
    std::error_code error;
    if (!fs::is_regular_file(bundleDir / movie.file, error)) return false;
    std::ifstream in(recipeFileOf(bundleDir, movie), std::ios::binary);
    std::stringstream stored;
    stored << in.rdbuf();
    return in && stored.str() == movieRecipe(movie);
}

std::string makeMovie(const fs::path& bundleDir, const PlaceholderMovie& movie) {
    std::string work = (fs::temp_directory_path() / "velmor-movie-XXXXXX").string();
    if (!mkdtemp(work.data())) return "cannot make a work folder";
    const fs::path tonePath = fs::path(work) / "tone.wav";
    const fs::path part = bundleDir / (std::string(movie.file) + ".part");
    const Bytes wave = waveFile(tone(movie), kToneRate);
    std::ofstream(tonePath, std::ios::binary)
        .write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
    std::string failure =
        encode(movie, encoderArguments(tonePath.string(), part.string()), fs::path(work) / "log");
    std::error_code error;
    if (failure.empty()) {
        fs::rename(part, bundleDir / movie.file, error);
        if (error) failure = "cannot put the movie in place: " + error.message();
    }
    if (failure.empty()) {
        std::ofstream(recipeFileOf(bundleDir, movie), std::ios::binary) << movieRecipe(movie);
    } else {
        fs::remove(part, error);
    }
    fs::remove_all(work, error);
    return failure;
}

}  // namespace

std::string movieRecipe(const PlaceholderMovie& movie) {
    std::ostringstream recipe;
    recipe << "drawing " << kDrawingVersion << "\ntitle " << movie.title << "\nrises " << movie.sunRises
           << "\ntone " << movie.toneHz << "\nframes " << kFramesPerSecond * kSeconds << "\nencoder";
    for (const std::string& argument : encoderArguments("TONE", "OUT")) recipe << ' ' << argument;
    recipe << '\n';
    return recipe.str();
}

int buildMovies(const fs::path& bundleDir, Problems& problems) {
    std::error_code error;
    fs::create_directories(bundleDir, error);
    int made = 0;
    for (const PlaceholderMovie& movie : kPlaceholderMovies) {
        if (upToDate(bundleDir, movie)) continue;
        const std::string failure = makeMovie(bundleDir, movie);
        if (failure.empty())
            ++made;
        else
            problems.add(bundleDir / movie.file, 0, failure);
    }
    return made;
}

}  // namespace pack
