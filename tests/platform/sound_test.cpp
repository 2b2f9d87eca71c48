/*
 * Tests sound at three levels: the tab-separated project text that lists groups and events, the
 * soundkit event system that loads it, and the front end that plays a row of a table. SoundTest
 * writes a bundle of generated tones and a project once for its tests, then starts the driver and
 * fills g_sndFx for each. Driver, front end and tests share globals such as g_mdaClip,
 * snd_eventSE, snd_eventStream and g_curBGMIndex, which ResetSound clears for the next test. SDL's
 * dummy driver still plays in real time, which is why some tests sleep before they call
 * UpdateSoundSystem.
 */
#include "platform/sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "host/files.h"
#include "platform/sound_kit.h"
#include "platform/sound_project.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// A mono 16-bit tone of `ms` milliseconds as a WAV file.
void writeTone(const fs::path& file, int ms) {
    // At 44100 samples a second, 60 ms make 2646 samples and 5292 bytes. The product is taken in
    // 32 bits, so a tone may last about 97 seconds at most.
    const uint32_t rate = 44100, samples = rate * uint32_t(ms) / 1000, bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out << "data";
    u32(bytes);
    // A square wave: the sign turns every 50 samples, so a period is 100 samples, or 441 Hz.
    for (uint32_t i = 0; i < samples; ++i) u16(uint16_t((i / 50) % 2 ? 4000 : -4000));
}

// Project format

TEST(SoundProjectTest, WrittenProjectReadsBackTheSame) {
    SoundProject project = makeVelmorSoundProject([](GroupKind kind, int row) {
        return std::string(kind == GroupKind::Music ? "bgm/" : "se/") + std::to_string(row % 3) + ".ogg";
    });
    project.groups[0].events[7].volume = 0.25f;
    EXPECT_EQ(checkVelmorSoundProject(project), "");

    const fs::path file = fs::temp_directory_path() / ("project-" + std::to_string(getpid()) + ".fev");
    std::string error;
    ASSERT_TRUE(writeSoundProject(file, project, &error)) << error;
    const auto read = readSoundProject(file, &error);
    fs::remove(file);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(checkVelmorSoundProject(*read), "");
    const SoundEventEntry& plain = read->group("SE")->events[119];
    EXPECT_EQ(plain.name, "Ambience_Plain");
    EXPECT_TRUE(plain.loop);
    EXPECT_FALSE(read->group("SE")->events[4].loop);
    EXPECT_FLOAT_EQ(read->group("SE")->events[7].volume, 0.25f);
    EXPECT_EQ(read->group("BGM")->kind, GroupKind::Music);
    EXPECT_EQ(read->group("BGM")->events[11].name, "BGM_TITLE");
}

TEST(SoundProjectTest, MalformedTextNamesItsLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "line 1: not a sound project (no header)"},
        {"sound\t1\n", "line 1: not a sound project (no header)"},
        {"velmor-sound\t2\n", "line 1: unknown version"},
        {"velmor-sound\t1\nevent\tA\ta.wav\tonce\t1\n", "line 2: an event before any group"},
        {"velmor-sound\t1\n# c\ngroup\tSE\tloud\n", "line 3: group kind must be effects or music"},
        {"velmor-sound\t1\ngroup\tSE\teffects\nevent\tA\ta.wav\tsometimes\t1\n",
         "line 3: the play mode must be once or loop"},
        {"velmor-sound\t1\ngroup\tSE\teffects\nevent\tA\ta.wav\tonce\t1.5\n",
         "line 3: the volume must be a number from 0 to 1"},
        {"velmor-sound\t1\ngroup\tSE\teffects\nevent\tA\ta.wav\tonce\n",
         "line 3: an event has a name, a sample, once or loop, and a volume"},
        {"velmor-sound\t1\ngroup\tSE\teffects\nevent\tA\ta.wav\tonce\t1\nevent\tA\tb.wav\tonce\t1\n",
         "line 4: event 'A' twice in its group"},
        {"velmor-sound\t1\nsample\tx\n", "line 2: unknown record 'sample'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseSoundProject(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(SoundProjectTest, CheckFindsWhatTheGameWouldMiss) {
    const auto sample = [](GroupKind, int) { return std::string("a.wav"); };
    SoundProject project = makeVelmorSoundProject(sample);
    project.groups[0].events[4].loop = true;
    EXPECT_EQ(checkVelmorSoundProject(project), "group SE row 4 'MenuMove' must not loop");

    project = makeVelmorSoundProject(sample);
    project.groups[0].events[120].loop = false;
    EXPECT_EQ(checkVelmorSoundProject(project), "group SE row 120 'Ambience_Dark Forest' must loop");

    project = makeVelmorSoundProject(sample);
    project.groups[1].events.pop_back();
    EXPECT_EQ(checkVelmorSoundProject(project), "group BGM has 15 events, not 16");
}

