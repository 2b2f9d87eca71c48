#include "pack/tunes.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {
namespace fs = std::filesystem;

/// A MIDI file of one track at `division` ticks a quarter: the events are given with their delta
/// times already encoded.
Bytes midiFile(int division, const Bytes& events) {
    Bytes out = {'M',
                 'T',
                 'h',
                 'd',
                 0,
                 0,
                 0,
                 6,
                 0,
                 0,
                 0,
                 1,
                 static_cast<uint8_t>(division >> 8),
                 static_cast<uint8_t>(division)};
    const Bytes track = {'M', 'T', 'r', 'k', 0, 0, 0, static_cast<uint8_t>(events.size())};
    out.insert(out.end(), track.begin(), track.end());
    out.insert(out.end(), events.begin(), events.end());
    return out;
}

TEST(Tunes, TheMusicEndsWithItsLastNoteAtTheTemposOfTheFile) {
    // 0.6 s a quarter, then after two quarters 0.3 s a quarter; the last note ends a quarter later.
    const Bytes events = {0x00, 0xff, 0x51, 0x03, 0x09, 0x27, 0xc0,  // tempo 600000
                          0x00, 0xc0, 0x05,                          // a program change
                          0x00, 0x90, 60,   100,                     // note on
                          0x81, 0x40, 0x80, 60,   0,                 // 192 ticks on: off
                          0x00, 0xff, 0x51, 0x03, 0x04, 0x93, 0xe0,  // tempo 300000
                          0x00, 0x90, 62,   100,  0x60, 62,   0,     // running status: on, off 96 later
                          0x83, 0x00, 0xff, 0x2f, 0x00};             // the end, long after
    const std::optional<double> seconds = pack::midiLength(midiFile(96, events));
    ASSERT_TRUE(seconds);
    EXPECT_NEAR(*seconds, 1.2 + 0.3, 1e-9);

    EXPECT_FALSE(pack::midiLength(asBytes("MThd")));
    Bytes cut = midiFile(96, events);
    cut.resize(cut.size() - 10);
    EXPECT_FALSE(pack::midiLength(cut));
    EXPECT_FALSE(pack::midiLength(midiFile(0xe728, events)));  // frame-based timing
}

TEST(Tunes, WhatRingsPastTheLoopIsFoldedOverItsStart) {
    // Two channels, a loop of three frames, and a tail of four frames.
    const std::vector<double> played = {1, 2, 3, 4, 5, 6, 10, 20, 30, 40, 50, 60, 70, 80};
    EXPECT_EQ(pack::foldTail(played, 3, 2),
              (std::vector<double>{1 + 10 + 70, 2 + 20 + 80, 3 + 30, 4 + 40, 5 + 50, 6 + 60}));
    EXPECT_EQ(pack::foldTail(played, 7, 2), played);
}

bool onPath(const std::string& tool) {
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string folder; std::getline(path, folder, ':');)
        if (access((fs::path(folder) / tool).c_str(), X_OK) == 0) return true;
    return false;
}

/// The samples of an Ogg file, decoded by ffmpeg to 16-bit stereo.
std::vector<int16_t> decoded(const Bytes& ogg, const fs::path& folder) {
    const fs::path in = folder / "in.ogg", out = folder / "out.raw";
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(ogg.data()), ogg.size());
    std::vector<std::string> arguments = {"ffmpeg",    "-nostdin", "-v",    "error", "-y", "-i",
                                          in.string(), "-f",       "s16le", "-ac",   "2",  out.string()};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    if (posix_spawnp(&child, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0) return {};
    waitpid(child, &status, 0);
    std::ifstream raw(out, std::ios::binary);
    std::vector<int16_t> samples;
    for (char pair[2]; raw.read(pair, 2);)
        samples.push_back(
            static_cast<int16_t>(static_cast<uint8_t>(pair[0]) | static_cast<uint8_t>(pair[1]) << 8));
    return samples;
}

