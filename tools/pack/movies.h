#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content.h"

// The two story movies, the prologue and the epilogue. Each is a script in content/movies: a tune
// and a row of scenes, each an illustration the camera drifts across while a caption fades in and
// out, the scenes dissolving into one another. pack draws every frame with Cairo and hands frames and
// music to ffmpeg. Encoding takes a while, so a movie is made again only when what it is made from
// has changed.
//
//     # comment
//     music bgm_scenario                the score content/sound/tunes/bgm_scenario.abc
//     scene beacons.svg 6.5             a picture of content/movies, shown for 6.5 seconds
//     view 0 0 1.0 -> 40 10 1.12        camera from (x, y, zoom) to (x, y, zoom); x, y are the
//                                       picture's point at the view's top left
//     caption For a thousand years...   a line of the caption (at most two)

namespace pack {

inline constexpr int kMovieWidth = 480;
inline constexpr int kMovieHeight = 320;
inline constexpr int kMovieFramesPerSecond = 20;

struct MovieView {
    double x = 0, y = 0, zoom = 1;
};

struct MovieScene {
    int line = 0;
    std::string picture;  // file name in content/movies
    double seconds = 0;
    MovieView from, to;
    std::vector<std::string> caption;
};

struct MovieScript {
    std::filesystem::path source;
    std::string music;  // score name in content/sound/tunes, without ".abc"
    std::vector<MovieScene> scenes;
    double seconds() const;
    int frames() const;
};

/// The movies of the bundle and the scripts they are made from.
struct MovieFile {
    const char* file;    // name in the bundle
    const char* script;  // name in content/movies
};

inline constexpr MovieFile kMovieFiles[] = {
    {"prologue.mp4", "prologue.txt"},
    {"epilogue.mp4", "epilogue.txt"},
};

/// Reads a movie script; faults (an unknown command, a missing picture or score, a caption too wide
/// for the screen) are problems at their lines, and then nothing is answered.
std::optional<MovieScript> readMovieScript(const std::filesystem::path& contentRoot,
                                           const std::filesystem::path& script, Problems& problems);

/// What a movie is made from, as text: when it differs from the one stored beside the movie, the
/// movie is stale.
std::string movieRecipe(const std::filesystem::path& contentRoot, const MovieScript& script);

/// Makes every movie of kMovieFiles in `bundleDir` that is missing or stale, or takes it from the
/// render cache. Answers how many were put in place; a movie that could not be made is a problem,
/// and the bundle keeps no half file.
int buildMovies(const std::filesystem::path& contentRoot, const std::filesystem::path& bundleDir,
                Problems& problems);

}  // namespace pack