// Driver and front end, on a device that plays into nothing

class SoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bundle_ = fs::temp_directory_path() / ("sound-bundle-" + std::to_string(getpid()));
        fs::create_directories(bundle_);
        // The lengths matter: 60 ms is over well within the 300 and 400 ms sleeps of the tests,
        // while 2000 ms is still sounding when a test looks at it.
        writeTone(bundle_ / "short.wav", 60);
        writeTone(bundle_ / "long.wav", 2000);
        SoundProject project = makeVelmorSoundProject([](GroupKind kind, int row) {
            if (kind == GroupKind::Music) return std::string("long.wav");
            // Looping rows get the short tone, so only the loop can keep them sounding past 60 ms.
            // Row 5 is the one effect long enough to be caught playing without a loop.
            return std::string(effectLoops(row) ? "short.wav" : row == 5 ? "long.wav" : "short.wav");
        });
        // An effect the bundle lacks must leave its row silent.
        project.groups[0].events.erase(project.groups[0].events.begin() + 40);
        std::string error;
        ASSERT_TRUE(writeSoundProject(bundle_ / kSoundProjectFileName, project, &error)) << error;
    }
    static void TearDownTestSuite() { fs::remove_all(bundle_); }

    void SetUp() override {
        // The last argument overwrites, which is needed when a SilentSoundTest ran earlier in this
        // process and left another driver name. Driver and bundle have to be set before
        // TKX_fmodInitialize, which fails when either cannot be used.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        host::setBundleDir(bundle_);
        ASSERT_EQ(TKX_fmodInitialize(&g_mdaClip, 44100), 0);
        ASSERT_NE(g_mdaClip, nullptr);
        ASSERT_EQ(LoadSoundEffectEx(g_mdaClip, &g_sndFx), 0);
    }
    void TearDown() override {
        ResetSound();
        host::setBundleDir({});
    }

    static bool effectPlaying(int row) {
        unsigned state = 0;
        const int number = g_sndFx[row];
        // g_sndFx maps a row to an event number, the index in snd_eventSE plus 1. A row the
        // project lacks holds -1 and an unloaded table 0, so both are turned away before the index
        // is formed.
        if (number < 1) return false;
        snd_eventSE[number - 1]->getState(&state);
        return state & soundkit::kEventStatePlaying;
    }
    static bool tunePlaying() {
        unsigned state = 0;
        return snd_eventStream && snd_eventStream->getState(&state) == soundkit::kOk &&
               (state & soundkit::kEventStatePlaying);
    }

    static inline fs::path bundle_;
};

TEST_F(SoundTest, EffectsAreLoadedByNameAndPlayedByNumber) {
    // The event number is the index in the group + 1; the missing row 40 shifts those after it.
    EXPECT_EQ(g_sndFx[0], 1);
    EXPECT_EQ(g_sndFx[39], 40);
    EXPECT_EQ(g_sndFx[40], -1);
    // Row 41 has moved to index 40 in the group, so its number is 41 where it would have been 42;
    // rows 0 to 39 keep row + 1.
    EXPECT_EQ(g_sndFx[41], 41);
    EXPECT_EQ(snd_eventSE[40]->name(), "LevelUp");

    EXPECT_EQ(PlaySoundEx(0, 5), 2);
    EXPECT_TRUE(effectPlaying(5));
    EXPECT_EQ(g_mdaClip->selectedEffect, g_sndFx[5]);
    EXPECT_EQ(PlaySoundEx(0, 5), 2) << "a sounding effect starts again";
    // The stop answers -1 although it works, as the next check shows, so its result cannot tell
    // success.
    EXPECT_EQ(TKX_fmodStop(g_mdaClip), -1);
    EXPECT_FALSE(effectPlaying(5));

    EXPECT_EQ(PlaySoundEx(0, 40), -1) << "a row the project lacks";
}

