#include <gtest/gtest.h>

#include <filesystem>

#include "pack/bundle.h"
#include "pack/content.h"
#include "pack/sounds.h"
#include "platform/sound_project.h"
#include "runtime/byte_stream.h"

namespace {
namespace fs = std::filesystem;

TEST(PackSounds, TheProjectReadsBackWithEverySampleInTheBundle) {
    pack::Problems problems;
    const pack::Bundle bundle = pack::buildBundle(pack::readContent("/nonexistent", problems), problems);
    const fs::path folder = fs::temp_directory_path() / ("velmor-sounds-" + std::to_string(getpid()));
    fs::remove_all(folder);
    pack::writeChanged(bundle, folder);

    std::string error;
    const std::optional<SoundProject> project = readSoundProject(folder / kSoundProjectFileName, &error);
    ASSERT_TRUE(project) << error;
    EXPECT_EQ(checkVelmorSoundProject(*project), "");
    for (const SoundGroupEntry& group : project->groups)
        for (const SoundEventEntry& event : group.events) {
            ASSERT_TRUE(fs::exists(folder / event.sample)) << event.name;
            const Bytes& wave = bundle.files.at(event.sample);
            ByteReader reader(wave);
            EXPECT_EQ(reader.text(4), "RIFF");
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
        ByteReader first(wave, 44), last(wave, wave.size() - 2);
        const int a = static_cast<int16_t>(first.littleEndian(2)),
                  b = static_cast<int16_t>(last.littleEndian(2));
        return std::abs(a - b) < 2048;
    };
    for (int row = kFirstAmbienceEffect; row <= kLastAmbienceEffect; ++row)
        EXPECT_TRUE(endsMeet(GroupKind::Effects, row)) << row;
    for (int row = 0; row < kTuneEventCount; ++row) EXPECT_TRUE(endsMeet(GroupKind::Music, row)) << row;
}

}  // namespace
