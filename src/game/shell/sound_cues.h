#pragma once

#include "runtime/pool.h"

// The four sound calls of the game: an effect, a tune, an ambience loop, and the choice of tune and
// ambience for the current map or scripted event.

/// Effects and tunes that the shell itself asks for.
namespace Sfx {
enum Id : int { None = -1, Click = 4 };
}
namespace Tune {
enum Id : int { None = -1, Title = 11 };
}

/// The first effect of the ambience loops: loop n is effect kAmbienceBase + n.
inline constexpr int kAmbienceBase = 117;

extern int Sound_nBGM;
extern int Sound_nBGM_Ambi;
/// The effect playing for the pop-up and description box; -1 none.
extern int Sound_nPlay;

/// The ambience loop of each map id (0 none).
extern const Pool<int, 256> Ambient_Map;

int DoPlaySound(int effect);
int DoPlayLoopSound(int tune);
int DoPlayAmbient(int loop);
/// Nothing on this platform stops a sound here; kept because many callers ask for it.
int DoStopSound(int sound);
void SetPlayLoopSound(int ignored);

/// The tune for a map's music class, or -1 when the class keeps the tune that plays.
int MapTuneOfClass(int musicClass);
/// The tune for an event's music class, or -1 when the class keeps the tune that plays.
int EventTuneOfClass(int musicClass);

void SoundCues_Reset();
