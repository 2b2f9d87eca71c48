/*
 * Takes recipe text through the parser, the renderer and the loudness meter, and checks what comes
 * out. Most recipes go through parseOne, which expects one faultless effect; the table of broken
 * ones calls the parser itself to look at the problems. Loops are judged by comparing the jump
 * from last sample to first with the largest jump inside the sound, so no fixed threshold is
 * needed. The last test applies these measures to the game's own effects file, found relative to
 * this source.
 */
#include "pack/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {
namespace fs = std::filesystem;

// A failed EXPECT does not stop the test, so an empty result is replaced by a default recipe
// instead of calling front() on an empty vector. The message after << is evaluated on failure
// alone, which is why it may read the first problem.
pack::EffectRecipe parseOne(const std::string& text) {
    pack::Problems problems;
    std::vector<pack::EffectRecipe> recipes = pack::parseEffectRecipes(text, "effects.txt", problems);
    EXPECT_TRUE(problems.empty()) << problems.list.front().line << ": " << problems.list.front().reason;
    EXPECT_EQ(recipes.size(), 1u);
    return recipes.empty() ? pack::EffectRecipe{} : recipes.front();
}

/// The largest step between neighbouring samples, and the step where the loop wraps.
int largestStep(const std::vector<int16_t>& samples) {
    int largest = 0;
    // Starts at the second sample: none or one gives 0, and {0, 5, -3} gives 8. The subtraction is
    // done in int, so a swing from -32768 to 32767 does not overflow.
    for (size_t i = 1; i < samples.size(); ++i)
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    return largest;
}
int wrapStep(const std::vector<int16_t>& samples) {
    return std::abs(samples.front() - samples.back());
}

TEST(SynthRecipes, RenderTheSameSamplesEveryTimeAtTheLevelAsked) {
    const pack::EffectRecipe recipe = parseOne(
        "# a comment\n"
        "effect Treasure Open   # a name with a space\n"
        "level -18\n"
        "tone wave=square freq=440 to=880 for=0.2 lowpass=3000 gain=0.4 repeat=2 every=0.1 step=7\n"
        "noise at=0.05 for=0.15 highpass=2000 gain=0.2 scatter=3 seed=9\n"
        "tone wave=sine freq=1200 for=0.1 fm=2 index=3 tremolo=20 vibrato=6 decay=0.05\n");
    EXPECT_EQ(recipe.event, "Treasure Open");
    ASSERT_EQ(recipe.layers.size(), 3u);
    EXPECT_EQ(recipe.layers[0].wave, pack::Wave::Square);
    EXPECT_EQ(recipe.layers[0].repeat, 2);

    const std::vector<int16_t> samples = pack::renderEffect(recipe);
    EXPECT_EQ(samples, pack::renderEffect(recipe));
    // The last repeat of the first layer ends at 0.1 + 0.2 seconds.
    EXPECT_EQ(samples.size(), static_cast<size_t>(0.3 * pack::kEffectRate + 0.5));
    const pack::Loudness loudness = pack::measureLoudness(samples, pack::kEffectRate);
    EXPECT_NEAR(loudness.loudestDb, -18, 0.3);
    EXPECT_LE(loudness.peakDb, -0.99);
}

TEST(SynthRecipes, APeakIsNeverLetPastMinusOneDecibel) {
    // A sharp knock cannot reach a loud level without clipping: the peak wins.
    const std::vector<int16_t> click = pack::renderEffect(
        parseOne("effect MenuMove\nlevel -3\ntone freq=2000 for=0.05 attack=0 decay=0.004\n"));
    const pack::Loudness loudness = pack::measureLoudness(click, pack::kEffectRate);
    EXPECT_NEAR(loudness.peakDb, -1, 0.05);
    // Staying under the level asked shows that the ceiling, not the level, decided the gain.
    EXPECT_LT(loudness.loudestDb, -3);
}

