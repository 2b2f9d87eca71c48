#pragma once

#include "runtime/pool.h"

// The looks of actions: for each effect index of a learned action, the effect image shown on each
// of its first ten frames, and how that image is drawn.

inline constexpr int kActEffRows = 14;
inline constexpr int kActEffFrames = 10;

/// How an effect row's images are drawn.
namespace ActEffKind {
inline constexpr int kStrike = 1;  // imgEffect_Act, three images an effect: down, left, up
inline constexpr int kCast = 2;    // imgEffect_Cast, beside the caster's hands
inline constexpr int kShot = 3;    // nothing drawn; the release plays the bow's sound
}  // namespace ActEffKind

/// The effect shown on frames 1-10: -1 none; a negative number shows effect |n| mirrored. The spin's
/// row names its imgEffect_Act images directly.
extern const Pool<Pool<int, kActEffFrames>, kActEffRows> ActEff_nEffect;
/// The ActEffKind of each row.
extern const Pool<int, kActEffRows> ActEff_nEffectType;
