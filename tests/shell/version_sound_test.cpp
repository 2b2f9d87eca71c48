/*
 * Checks how version text is split into three numbers, which tunes and ambient loops the lookup
 * tables give for sample classes and maps, and what the sound calls return for "no sound".
 */
#include <gtest/gtest.h>

#include "game/shell/sound_cues.h"
#include "game/shell/version.h"
#include "game/world/game_state.h"
#include "platform/sound.h"

namespace {

TEST(Version, SplitsAtFullStops) {
    struct Case {
        const char* text;
        Pool<int, 3> expected;
    };
    // "1.x.3.9" gives 1, 0, 3: a part that is not a number counts as zero but keeps its place, and
    // a fourth part is dropped.
    for (const Case& c : {Case{"1.2.3", {1, 2, 3}}, Case{"1.1.7", {1, 1, 7}}, Case{"4", {4, 0, 0}},
                          Case{"2.5", {2, 5, 0}}, Case{"", {0, 0, 0}}, Case{"1.x.3.9", {1, 0, 3}}}) {
        // Starting from nines proves that all three parts are written: "2.5" must end as 2, 5, 0,
        // not 2, 5, 9.
        Pool<int, 3> version{9, 9, 9};
        SplitApplicationVersion(c.text, version);
        EXPECT_EQ(version, c.expected) << c.text;
    }
    Pool<int, 3> built;
    GerApplicationVersion(built);
    for (int part : built) EXPECT_TRUE(part >= 0 && part <= 9);
}

TEST(SoundCues, MusicClassesChooseTheirTunes) {
    struct Case {
        int musicClass, mapTune, eventTune;
    };
    for (const Case c :
         {Case{0, 1, -1}, Case{1, 2, 2}, Case{8, 10, 10}, Case{9, 11, -1}, Case{10, 12, 12}, Case{12, 14, -1},
          Case{13, -1, -1}, Case{36, 0, 0}, Case{37, 3, -1}, Case{38, 15, -1}, Case{-1, -1, -1}}) {
        EXPECT_EQ(MapTuneOfClass(c.musicClass), c.mapTune) << c.musicClass;
        EXPECT_EQ(EventTuneOfClass(c.musicClass), c.eventTune) << c.musicClass;
    }
}

TEST(SoundCues, MapsHaveTheirAmbience) {
    struct Case {
        int map, loop;
    };
    for (const Case c :
         {Case{0, 0}, Case{1, 6}, Case{3, 4}, Case{9, 0}, Case{100, 1}, Case{101, 3}, Case{163, 7},
          Case{172, 5}, Case{208, 7}, Case{234, 5}, Case{243, 0}, Case{254, 1}, Case{255, 0}})
        EXPECT_EQ(Ambient_Map[c.map], c.loop) << c.map;
}

TEST(SoundCues, LeavingTheMapLetsTheNextTuneStart) {
    SoundCues_Reset();
    nGameState = GAMESTATE_FIELD;
    Map_nID = -1;
    // Tune 11 counts as playing while there is no map, so the call has to put the index back to
    // -1.
    g_curBGMIndex = 11;
    SetPlayLoopSound(0);
    EXPECT_EQ(g_curBGMIndex, -1);
}

TEST(SoundCues, NoSoundIsAskedForWithMinusOne) {
    EXPECT_EQ(DoPlaySound(-1), -1);
    EXPECT_EQ(DoPlayLoopSound(-1), -1);
    EXPECT_EQ(DoPlayAmbient(0), 0);
    EXPECT_EQ(DoPlayAmbient(-1), -1);
    EXPECT_EQ(DoStopSound(11), 11);
}

}  // namespace
