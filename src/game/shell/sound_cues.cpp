/*
 * Picks the music and the ambience loop that fit the current event or map and passes them to the
 * sound driver. SetPlayLoopSound makes that choice from the game's globals: it looks up a music
 * class in one table and the map's ambience in another. Sound_nBGM and Sound_nBGM_Ambi remember
 * what was last chosen.
 */
#include "game/shell/sound_cues.h"

#include "game/data/tables/events.h"
#include "game/data/tables/maps.h"
#include "game/world/game_state.h"
#include "platform/sound.h"

int Sound_nBGM = -1;
int Sound_nBGM_Ambi = 0;
int Sound_nPlay = -1;

namespace {

/// Ambience loops by map id, as runs of equal values.
struct AmbienceRun {
    // Both ends belong to the run, so a single map has first equal to last.
    int first, last, loop;
};
constexpr AmbienceRun kAmbienceRuns[] = {
    {1, 2, 6},     {3, 3, 4},     {4, 6, 1},     {7, 8, 2},     {13, 20, 1},   {22, 25, 1},
    {27, 30, 1},   {32, 40, 1},   {41, 45, 4},   {46, 47, 1},   {49, 70, 1},   {73, 100, 1},
    {101, 106, 3}, {107, 111, 1}, {116, 116, 1}, {124, 132, 1}, {133, 135, 6}, {136, 142, 1},
    {152, 156, 2}, {157, 159, 3}, {160, 160, 4}, {161, 161, 3}, {162, 162, 1}, {163, 163, 7},
    {164, 165, 3}, {166, 166, 4}, {167, 169, 3}, {170, 170, 4}, {171, 172, 5}, {208, 208, 7},
    {212, 213, 1}, {223, 223, 2}, {224, 224, 3}, {225, 226, 2}, {233, 234, 5}, {244, 254, 1},
};

// Maps in no run keep the initial 0, which means no ambience: map 9 gives 0, map 133 gives 6. The
// runs must stay below 256, the size of the table.
constexpr Pool<int, 256> buildAmbientMap() {
    Pool<int, 256> map{};
    for (const AmbienceRun& run : kAmbienceRuns)
        for (int id = run.first; id <= run.last; ++id) map[id] = run.loop;
    return map;
}

/// Music classes and their tunes; a class without a tune keeps the one that plays.
struct ClassTune {
    int musicClass;
    int mapTune;
    int eventTune;
};
// Map and event tunes differ on purpose of the data: class 0 plays tune 1 on a map, but in an
// event it leaves the music as it is. Class 36 names tune 0, which is a real tune. The class
// numbers have gaps, hence the search instead of an index.
constexpr ClassTune kClassTunes[] = {
    {0, 1, -1},  {1, 2, 2},   {2, 4, -1},   {3, 5, -1},   {4, 6, -1},   {5, 7, -1}, {6, 8, -1},  {7, 9, -1},
    {8, 10, 10}, {9, 11, -1}, {10, 12, 12}, {11, 13, -1}, {12, 14, -1}, {36, 0, 0}, {37, 3, -1}, {38, 15, -1},
};

const ClassTune* findClass(int musicClass) {
    for (const ClassTune& entry : kClassTunes)
        if (entry.musicClass == musicClass) return &entry;
    return nullptr;
}

void switchTune(int tune) {
    // Returns before Sound_nBGM is touched, so that it goes on naming the tune last started.
    if (tune == Tune::None) return;
    Sound_nBGM = tune;
    DoPlayLoopSound(tune);
}

}  // namespace

const Pool<int, 256> Ambient_Map = buildAmbientMap();

int MapTuneOfClass(int musicClass) {
    const ClassTune* entry = findClass(musicClass);
    return entry ? entry->mapTune : Tune::None;
}

int EventTuneOfClass(int musicClass) {
    const ClassTune* entry = findClass(musicClass);
    return entry ? entry->eventTune : Tune::None;
}

int DoPlaySound(int effect) {
    if (effect == Sfx::None) return -1;
    return PlaySoundEx(0, effect);
}

int DoPlayLoopSound(int tune) {
    if (tune == Tune::None) return -1;
    return PlaySoundBGM(1, tune);
}

int DoPlayAmbient(int loop) {
    // 0 is the table's value for a map without ambience; it is returned unchanged and nothing is
    // played. Loop 6 would be played as effect kAmbienceBase + 6.
    if (loop == -1 || loop == 0) return loop;
    return PlaySoundEx(0, kAmbienceBase + loop);
}

int DoStopSound(int sound) {
    return sound;
}

void SetPlayLoopSound(int) {
    // An event decides the music alone: the map's tune and ambience are not looked at while it
    // runs.
    if (nGameState == GAMESTATE_EVENT) {
        if (Evt.contains(Evt_nEvent)) switchTune(EventTuneOfClass(Evt_nSound[Evt_nEvent]));
        return;
    }
    if (Map_nID == kNone) {
        TKX_fmodStopBGM(g_mdaClip);
        StopSoundEx(1, Sound_nBGM_Ambi);
        // The driver still takes the stopped tune as current and would refuse to start it again.
        g_curBGMIndex = -1;
        return;
    }
    // A map id outside the table changes nothing, neither music nor ambience.
    if (!Ambient_Map.contains(Map_nID)) return;
    if (MapInfo.contains(Map_nID)) switchTune(MapTuneOfClass(MapInfo_nSound[Map_nID]));
    // Takes the remembered loop, so it has to come before the assignment below. It also runs when
    // the new map has no ambience.
    StopSoundEx(1, Sound_nBGM_Ambi);
    const int loop = Ambient_Map[Map_nID];
    if (loop == 0) return;
    Sound_nBGM_Ambi = loop;
    DoPlayAmbient(loop);
}

// Resets the remembered values without stopping any sound that is playing.
void SoundCues_Reset() {
    Sound_nBGM = -1;
    Sound_nBGM_Ambi = 0;
    Sound_nPlay = -1;
}
