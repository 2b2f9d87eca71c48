#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "pack/bundle.h"
#include "pack/content.h"
#include "pack/sounds.h"
#include "pack/synth.h"
#include "platform/sound_project.h"
#include "runtime/byte_stream.h"

namespace {
namespace fs = std::filesystem;

TEST(PackSounds, TheProjectReadsBackWithEverySampleInTheBundle) {
    pack::Problems problems;
    const pack::Bundle bundle = pack::buildBundle(pack::readContent("/nonexistent", problems), problems);
    const fs::path folder = fs::temp_directory_path() / ("velmor-sounds-" + std::to_string(getpid()));
    // A failed ASSERT returns before the removal at the end, so a folder from an earlier run with
    // the same process id may still be here.
    fs::remove_all(folder);
    pack::writeChanged(bundle, folder);

    std::string error;
    const std::optional<SoundProject> project = readSoundProject(folder / kSoundProjectFileName, &error);
    ASSERT_TRUE(project) << error;
    EXPECT_EQ(checkVelmorSoundProject(*project), "");
    for (const SoundGroupEntry& group : project->groups)
        for (const SoundEventEntry& event : group.events) {
            ASSERT_TRUE(fs::exists(folder / event.sample)) << event.name;
            // The event's sample name serves both as a path below the folder and as the key in the
            // bundle; at() throws if the bundle lacks it.
            const Bytes& wave = bundle.files.at(event.sample);
            ByteReader reader(wave);
            EXPECT_EQ(reader.text(4), "RIFF");
            // The size field leaves out the tag and itself, 8 bytes in all, so a wave of 1044
            // bytes stores 1036. The reader is at the field because the tag was read just before.
            EXPECT_EQ(reader.littleEndian(4), wave.size() - 8) << event.name;
        }
    // Every stand-in sound is counted, besides the pictures.
    EXPECT_GE(bundle.placeholders, kEffectEventCount + kTuneEventCount);
    fs::remove_all(folder);
}

/// A looping stand-in must not click where it wraps: its last sample lies next to its first.
TEST(PackSounds, LoopingStandInsWrapSmoothly) {
    pack::Problems problems;
    const pack::Bundle bundle = pack::buildBundle(pack::readContent("/nonexistent", problems), problems);
    auto endsMeet = [&](GroupKind kind, int row) {
        const Bytes& wave = bundle.files.at(pack::soundSampleName(kind, row));
        // The samples start after a header of 44 bytes and take two bytes each, so the last one
        // begins two bytes before the end.
        ByteReader first(wave, 44), last(wave, wave.size() - 2);
        // The cast brings back the sign: 0xFFFF becomes -1 and not 65535, which keeps two samples
        // on either side of zero close together.
        const int a = static_cast<int16_t>(first.littleEndian(2)),
                  b = static_cast<int16_t>(last.littleEndian(2));
        return std::abs(a - b) < 2048;
    };
    // Both ends of the ambience range are included, while the tunes are counted from 0 and stop
    // before their count.
    for (int row = kFirstAmbienceEffect; row <= kLastAmbienceEffect; ++row)
        EXPECT_TRUE(endsMeet(GroupKind::Effects, row)) << row;
    for (int row = 0; row < kTuneEventCount; ++row) EXPECT_TRUE(endsMeet(GroupKind::Music, row)) << row;
}

/// Authored effects replace their stand-ins; recipes and scores for events the game does not have,
/// or that loop where the game does not, are refused where they are written.
TEST(PackSounds, AuthoredEffectsAreNoLongerStandInsAndStrayOnesAreRefused) {
    const fs::path root = fs::temp_directory_path() / ("velmor-sound-content-" + std::to_string(getpid()));
    fs::create_directories(root / "sound/tunes");
    std::ofstream(root / "sound/effects.txt") << "effect MenuMove\ntone for=0.05\n"
                                                 "effect Ambience_Cave\nlength 2\nloop 0.5\nnoise for=3\n"
                                                 "effect No Such Sound\ntone\n"
                                                 "effect Menuok\nlength 1\nloop 0.2\ntone\n"
                                                 "effect MenuMove\ntone\n";
    std::ofstream(root / "sound/tunes/bgm_nowhere.abc") << "X:1\nK:C\nC|]\n";
    pack::Content content;
    content.root = root;
    pack::Problems problems;
    pack::Bundle bundle;
    pack::buildSounds(content, bundle, problems);
    // The results are in memory by now, so the folder can go before the checks and is not left
    // behind if one fails.
    fs::remove_all(root);

    std::vector<std::pair<int, std::string>> found;
    for (const pack::Problem& problem : problems.list) found.emplace_back(problem.line, problem.reason);
    EXPECT_EQ(found, (std::vector<std::pair<int, std::string>>{{7, "there is no effect 'No Such Sound'"},
                                                               {9, "effect 'Menuok' must not loop"},
                                                               {13, "effect 'MenuMove' has a recipe already"},
                                                               {0, "there is no tune of this name"}}));
    EXPECT_EQ(bundle.placeholders, kEffectEventCount + kTuneEventCount - 2);
    const Bytes& click = bundle.files.at(pack::soundSampleName(GroupKind::Effects, 4));
    // The size shows that the first MenuMove recipe, 0.05 seconds long, was kept. Adding 0.5
    // before the cast rounds to the nearest sample: at a rate of 1000 it would be 50 samples, or
    // 144 bytes with the header.
    EXPECT_EQ(click.size(), 44 + 2 * static_cast<size_t>(0.05 * pack::kEffectRate + 0.5));
}

}  // namespace
