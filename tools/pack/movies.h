#pragma once

#include <filesystem>
#include <string>

#include "content.h"

// The two story movies. Until they are made for real, each is a few seconds of drawn frames with
// the caption "placeholder" and a tone, encoded by ffmpeg. Encoding takes a while, so a movie is
// made only when it is missing or was made by another recipe.

namespace pack {

struct PlaceholderMovie {
    const char* file;   // name in the bundle
    const char* title;  // drawn above the caption
    bool sunRises;      // the opening dawns, the ending sets
    double toneHz;
};

inline constexpr PlaceholderMovie kPlaceholderMovies[] = {
    {"prologue.mp4", "Prologue", true, 392.0},
    {"epilogue.mp4", "Epilogue", false, 293.66},
};

/// What a movie is made from, as text: when it differs from the one stored beside the movie, the
/// movie is stale.
std::string movieRecipe(const PlaceholderMovie& movie);

/// Makes every movie of kPlaceholderMovies in `bundleDir` that is missing or stale. Answers how many
/// were made; a movie that could not be made is a problem, and the bundle keeps no half file.
int buildMovies(const std::filesystem::path& bundleDir, Problems& problems);

}  // namespace pack