TEST_F(SoundTest, NumbersOutsideTheTablesPlayNothing) {
    EXPECT_EQ(PlaySoundEx(0, -1), -1);
    EXPECT_EQ(PlaySoundEx(0, 129), -1);
    // StopSoundEx(1, 2) ends row 119 in OnlyAmbiencesLoop. With that same offset of 117, 12 lands
    // on row 129 and -118 on row -1, just outside either end of the table.
    EXPECT_EQ(StopSoundEx(1, 12), -1);
    EXPECT_EQ(StopSoundEx(1, -118), -1);
    EXPECT_EQ(TKX_fmodClipPutData(g_mdaClip, 130), -1);
    EXPECT_EQ(g_mdaClip->selectedEffect, 0);
    EXPECT_EQ(TKX_fmodClipPutData(g_mdaClip, -1), -1);
    EXPECT_EQ(TKX_fmodPlay(g_mdaClip, 0), -1);
    // 0 is accepted and selects nothing, and 129 is accepted though PlaySoundEx refuses row 129:
    // numbers lie one above their rows.
    EXPECT_EQ(TKX_fmodClipPutData(g_mdaClip, 0), 0);
    EXPECT_EQ(TKX_fmodClipPutData(g_mdaClip, 129), 129);

    EXPECT_EQ(PlaySoundBGM(0, 16), -1);
    EXPECT_EQ(PlaySoundBGM(0, -1), -1);
    EXPECT_EQ(g_curBGMIndex, -1);
    EXPECT_FALSE(tunePlaying());
    EXPECT_EQ(TKX_fmodClipCreate("No Such Effect", g_mdaClip), -1);
    EXPECT_EQ(TKX_fmodClipCreateBGM("BGM_NONE", g_mdaClip), -1);
    EXPECT_EQ(TKX_fmodPlayBGM(g_mdaClip), -1);
}

TEST_F(SoundTest, VolumesAreClampedAndNeedASelection) {
    EXPECT_EQ(TKX_fmodClipSetVolume(g_mdaClip, 150), -1) << "nothing selected";
    EXPECT_EQ(g_mdaClip->effectVolume, 100);
    TKX_fmodClipPutData(g_mdaClip, g_sndFx[4]);
    EXPECT_EQ(TKX_fmodClipSetVolume(g_mdaClip, -5), 0);
    EXPECT_EQ(g_mdaClip->effectVolume, 0);
    EXPECT_EQ(TKX_fmodClipSetVolume(g_mdaClip, 150), 100);

    EXPECT_EQ(TKX_fmodClipSetVolumeBGM(g_mdaClip, 40), -1) << "no tune";
    // The 40 is kept although the call answers -1, since the clip stores the music volume apart
    // from any tune.
    EXPECT_EQ(g_mdaClip->musicVolume, 40);
    PlaySoundBGM(0, 11);
    EXPECT_EQ(TKX_fmodClipSetVolumeBGM(g_mdaClip, 70), 70) << "also while it plays";
    EXPECT_TRUE(tunePlaying());

    // The front end takes the configured volumes.
    SetSoundVolumeSource([] { return 130; }, [] { return 30; });
    // The volume source is asked when a sound is played, and its numbers are clamped like others:
    // 130 becomes 100. The 30 replaces the 70 set by hand above.
    PlaySoundEx(0, 4);
    EXPECT_EQ(g_mdaClip->effectVolume, 100);
    PlaySoundBGM(0, 3);
    EXPECT_EQ(g_mdaClip->musicVolume, 30);
}

TEST_F(SoundTest, OnlyAmbiencesLoop) {
    EXPECT_EQ(PlaySoundEx(0, 119), 2);  // Ambience_Plain
    EXPECT_EQ(PlaySoundEx(0, 4), 2);    // MenuMove, as short as the loop's sample
    std::this_thread::sleep_for(400ms);
    UpdateSoundSystem();
    EXPECT_TRUE(effectPlaying(119));
    EXPECT_FALSE(effectPlaying(4));

    StopSoundEx(1, 2);
    EXPECT_FALSE(effectPlaying(119));
}

