#include <charconv>
#include <cstdio>
#include <string>

#include "host/gl_state.h"
#include "playtest/bench.h"
#include "playtest/campaign.h"
#include "playtest/gallery.h"
#include "playtest/monkey.h"
#include "playtest/run.h"
#include "playtest/start.h"

namespace {

constexpr const char* kUsage =
    "usage: playtest run SCRIPT\n"
    "       playtest gallery DIR\n"
    "       playtest monkey SEED FRAMES\n"
    "       playtest campaign CLASS SEED [CHAPTERS]\n"
    "       playtest campaign CLASS SEED --resume PLAYED_MS DEATHS SLOT CHAPTER\n"
    "       playtest start CHAPTER CLASS SLOT\n"
    "       playtest bench\n";

template <typename T>
bool parseNumber(const char* text, T* out) {
    const std::string word(text);
    auto [at, failure] = std::from_chars(word.data(), word.data() + word.size(), *out);
    return failure == std::errc{} && at == word.data() + word.size();
}

/// SEED FRAMES, then the words a leg of the monkey passes to the next: --leg L --slot S --done D.
bool parseMonkey(int argc, char** argv, playtest::MonkeyRun* run) {
    if (argc != 4 && argc != 10) return false;
    if (!parseNumber(argv[2], &run->seed) || !parseNumber(argv[3], &run->frames) || run->frames < 1)
        return false;
    if (argc == 4) return true;
    return std::string(argv[4]) == "--leg" && parseNumber(argv[5], &run->leg) &&
           std::string(argv[6]) == "--slot" && parseNumber(argv[7], &run->slot) &&
           std::string(argv[8]) == "--done" && parseNumber(argv[9], &run->done) && run->leg >= 0 &&
           run->leg < 3 && run->slot >= 0 && run->slot < 3;
}

/// CLASS SEED [CHAPTERS], or CLASS SEED with what the campaign carries over its restart:
/// --resume PLAYED_MS DEATHS DRINKS RESTS SLOT CHAPTER CHAPTERS [CHAPTER_BEGAN_MS SAVED_STATE
/// [EMPTY_LOG]];
/// or a slot saved elsewhere (a game made at a chapter's start) to play on from:
/// --resume PLAYED_MS DEATHS SLOT CHAPTER.
bool parseCampaign(int argc, char** argv, playtest::CampaignRun* run) {
    if (!parseNumber(argv[2], &run->heroClass) || run->heroClass < 0 || run->heroClass > 5 ||
        !parseNumber(argv[3], &run->seed))
        return false;
    if (argc == 4) return true;
    if (argc == 5) return parseNumber(argv[4], &run->chapters) && run->chapters >= 0;
    playtest::CampaignCarry& carry = run->carry;
    run->resumed = true;
    if (argc == 9)
        return std::string(argv[4]) == "--resume" && parseNumber(argv[5], &carry.playedMs) &&
               carry.playedMs >= 0 && parseNumber(argv[6], &carry.deaths) &&
               parseNumber(argv[7], &carry.slot) && carry.slot >= 0 && carry.slot < 3 &&
               parseNumber(argv[8], &carry.chapter) && carry.chapter >= 1;
    if (argc == 14 || argc == 15) {
        if (!parseNumber(argv[12], &carry.chapterBeganMs) || carry.chapterBeganMs < 0) return false;
        carry.saved = argv[13];
        if (argc == 15) carry.emptyLog = argv[14];
    }
    return (argc == 12 || argc == 14 || argc == 15) && std::string(argv[4]) == "--resume" &&
           parseNumber(argv[5], &carry.playedMs) && parseNumber(argv[6], &carry.deaths) &&
           parseNumber(argv[7], &carry.drinks) && parseNumber(argv[8], &carry.rests) &&
           parseNumber(argv[9], &carry.slot) && carry.slot >= 0 && carry.slot < 3 &&
           parseNumber(argv[10], &carry.chapter) && carry.chapter >= 1 &&
           parseNumber(argv[11], &run->chapters) && run->chapters >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "run") {
        const bool resumed = argc == 5 && std::string(argv[3]) == "--after";
        if (argc == 3 || resumed) return playtest::runScriptFile(argv[2], resumed ? std::stoi(argv[4]) : 0);
    } else if (command == "monkey") {
        playtest::MonkeyRun run;
        if (parseMonkey(argc, argv, &run)) return playtest::runMonkey(run);
    } else if (command == "campaign" && argc >= 4) {
        // The campaign and the game maker play unwatched for hours: their draws are dropped (the
        // drawing code still runs), which spares the time of drawing them.
        host::gl::discardDraws(true);
        playtest::CampaignRun run;
        if (parseCampaign(argc, argv, &run)) return playtest::runCampaign(run);
    } else if (command == "start" && argc == 5) {
        host::gl::discardDraws(true);
        playtest::StartRun run;
        if (parseNumber(argv[2], &run.chapter) && run.chapter >= 1 &&
            run.chapter <= playtest::kAfterTheEnding && parseNumber(argv[3], &run.heroClass) &&
            run.heroClass >= 0 && run.heroClass <= 5 && parseNumber(argv[4], &run.slot) && run.slot >= 0 &&
            run.slot < 3)
            return playtest::runStart(run);
    } else if (command == "gallery" && argc == 3) {
        return playtest::runGallery(argv[2]);
    } else if (command == "bench" && argc == 2) {
        return playtest::runBench();
    } else if (command == "bench" && argc == 3 && std::string(argv[2]) == "--logic") {
        return playtest::runLogicBench();
    } else if (command == "bench" && argc == 3 && std::string(argv[2]) == "--window") {
        return playtest::runWindowBench();
    }
    std::fputs(kUsage, stderr);
    return 2;
}