TEST(SynthRecipes, BrokenRecipesAreRefusedAtTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    // A fault in one line is reported there, blank lines counted; a fault of the effect as a
    // whole, such as a missing layer or a loop of 0.8 in a length of 1, is reported at its
    // `effect` line.
    const Case cases[] = {
        {"tone freq=100\n", 1, "before the first effect"},
        {"effect A\n\ntone freq=abc\n", 3, "'abc' is not a number"},
        {"effect A\ntone freq=-5\n", 2, "'freq' cannot be -5"},
        {"effect A\ntone pitch=5\n", 2, "no key 'pitch'"},
        {"effect A\nnoise wave=sine\n", 2, "no wave 'sine'"},
        {"effect A\ntone wave=organ\n", 2, "no wave 'organ'"},
        {"effect A\ntone freq\n", 2, "not key=value"},
        {"effect A\ntone for=0.01 attack=0.01 release=0.01\n", 2, "longer than the layer"},
        {"effect A\nlength 2 3\ntone\n", 2, "takes one number"},
        {"effect A\nlevel 0\ntone\n", 2, "'level' cannot be 0"},
        {"effect A\nwobble 3\n", 2, "unknown word 'wobble'"},
        {"effect A\n", 1, "has no layers"},
        {"effect\ntone\n", 1, "needs the name"},
        {"effect A\nloop 1\ntone\n", 1, "needs a length"},
        {"effect A\nlength 1\nloop 0.8\ntone\n", 1, "over half its length"},
        {"effect A\ntone repeat=1.5\n", 2, "'repeat' cannot be 1.5"},
    };
    for (const Case& c : cases) {
        pack::Problems problems;
        // A good recipe after the broken one is still read.
        const std::string text = std::string(c.text) + "effect B\ntone\n";
        const std::vector<pack::EffectRecipe> recipes =
            pack::parseEffectRecipes(text, "effects.txt", problems);
        // Exactly one problem: after an `effect` without a name, the `tone` below it must not
        // raise a second one.
        ASSERT_EQ(problems.list.size(), 1u) << c.text;
        EXPECT_EQ(problems.list[0].line, c.line) << c.text;
        EXPECT_NE(problems.list[0].reason.find(c.says), std::string::npos)
            << c.text << problems.list[0].reason;
        ASSERT_FALSE(recipes.empty()) << c.text;
        EXPECT_EQ(recipes.back().event, "B") << c.text;
        // One recipe in total, so the broken effect is dropped rather than returned half read.
        EXPECT_EQ(recipes.size(), 1u) << c.text;
    }
}

TEST(SynthRecipes, ALoopRunsFromItsLastSampleIntoItsFirstWithoutAClick) {
    // 1000 Hz does not fit a whole number of times into 0.2503 s: cut there, the wave would jump.
    const std::string tone = "tone wave=sine freq=1000 for=0.5 attack=0 release=0 tremolo=3\n";
    // 0.2503 s holds 250.3 cycles, so the cut falls about a third into one. The tone lasts 0.5 s,
    // longer than length and fade together (0.3503 s), so it is still sounding there.
    const std::vector<int16_t> cut = pack::renderEffect(parseOne("effect A\nlength 0.2503\n" + tone));
    EXPECT_GT(wrapStep(cut), 2 * largestStep(cut));
    const std::vector<int16_t> looped =
        pack::renderEffect(parseOne("effect A\nlength 0.2503\nloop 0.1\n" + tone));
    EXPECT_EQ(looped.size(), cut.size());
    EXPECT_LE(wrapStep(looped), largestStep(looped));
    // A steady loop keeps its level through the fade: no dip where the two ends overlap.
    const pack::Loudness head =
        pack::measureLoudness({looped.begin(), looped.begin() + 2205}, pack::kEffectRate);
    const pack::Loudness whole = pack::measureLoudness(looped, pack::kEffectRate);
    EXPECT_NEAR(head.rmsDb, whole.rmsDb, 3);
}

TEST(SynthRecipes, TheAmbiencesOfTheGameLoopCleanlyAtAnEvenLevel) {
    const fs::path file = fs::path(__FILE__).parent_path() / "../../content/sound/effects.txt";
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::stringstream text;
    text << in.rdbuf();
    pack::Problems problems;
    int loops = 0;
    // The parser has filled `problems` before the first pass, but they are checked after the loop,
    // so the good recipes are still measured when another is broken.
    for (const pack::EffectRecipe& recipe : pack::parseEffectRecipes(text.str(), file, problems)) {
        const std::vector<int16_t> samples = pack::renderEffect(recipe);
        const pack::Loudness loudness = pack::measureLoudness(samples, pack::kEffectRate);
        EXPECT_LE(loudness.peakDb, -0.99) << recipe.event;
        if (recipe.loop <= 0) continue;
        ++loops;
        EXPECT_LE(wrapStep(samples), largestStep(samples)) << recipe.event;
        // A loop is held to its level by rmsDb, unlike the effect in the first test, which is held
        // to it by loudestDb.
        EXPECT_NEAR(loudness.rmsDb, recipe.level, 0.2) << recipe.event;
    }
    EXPECT_TRUE(problems.empty()) << problems.list.front().line << ": " << problems.list.front().reason;
    // Keeps the loop checks from being skipped unnoticed; the number has to follow when a looping
    // effect is added or removed.
    EXPECT_EQ(loops, 5);
}

}  // namespace