TEST_F(SoundTest, OneTuneAtATime) {
    EXPECT_EQ(PlaySoundBGM(0, 11), 2);
    EXPECT_EQ(g_curBGMIndex, 11);
    soundkit::Event* title = snd_eventStream;
    EXPECT_TRUE(tunePlaying());
    EXPECT_EQ(g_mdaClip->musicPlaying, 1);
    EXPECT_EQ(TKX_fmodPlayBGM(g_mdaClip), -1) << "it plays already";
    // PlaySoundBGM answers 2 when it starts a tune and the tune's own index when that is already
    // g_curBGMIndex.
    EXPECT_EQ(PlaySoundBGM(0, 11), 11) << "the current tune is not restarted";
    EXPECT_EQ(snd_eventStream, title);

    EXPECT_EQ(TKX_fmodStopBGM(g_mdaClip), 3);
    EXPECT_EQ(g_mdaClip->musicPlaying, 0);
    EXPECT_EQ(TKX_fmodStopBGM(g_mdaClip), -1);
    // The front end goes by g_curBGMIndex, which TKX_fmodStopBGM leaves at 11, so asking for the
    // stopped tune again plays nothing.
    EXPECT_EQ(PlaySoundBGM(0, 11), 11) << "also when it was stopped meanwhile";
    EXPECT_FALSE(tunePlaying());

    EXPECT_EQ(PlaySoundBGM(0, 6), 2);
    EXPECT_NE(snd_eventStream, title);
    EXPECT_EQ(snd_eventStream->name(), "BGM_FIELD_01");
    EXPECT_TRUE(tunePlaying());
    unsigned state = 0;
    // Switching tunes stops the old event but leaves it valid, so its state can still be asked
    // for.
    title->getState(&state);
    EXPECT_EQ(state, 0u);

    EXPECT_EQ(TKX_fmodClipFreeBGM(g_mdaClip), 0);
    EXPECT_EQ(TKX_fmodClipFreeBGM(g_mdaClip), -1);
    EXPECT_EQ(TKX_fmodPlayBGM(g_mdaClip), -1);
}

TEST_F(SoundTest, KitTellsOnlyOfEndedEvents) {
    // Static because the callback below is a lambda without captures and gets no data pointer.
    static std::vector<int> types;
    types.clear();
    soundkit::Event* click = snd_eventSE[g_sndFx[4] - 1];
    click->setCallback([](soundkit::Event*, int type, void*) { return types.push_back(type), 0; }, nullptr);
    PlaySoundEx(0, 4);
    UpdateSoundSystem();
    EXPECT_TRUE(types.empty());
    std::this_thread::sleep_for(300ms);
    UpdateSoundSystem();
    // The second update shows that an end is told once only.
    UpdateSoundSystem();
    EXPECT_EQ(types, std::vector<int>{soundkit::kEventCallbackFinished});
    EXPECT_EQ(PlaySoundEx(0, 4), 2) << "the event is still usable";
}

TEST_F(SoundTest, ShutDownInOrderLeavesTheFrontEndSilent) {
    PlaySoundBGM(0, 1);
    // Shut down from the top: the effect table first, then the sounding effect and the tune, then
    // the driver they run on.
    EXPECT_EQ(UnloadSoundEffectEx(g_mdaClip, &g_sndFx), 0);
    EXPECT_EQ(g_sndFx[10], 0);
    TKX_fmodStop(g_mdaClip);
    EXPECT_EQ(TKX_fmodStopBGM(g_mdaClip), 3);
    EXPECT_EQ(TKX_fmodClipFreeBGM(g_mdaClip), 0);
    EXPECT_EQ(TKX_fmodFinalize(g_mdaClip), 0);
    EXPECT_EQ(g_mdaClip, nullptr);
    EXPECT_EQ(snd_eventSystem, nullptr);
    // With the clip gone the front end answers 0, which is neither a start (2) nor a refused row
    // (-1).
    EXPECT_EQ(PlaySoundEx(0, 4), 0);
    EXPECT_EQ(PlaySoundBGM(0, 2), 0);
    EXPECT_EQ(TKX_fmodFinalize(nullptr), -1);
}

