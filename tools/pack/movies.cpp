/*
 * Renders the bundle's movies from text scripts: a script is parsed and checked, hashed with its
 * inputs into a recipe, and encoded by ffmpeg only when neither the bundle nor the render cache
 * holds a movie for that recipe. Pictures are rasterised once, then each frame is composed with
 * cairo and piped raw into the ffmpeg child process, which mixes in the rendered tune. The encoder
 * writes to a partial file that is renamed into place on success, and the recipe is written last,
 * so an interrupted build is noticed next time. Failures are gathered in the shared problems list,
 * and one bad movie does not stop the others.
 */
#include "movies.h"

#include <cairo.h>
#include <fcntl.h>
#include <librsvg/rsvg.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "bundle.h"
#include "render_cache.h"
#include "tunes.h"

namespace pack {
namespace {
namespace fs = std::filesystem;

// Raise this whenever the drawing changes, so that movies made before are remade.
constexpr int kDrawingVersion = 2;
// Pictures are drawn once at this scale and then only moved and scaled, so that a slow drift stays
// smooth without drawing the whole picture for every frame.
constexpr double kPictureScale = 2;
// The timings and caption settings from here on, except the music fade, reach the recipe only
// through kDrawingVersion, so changing one without raising that number leaves existing movies as
// they are.
constexpr double kDissolveSeconds = 1.0;  // the overlap of one scene with the next
constexpr double kOpeningFade = 1.2, kClosingFade = 2.0;
constexpr double kCaptionFade = 0.5;
// Half a second longer than the closing fade, so the music starts to sink before the picture does.
// It is part of the encoder arguments, so a change to it alters the recipe by itself.
constexpr double kMusicFadeOut = 2.5;
constexpr const char* kCaptionFont = "Linux Libertine O";
constexpr double kCaptionSize = 17;
constexpr double kCaptionLineHeight = 22;
constexpr double kCaptionMargin = 14;  // the widest caption leaves this much on either side
constexpr size_t kMaxCaptionLines = 2;

// A hidden file beside the movie: "intro.mp4" would have ".intro.mp4.recipe".
fs::path recipeFileOf(const fs::path& bundleDir, const MovieFile& movie) {
    return bundleDir / ("." + std::string(movie.file) + ".recipe");
}

fs::path moviesFolder(const fs::path& contentRoot) {
    return contentRoot / "movies";
}

fs::path scoreOf(const fs::path& contentRoot, const MovieScript& script) {
    return contentRoot / "sound" / "tunes" / (script.music + ".abc");
}

// Fixed notation with three decimals, so 27.5 becomes "27.500" and ffmpeg is never handed an
// exponent. The text also enters the recipe, so another precision would make every movie stale.
std::string seconds(double value) {
    std::ostringstream text;
    text.precision(3);
    text << std::fixed << value;
    return text.str();
}

// Used twice: with real paths to run ffmpeg, and with fixed words in their place to describe the
// encoding in the recipe. The container is named outright with "-f mp4" because the output file
// ends in ".part", from which ffmpeg could not tell the format.
std::vector<std::string> encoderArguments(const MovieScript& script, const std::string& music,
                                          const std::string& output) {
    // Taken from the whole number of frames rather than the sum of the scenes, so that the cut and
    // the music's fade line up with the video that is really sent. For a length of 30 seconds the
    // fade starts at 27.5.
    const double length = static_cast<double>(script.frames()) / kMovieFramesPerSecond;
    const std::string size = std::to_string(kMovieWidth) + "x" + std::to_string(kMovieHeight);
    const std::string fades = "afade=t=in:st=0:d=0.3,afade=t=out:st=" + seconds(length - kMusicFadeOut) +
                              ":d=" + seconds(kMusicFadeOut);
    // One thread and bit-exact flags: the same frames give the same bytes every time. The music
    // loops if it is shorter than the movie and is faded out over the last seconds.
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
            std::to_string(kMovieFramesPerSecond),
            "-i",
            "pipe:0",
            "-stream_loop",
            "-1",
            "-i",
            music,
            "-map",
            "0:v",
            "-map",
            "1:a",
            "-af",
            fades,
            "-t",
            seconds(length),
            "-c:v",
            "libx264",
            "-preset",
            "medium",
            "-crf",
            "21",
            "-pix_fmt",
            "yuv420p",
            "-threads",
            "1",
            "-c:a",
            "aac",
            "-b:a",
            "128k",
            "-ac",
            "2",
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

// ---- the script

std::string trimmed(std::string_view text) {
    // Carriage returns count as blanks, so scripts with Windows line endings read the same. Text
    // of nothing but blanks gives an empty string.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

/// Width of a caption line as it is drawn.
double captionWidth(const std::string& text) {
    // Only the metrics are wanted, so a surface of one pixel will do. Font, slant and size must
    // stay the same as in drawCaption, or the width check in readMovieScript would pass lines that
    // do not fit.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, kCaptionFont, CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kCaptionSize);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return extents.x_advance;
}

// A zoom of zero would give cairo a scale it cannot invert and put the context into a lasting
// error state. Two zooms above 0 keep every zoom between them above 0 too. After a failure the
// view may be half filled, which does no harm because the caller's fault rejects the whole script.
bool readView(std::istringstream& words, MovieView& view) {
    return static_cast<bool>(words >> view.x >> view.y >> view.zoom) && view.zoom > 0;
}

// Starts and ends with no speed, so a drift does not jerk: 0.25 gives about 0.16, 0.5 gives 0.5.
// The clamp keeps the camera within its two views.
double smoothstep(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// ---- drawing

/// Every picture of a script, drawn once at kPictureScale.
class Pictures {
public:
    // A picture used by several scenes is drawn once, and a failure is reported once, at the first
    // scene that names it. The failed picture stays in the map as null, so callers must test of()
    // for null before drawing.
    Pictures(const fs::path& folder, const MovieScript& script, Problems& problems) {
        for (const MovieScene& scene : script.scenes) {
            if (surfaces_.count(scene.picture)) continue;
            cairo_surface_t* surface = render(folder / scene.picture);
            if (!surface) problems.add(script.source, scene.line, "cannot draw " + scene.picture);
            surfaces_[scene.picture] = surface;
        }
    }
    ~Pictures() {
        for (auto& [name, surface] : surfaces_)
            if (surface) cairo_surface_destroy(surface);
    }
    // The surfaces are owned through raw pointers, so a copy would destroy them twice.
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;
    // Throws for a name that is in no scene of the script this was built from.
    cairo_surface_t* of(const std::string& name) const { return surfaces_.at(name); }

private:
    static cairo_surface_t* render(const fs::path& file) {
        GError* error = nullptr;
        RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
        if (!handle) {
            if (error) g_error_free(error);
            return nullptr;
        }
        double width = 0, height = 0;
        // A picture without a size in pixels, such as one given in percentages, counts as zero and
        // ends as null below.
        if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) width = height = 0;
        cairo_surface_t* surface = nullptr;
        if (width >= 1 && height >= 1) {
            // The surface is rounded up to whole pixels while the viewport keeps the exact size,
            // so nothing is cut off or stretched: a width of 100.3 is drawn 200.6 wide on a
            // surface of 201.
            surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                                 static_cast<int>(std::ceil(width * kPictureScale)),
                                                 static_cast<int>(std::ceil(height * kPictureScale)));
            cairo_t* cr = cairo_create(surface);
            const RsvgRectangle viewport{0, 0, width * kPictureScale, height * kPictureScale};
            if (!rsvg_handle_render_document(handle, cr, &viewport, &error)) {
                if (error) g_error_free(error);
                // The context still holds its own reference to the surface, so it can be destroyed
                // after this.
                cairo_surface_destroy(surface);
                surface = nullptr;
            }
            cairo_destroy(cr);
        }
        g_object_unref(handle);
        return surface;
    }

    std::map<std::string, cairo_surface_t*> surfaces_;
};

// Draws the picture so that the point (x, y) of the view, in the picture's own pixels, lies at the
// frame's top left corner. `t` runs from 0 to 1 over the time the scene is shown.
void drawScene(cairo_t* cr, const Pictures& pictures, const MovieScene& scene, double t, double alpha) {
    const double eased = smoothstep(t);
    const double x = scene.from.x + (scene.to.x - scene.from.x) * eased;
    const double y = scene.from.y + (scene.to.y - scene.from.y) * eased;
    const double zoom = scene.from.zoom + (scene.to.zoom - scene.from.zoom) * eased;
    cairo_save(cr);
    // Dividing by kPictureScale undoes the enlargement of the stored surface, and the offsets
    // below are multiplied by it to match. With x 100 and zoom 1.5 the offset is -200 surface
    // pixels, scaled by 0.75 to -150 on the screen, which is 100 times the zoom.
    cairo_scale(cr, zoom / kPictureScale, zoom / kPictureScale);
    cairo_set_source_surface(cr, pictures.of(scene.picture), -x * kPictureScale, -y * kPictureScale);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

/// The caption sits on a band of shadow at the foot of the picture, cream italic letters with a
/// dark edge so that they stay readable over any picture.
void drawCaption(cairo_t* cr, const std::vector<std::string>& lines, double alpha) {
    if (lines.empty() || alpha <= 0) return;
    // The band grows with the lines: 46 pixels high for one line, 68 for two. Its top stop is
    // fully transparent, so no hard edge shows.
    const double bandTop = kMovieHeight - 24 - kCaptionLineHeight * static_cast<double>(lines.size());
    cairo_pattern_t* band = cairo_pattern_create_linear(0, bandTop, 0, kMovieHeight);
    cairo_pattern_add_color_stop_rgba(band, 0, 0.04, 0.03, 0.06, 0);
    cairo_pattern_add_color_stop_rgba(band, 0.35, 0.04, 0.03, 0.06, 0.55 * alpha);
    cairo_pattern_add_color_stop_rgba(band, 1, 0.04, 0.03, 0.06, 0.75 * alpha);
    cairo_set_source(cr, band);
    cairo_rectangle(cr, 0, bandTop, kMovieWidth, kMovieHeight - bandTop);
    cairo_fill(cr);
    cairo_pattern_destroy(band);

    cairo_select_font_face(cr, kCaptionFont, CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kCaptionSize);
    // The last line always rests 14 pixels above the bottom and earlier ones stack upwards, so
    // with two lines the first sits 36 pixels above it.
    double baseline = kMovieHeight - 14 - kCaptionLineHeight * static_cast<double>(lines.size() - 1);
    for (const std::string& line : lines) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, line.c_str(), &extents);
        const double left = (kMovieWidth - extents.x_advance) / 2;
        cairo_move_to(cr, left, baseline);
        cairo_text_path(cr, line.c_str());
        cairo_set_source_rgba(cr, 0.12, 0.06, 0.04, 0.9 * alpha);
        cairo_set_line_width(cr, 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The outline goes first and keeps the path, so that the fill covers its inner half and
        // the letters keep their full weight. The fill then clears the path for the next line.
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, 0.98, 0.92, 0.76, alpha);
        cairo_fill(cr);
        baseline += kCaptionLineHeight;
    }
}

/// The frame at `time` seconds: the scene, dissolving into the next over its last second, its
/// caption, and the fades from and to black at the two ends.
void drawFrame(cairo_t* cr, const MovieScript& script, const Pictures& pictures, double time) {
    // The same surface serves every frame, so the previous one has to be covered before a half
    // transparent scene is painted.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    double start = 0;
    for (size_t i = 0; i < script.scenes.size(); ++i) {
        const MovieScene& scene = script.scenes[i];
        const bool last = i + 1 == script.scenes.size();
        // Each scene but the last runs on under the next one while that one dissolves in.
        const double shown = scene.seconds + (last ? 0 : kDissolveSeconds);
        if (time >= start && time < start + shown) {
            const double into = time - start;
            // The first scene has nothing to dissolve from and is opaque at once; the opening fade
            // brings it in instead.
            const double alpha = i > 0 ? std::min(1.0, into / kDissolveSeconds) : 1.0;
            // Progress is measured over the full time shown, so the picture keeps drifting while
            // the next scene covers it instead of stopping at the start of the dissolve.
            drawScene(cr, pictures, scene, into / shown, alpha);
            // A caption waits until its scene has dissolved in and is gone before the next scene
            // starts. In a 6 second scene after the first, it appears from 1.0 to 1.5 and vanishes
            // from 5.3 to 5.8.
            const double captionIn = std::min(1.0, (into - (i > 0 ? kDissolveSeconds : 0.3)) / kCaptionFade);
            const double captionOut = std::min(1.0, (scene.seconds - 0.2 - into) / kCaptionFade);
            drawCaption(cr, scene.caption, std::clamp(std::min(captionIn, captionOut), 0.0, 1.0));
        }
        // The overlap is not added, so dissolves do not lengthen the movie: after a 6 second scene
        // the next starts at 6, while the first is drawn until 7.
        start += scene.seconds;
    }
    const double total = script.seconds();
    // The darkest of the two fades wins. At 0.6 seconds the light is 0.5, and it is 0.5 again one
    // second before the end.
    const double light = std::min({1.0, time / kOpeningFade, (total - time) / kClosingFade});
    if (light < 1) {
        cairo_set_source_rgba(cr, 0, 0, 0, 1 - std::max(light, 0.0));
        cairo_paint(cr);
    }
}

// ---- encoding

bool writeAll(int fd, const unsigned char* bytes, size_t n) {
    // A pipe may take only part of the bytes, so the loop goes on from where the last write
    // stopped. A write broken off by a signal is tried again; any other failure, such as a reader
    // that has gone, gives false.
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
std::string encode(const MovieScript& script, const Pictures& pictures,
                   const std::vector<std::string>& arguments, const fs::path& log) {
    // Built before the fork: the child of a threaded process may not allocate.
    std::vector<char*> argv;
    // The pointers lead into `arguments`, which must stay unchanged until the child has run
    // execvp.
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
        // The duplicate does not inherit close-on-exec, so ffmpeg keeps it as its error output
        // while the original descriptor closes. Without a log file, messages go to this program's
        // own error output.
        if (logFd >= 0) dup2(logFd, STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit skips the exit handlers and buffered output copied
        // from the parent, and 127 is the status tested for below.
        _exit(127);
    }
    // The parent must give up the reading end: while any reader is open, writing to a full pipe
    // blocks, so an ffmpeg that died early would leave the loop below hanging instead of failing.
    close(pipeEnds[0]);
    if (logFd >= 0) close(logFd);
    if (child < 0) {
        close(pipeEnds[1]);
        return "cannot start ffmpeg";
    }

    // ffmpeg may stop reading early; its exit status tells why, so a broken pipe must not end us.
    struct sigaction ignore {
    }, previous{};
    // Set after the fork because an ignored signal stays ignored across exec, and ffmpeg would
    // inherit it. It holds for the whole process until it is restored below.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kMovieWidth, kMovieHeight);
    cairo_t* cr = cairo_create(surface);
    const int frames = script.frames();
    bool fed = true;
    for (int frame = 0; frame < frames && fed; ++frame) {
        drawFrame(cr, script, pictures, static_cast<double>(frame) / kMovieFramesPerSecond);
        // Cairo requires a flush before its pixels are read directly. On a little-endian machine
        // an RGB24 pixel lies in memory as blue, green, red and an unused byte, which is the
        // "bgr0" that ffmpeg is told to expect.
        cairo_surface_flush(surface);
        const unsigned char* pixels = cairo_image_surface_get_data(surface);
        // Rows are sent one by one because cairo may pad them beyond the visible width, and
        // padding would shift the picture.
        const int stride = cairo_image_surface_get_stride(surface);
        for (int row = 0; row < kMovieHeight && fed; ++row)
            fed = writeAll(pipeEnds[1], pixels + static_cast<size_t>(row) * stride, kMovieWidth * 4);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    // Must come before waitpid: ffmpeg finishes only once it sees the end of its input, so waiting
    // first would block both processes.
    close(pipeEnds[1]);
    sigaction(SIGPIPE, &previous, nullptr);

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A zero status is not enough: if the frames were not all taken, the movie counts as failed.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && fed) return {};
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return "ffmpeg is not installed";
    const std::string said = lastLine(log);
    return "ffmpeg failed" + (said.empty() ? std::string() : ": " + said);
}

// A missing recipe file reads as no value, which never equals a recipe, so the movie is made
// again.
bool upToDate(const fs::path& bundleDir, const MovieFile& movie, const std::string& recipe) {
    std::error_code error;
    if (!fs::is_regular_file(bundleDir / movie.file, error)) return false;
    return readText(recipeFileOf(bundleDir, movie)) == recipe;
}

/// Makes one movie; empty when it was made, else why not (the problems then say more).
std::string makeMovie(const fs::path& contentRoot, const fs::path& bundleDir, const MovieFile& movie,
                      const MovieScript& script, const std::string& recipe, Problems& problems) {
    const std::optional<Bytes> music = renderTune(scoreOf(contentRoot, script), problems);
    if (!music) return "its music cannot be made";
    const Pictures pictures(moviesFolder(contentRoot), script, problems);
    for (const MovieScene& scene : script.scenes)
        if (!pictures.of(scene.picture)) return "a picture cannot be drawn";

    // mkdtemp writes the unique name over the six X's in place, hence the modifiable string.
    std::string work = (fs::temp_directory_path() / "velmor-movie-XXXXXX").string();
    if (!mkdtemp(work.data())) return "cannot make a work folder";
    const fs::path musicPath = fs::path(work) / "music.ogg";
    // Kept in the bundle's own folder so that the rename stays on one file system and replaces the
    // old movie in one step.
    const fs::path part = bundleDir / (std::string(movie.file) + ".part");
    std::ofstream(musicPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(music->data()), static_cast<std::streamsize>(music->size()));
    std::string failure =
        encode(script, pictures, encoderArguments(script, musicPath.string(), part.string()),
               fs::path(work) / "log");
    std::error_code error;
    if (failure.empty()) {
        fs::rename(part, bundleDir / movie.file, error);
        if (error) failure = "cannot put the movie in place: " + error.message();
    }
    if (failure.empty()) {
        std::ofstream(recipeFileOf(bundleDir, movie), std::ios::binary) << recipe;
    } else {
        // The partial file goes, while an earlier movie and its recipe stay as they were.
        fs::remove(part, error);
    }
    fs::remove_all(work, error);
    return failure;
}

}  // namespace

double MovieScript::seconds() const {
    double total = 0;
    for (const MovieScene& scene : scenes) total += scene.seconds;
    return total;
}

int MovieScript::frames() const {
    return static_cast<int>(std::lround(seconds() * kMovieFramesPerSecond));
}

// Reads on after a fault, so that one run reports as many mistakes as it can, and returns a script
// only if nothing was wrong.
std::optional<MovieScript> readMovieScript(const fs::path& contentRoot, const fs::path& scriptFile,
                                           Problems& problems) {
    const std::optional<std::string> text = readText(scriptFile);
    if (!text) {
        problems.add(scriptFile, 0, "cannot read the movie's script");
        return std::nullopt;
    }
    // The list is shared with other movies and steps, so only growth from here on counts against
    // this script.
    const size_t before = problems.list.size();
    MovieScript script;
    script.source = scriptFile;
    std::istringstream lines(*text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // A '#' starts a comment anywhere in the line, so a caption cannot contain one.
        const std::string content = trimmed(line.substr(0, line.find('#')));
        if (content.empty()) continue;
        std::istringstream words(content);
        std::string command;
        words >> command;
        auto fault = [&](const std::string& reason) { problems.add(scriptFile, number, reason); };
        if (command == "music") {
            words >> script.music;
            if (script.music.empty()) fault("music names no score");
        } else if (command == "scene") {
            MovieScene scene;
            scene.line = number;
            if (!(words >> scene.picture >> scene.seconds)) {
                fault("a scene needs a picture and its seconds");
                continue;
            }
            if (scene.seconds < 2 * kDissolveSeconds)
                fault("a scene lasts at least " + seconds(2 * kDissolveSeconds) +
                      " seconds, for its dissolves");
            std::error_code error;
            if (!fs::is_regular_file(moviesFolder(contentRoot) / scene.picture, error))
                fault("there is no picture " + scene.picture);
            script.scenes.push_back(scene);
        } else if (command == "view" || command == "caption") {
            if (script.scenes.empty()) {
                fault(command + " before the first scene");
                continue;
            }
            // Views and captions belong to the latest scene. Each further caption command adds a
            // line, while a further view replaces the one before.
            MovieScene& scene = script.scenes.back();
            if (command == "view") {
                std::string arrow;
                if (!readView(words, scene.from) || !(words >> arrow) || arrow != "->" ||
                    !readView(words, scene.to))
                    fault("a view is X Y ZOOM -> X Y ZOOM, with zooms above 0");
                continue;
            }
            // Cut from the line itself rather than read word by word, so spaces inside the caption
            // survive.
            const std::string caption = trimmed(content.substr(command.size()));
            if (scene.caption.size() == kMaxCaptionLines)
                fault("a caption has at most " + std::to_string(kMaxCaptionLines) + " lines");
            else if (captionWidth(caption) > kMovieWidth - 2 * kCaptionMargin)
                fault("the caption line is wider than the screen");
            else
                scene.caption.push_back(caption);
        } else {
            fault("unknown command " + command);
        }
    }
    if (script.music.empty())
        problems.add(scriptFile, 0, "the movie has no music");
    else if (std::error_code error; !fs::is_regular_file(scoreOf(contentRoot, script), error))
        problems.add(scriptFile, 0, "there is no score " + script.music);
    if (script.scenes.empty()) problems.add(scriptFile, 0, "the movie has no scene");
    if (problems.list.size() != before) return std::nullopt;
    return script;
}

// Lists what the finished movie depends on, as text compared byte for byte. The script is hashed
// whole, so even an edited comment remakes the movie.
std::string movieRecipe(const fs::path& contentRoot, const MovieScript& script) {
    std::ostringstream recipe;
    char hash[24];
    auto hashLine = [&](const std::string& name, const std::optional<std::string>& bytes) {
        std::snprintf(hash, sizeof hash, "%016llx",
                      static_cast<unsigned long long>(hashOf(bytes.value_or(""))));
        recipe << name << ' ' << hash << '\n';
    };
    recipe << "drawing " << kDrawingVersion << "\n";
    hashLine("script", readText(script.source));
    hashLine("music", readText(scoreOf(contentRoot, script)));
    hashLine("tune", tuneRecipe({}));
    for (const MovieScene& scene : script.scenes)
        hashLine("picture " + scene.picture, readText(moviesFolder(contentRoot) / scene.picture));
    recipe << "encoder";
    // Fixed words stand in for the two paths, since the work folder has a new name each time and
    // would make every recipe differ.
    for (const std::string& argument : encoderArguments(script, "MUSIC", "OUT")) recipe << ' ' << argument;
    recipe << '\n';
    return recipe.str();
}

// Returns how many movies were encoded or restored from the cache; those already up to date are
// not counted.
int buildMovies(const fs::path& contentRoot, const fs::path& bundleDir, Problems& problems) {
    std::error_code error;
    fs::create_directories(bundleDir, error);
    int made = 0;
    for (const MovieFile& movie : kMovieFiles) {
        const fs::path scriptFile = moviesFolder(contentRoot) / movie.script;
        const std::optional<MovieScript> script = readMovieScript(contentRoot, scriptFile, problems);
        if (!script) continue;
        const std::string recipe = movieRecipe(contentRoot, *script);
        if (upToDate(bundleDir, movie, recipe)) continue;
        // Encoding takes most of a fresh bundle's time, so a movie is kept in the render cache
        // under its recipe, as the tunes and pictures it is made of are.
        RenderKey key("movie", 1);
        key.add("recipe", recipe);
        // An empty cache entry is treated as a miss, and the movie is encoded afresh.
        if (const std::optional<Bytes> kept = loadRender(key); kept && !kept->empty()) {
            writeIfChanged(bundleDir / movie.file,
                           {reinterpret_cast<const char*>(kept->data()), kept->size()});
            writeIfChanged(recipeFileOf(bundleDir, movie), recipe);
            ++made;
            continue;
        }
        const std::string failure = makeMovie(contentRoot, bundleDir, movie, *script, recipe, problems);
        if (failure.empty()) {
            ++made;
            if (const std::optional<std::string> bytes = readText(bundleDir / movie.file))
                storeRender(key, asBytes(*bytes));
        } else {
            problems.add(scriptFile, 0, "cannot make " + std::string(movie.file) + ": " + failure);
        }
    }
    return made;
}

}  // namespace pack