class TuneScores : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"abc2midi", "fluidsynth", "ffmpeg"})
            if (!onPath(tool)) GTEST_SKIP() << tool << " is not installed";
        if (!fs::exists(pack::TuneTools{}.soundFont)) GTEST_SKIP() << "no General MIDI sound font";
        fs::create_directories(folder);
        pack::setRenderCacheFolder(folder / "cache");
    }
    void TearDown() override {
        pack::setRenderCacheFolder({});
        fs::remove_all(folder);
    }
    fs::path score(const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
        return folder / name;
    }
    fs::path folder = fs::temp_directory_path() / ("velmor-tunes-" + std::to_string(getpid()));
};

TEST_F(TuneScores, AScoreIsRenderedOnceAndToTheSameBytes) {
    const fs::path file =
        score("a.abc", "X:1\nT:a\nM:4/4\nL:1/4\nQ:1/4=240\nK:C\n%%MIDI program 0\nCEGc|]\n");
    pack::Problems problems;
    const std::optional<Bytes> first = pack::renderTune(file, problems);
    ASSERT_TRUE(first) << problems.list.front().reason;
    EXPECT_EQ(std::string(first->begin(), first->begin() + 4), "OggS");
    ASSERT_EQ(std::distance(fs::directory_iterator(folder / "cache"), fs::directory_iterator()), 1);

    // Four quarters at 240 a minute: one second exactly, the ringing of the last note folded over
    // the first, so that the left channel runs on from its last sample into its first.
    const std::vector<int16_t> samples = decoded(*first, folder);
    ASSERT_EQ(samples.size(), 2u * pack::kTuneRate);
    int largestStep = 0;
    for (size_t i = 2; i < samples.size(); i += 2)
        largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 2]));
    EXPECT_LE(std::abs(samples.front() - samples[samples.size() - 2]), largestStep);
    EXPECT_GT(largestStep, 500) << "the tune is silent";

    // Made again from nothing, the bytes are the same.
    pack::setRenderCacheFolder(folder / "other");
    EXPECT_EQ(pack::renderTune(file, problems), first);
    EXPECT_TRUE(problems.empty());

    // A second run takes what the cache holds; another score, or another recipe, is made anew.
    const fs::path kept = fs::directory_iterator(folder / "other")->path();
    std::ofstream(kept, std::ios::binary) << "kept";
    const std::optional<Bytes> fromCache = pack::renderTune(file, problems);
    ASSERT_TRUE(fromCache);
    EXPECT_EQ(std::string(fromCache->begin(), fromCache->end()), "kept");
    pack::TuneTools quieter;
    quieter.soundFont = folder / "a.abc";  // any other file: the recipe names the font and its size
    EXPECT_NE(pack::tuneRecipe(quieter), pack::tuneRecipe({}));
    std::ofstream(file, std::ios::app) << "% a comment changes the score\n";
    EXPECT_EQ(pack::renderTune(file, problems), first);
}

TEST_F(TuneScores, AFaultyScoreStopsTheTuneAtItsLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"X:1\nT:a\nM:4/4\nL:1/4\nK:C\nCDEF|\nG2 ~~## z|]\n", 7, "Malformed note"},
        {"X:1\nT:a\nM:4/4\nL:1/4\nK:C\nCDEF|\nG2|CDEF|]\n", 7, "time units"},
        {"X:1\nT:a\nM:4/4\nL:1/4\nK:C\nz4|]\n", 0, "no notes"},
    };
    for (const Case& c : cases) {
        pack::Problems problems;
        EXPECT_FALSE(pack::renderTune(score("bad.abc", c.text), problems)) << c.text;
        ASSERT_EQ(problems.list.size(), 1u) << c.text;
        EXPECT_EQ(problems.list[0].line, c.line) << c.text;
        EXPECT_NE(problems.list[0].reason.find(c.says), std::string::npos) << problems.list[0].reason;
    }
    pack::Problems problems;
    EXPECT_FALSE(pack::renderTune(folder / "missing.abc", problems));
    EXPECT_FALSE(fs::exists(folder / "cache") && !fs::is_empty(folder / "cache"));
}

}  // namespace
