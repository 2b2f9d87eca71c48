#include "game/character/action_effects.h"

namespace {
constexpr int N = -1;
}  // namespace

// Rows follow the effect indices of the frame sets: the knight's slash (0), the thief's stab (1),
// the casters' staff (2), the priest's mace (3), the knight's skills (4), the thief's skills (5, 12),
// the summoner's spells (6, 7), the shared skill swing (8), the enchant strike (9), the spin (10),
// the off-hand blow (11) and the archer's shot (13).
// clang-format off
const Pool<Pool<int, kActEffFrames>, kActEffRows> ActEff_nEffect{{
    {{N, N, 0, 1, 2, N, N, N, N, N}},
    {{N, N, 3, 3, N, N, N, N, N, N}},
    {{0, 1, 2, 2, 6, 7, N, N, N, N}},
    {{N, N, 6, 7, -7, N, N, N, N, N}},
    {{N, N, N, 4, 4, 5, 5, N, N, N}},
    {{N, N, 8, 9, 10, N, N, N, N, N}},
    {{0, 1, 2, 2, 5, 6, 7, 8, 9, 10}},
    {{0, 1, 2, 2, 2, 5, 6, 7, 8, 9}},
    {{N, N, 11, 12, 13, N, N, N, N, N}},
    {{N, N, 14, 15, 16, N, N, N, N, N}},
    {{108, 109, 110, 111, 108, 109, 110, 111, 108, 109}},
    {{N, N, N, 17, 18, N, N, 17, 18, N}},
    {{N, N, 19, 20, 21, 21, N, N, N, N}},
    {{N, N, N, 38, N, N, N, N, N, N}},
}};
// clang-format on

const Pool<int, kActEffRows> ActEff_nEffectType{{
    ActEffKind::kStrike,
    ActEffKind::kStrike,
    ActEffKind::kCast,
    ActEffKind::kStrike,
    ActEffKind::kStrike,
    ActEffKind::kStrike,
    ActEffKind::kCast,
    ActEffKind::kCast,
    ActEffKind::kStrike,
    ActEffKind::kStrike,
    ActEffKind::kStrike,
    ActEffKind::kStrike,
    ActEffKind::kStrike,
    ActEffKind::kShot,
}};