TEST(SilentSoundTest, WithoutADeviceTheGameRunsSilent) {
    // SDL knows no driver of this name, so opening the device fails, and initializing must leave
    // both globals null.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(TKX_fmodInitialize(&g_mdaClip, 44100), -1);
    EXPECT_EQ(g_mdaClip, nullptr);
    EXPECT_EQ(snd_eventSystem, nullptr);
    // Loading with a null clip counts as success, so a game without sound starts up as usual.
    // TKX_fmodPlay below does report the null clip, with -1.
    EXPECT_EQ(LoadSoundEffectEx(g_mdaClip, &g_sndFx), 0);
    EXPECT_EQ(PlaySoundEx(0, 4), 0);
    EXPECT_EQ(StopSoundEx(1, 2), 0);
    EXPECT_EQ(PlaySoundBGM(0, 11), 0);
    EXPECT_EQ(g_curBGMIndex, -1);
    EXPECT_EQ(TKX_fmodPlay(nullptr, 0), -1);
    EXPECT_EQ(TKX_fmodIPhoneOtherAudioIsPlaying(), 0);
    UpdateSoundSystem();
    ResetSound();
}

TEST(SilentSoundTest, AMissingProjectLeavesNoClip) {
    // The device can open here, so the failure comes from the missing project, and a half-built
    // event system must not stay behind.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    host::setBundleDir(fs::temp_directory_path() / "no-such-bundle");
    EXPECT_EQ(TKX_fmodInitialize(&g_mdaClip, 44100), -1);
    EXPECT_EQ(g_mdaClip, nullptr);
    EXPECT_EQ(snd_eventSystem, nullptr);
    host::setBundleDir({});
    ResetSound();
}

TEST(SoundKitTest, AnEffectIsFoundByItsFileAndReadWhenItFirstPlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path folder = fs::temp_directory_path() / ("sound-kit-" + std::to_string(getpid()));
    fs::create_directories(folder);
    writeTone(folder / "tone.wav", 60);
    // Four bytes and no wave data: the file exists, which is enough for getEvent, but start cannot
    // decode it.
    std::ofstream(folder / "cut.wav", std::ios::binary) << "RIFF";
    SoundProject project;
    project.groups.push_back(SoundGroupEntry{.name = "effects",
                                             .kind = GroupKind::Effects,
                                             .events = {{.name = "Tone", .sample = "tone.wav"},
                                                        {.name = "Cut", .sample = "cut.wav"},
                                                        {.name = "Gone", .sample = "gone.wav"}}});
    std::string error;
    ASSERT_TRUE(writeSoundProject(folder / "kit.fev", project, &error)) << error;

    soundkit::EventSystem* system = nullptr;
    ASSERT_EQ(soundkit::EventSystem::create(&system), soundkit::kOk);
    ASSERT_EQ(system->init(4), soundkit::kOk);
    soundkit::EventProject* loaded = nullptr;
    ASSERT_EQ(system->load((folder / "kit.fev").c_str(), &loaded), soundkit::kOk);
    soundkit::EventGroup* effects = nullptr;
    ASSERT_EQ(loaded->getGroup("effects", &effects), soundkit::kOk);
    soundkit::Event *tone = nullptr, *cut = nullptr, *gone = nullptr;
    EXPECT_EQ(effects->getEvent("Tone", &tone), soundkit::kOk);
    EXPECT_EQ(effects->getEvent("Gone", &gone), soundkit::kNotFound) << "a file that is not there";
    // A file that is there but cannot be decoded is only known for what it is when it plays.
    ASSERT_EQ(effects->getEvent("Cut", &cut), soundkit::kOk);
    // Decoding is put off until here, and its failure has the same code as a missing file. It
    // leaves the system usable: tone starts right after.
    EXPECT_EQ(cut->start(), soundkit::kNotFound);
    ASSERT_EQ(tone->start(), soundkit::kOk);
    unsigned state = 0;
    EXPECT_EQ(tone->getState(&state), soundkit::kOk);
    EXPECT_TRUE(state & soundkit::kEventStatePlaying);
    EXPECT_EQ(cut->getState(&state), soundkit::kOk);
    EXPECT_FALSE(state & soundkit::kEventStatePlaying);
    EXPECT_EQ(system->release(), soundkit::kOk);
    fs::remove_all(folder);
}

}  // namespace
