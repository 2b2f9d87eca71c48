/*
 * Carries out three skills at their active frames and draws two of them, the spin and the charge.
 * The action functions and the drawing share the character's repeatCounter, which means something
 * different in each skill: the volley counts its shots in it, the spin's drawing reads completed
 * turns from it, and the charge packs its start tile into it. A negative counter ends the volley
 * and hides the charge's after-images. Strengths come from the units of the learned action, so
 * most amounts depend on the record in currentAction.
 */
#include "game/combat/special_skills.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "game/character/action_effects.h"
#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/buffs.h"
#include "game/character/character_drawing.h"
#include "game/character/character_pool.h"
#include "game/character/combat_hits.h"
#include "game/character/effects.h"
#include "game/character/movement.h"
#include "game/character/targeting.h"
#include "game/combat/action_objects.h"
#include "game/data/ids/actions.h"
#include "game/data/ids/sounds.h"
#include "game/data/image_packs.h"
#include "game/data/tables/actions.h"
#include "game/shell/sound_cues.h"
#include "game/world/camera.h"
#include "game/world/formula.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "runtime/arena_image.h"
#include "runtime/bit_field.h"

namespace {

constexpr int kTileMiddle = 16;
constexpr int kCameraGlidePixels = 16;
/// The charge costs a twentieth of the charger's greatest HP.
constexpr int kChargeHpShare = 20;
/// The spin turns once more on its second active frame.
constexpr int kSpinSecondActiveFrame = 1;
/// The unit row of the spin's own buff.
constexpr int kSpinBuffUnit = 33;

// Counted in tiles in the spark tables, but in pixels for the charge's after-images.
struct Offset {
    int dx, dy;
};
using SparkRow = Offset[4];
/// Where the four sparks of each step of a scatter land, in tiles from the character.
constexpr SparkRow Effect_Array[] = {
    {{-3, 0}, {1, -2}, {1, 2}, {-3, 0}},  {{-2, -3}, {2, -1}, {3, 0}, {-1, 2}},
    {{-2, -1}, {2, -3}, {3, 2}, {-2, 1}}, {{-1, -2}, {0, -3}, {2, 1}, {-3, 2}},
    {{-3, -2}, {3, -2}, {2, 3}, {0, 3}},
};
// Needs as many rows as Effect_Array, since Effect_DrawRand checks the pattern against that table
// alone.
constexpr SparkRow Effect_ArrayCold[] = {
    {{-1, 1}, {1, -1}, {1, 1}, {-1, 1}},  {{-2, 0}, {0, -2}, {2, 0}, {0, 2}},
    {{-3, -1}, {1, -3}, {3, 1}, {-1, 3}}, {{-3, -2}, {2, -3}, {3, -2}, {-2, 3}},
    {{-2, -3}, {3, -2}, {2, 3}, {-3, 2}},
};
/// The scattered sparks of fire; every other kind scatters cold.
constexpr int kFireSparks = EffectType::kFireSparks;

CharRecord& rec(int row) {
    return charPool[row];
}

// The attribute number may come straight from the unit table; one outside the range counts as 0
// instead of reaching Char_GetAttribute.
int attr(int row, int a) {
    return a >= 0 && a < kAttrCount ? Char_GetAttribute(row, static_cast<Attr>(a)) : 0;
}

/// What a unit of a learned action holds at the action's level.
struct UnitValues {
    int o1, o2, g, h;
};
// An action's units lie in consecutive rows: with a first row of 40, unit 2 is row 42. The options
// are read by that row, the two values by record and unit number.
UnitValues unitOf(int record, int unit) {
    const int row = ActData_nUnitIndex[Action_GetId(record)] + unit;
    return {static_cast<int>(ActUnit_nOption1[row]), static_cast<int>(ActUnit_nOption2[row]),
            Action_GetValue1(record, unit), Action_GetValue2(record, unit)};
}

MediaHandle pick(std::span<const MediaHandle> set, int index) {
    return index >= 0 && index < static_cast<int>(set.size()) ? set[index] : MediaHandle{};
}

// Charge.

/// One cell against the facing.
void stepBack(int facing, int& x, int& y) {
    // Rows grow downwards, so a character facing down backs off to a smaller y. Facing left, (10,
    // 5) becomes (11, 5).
    switch (facing) {
    case Direction::kDown: --y; break;
    case Direction::kLeft: ++x; break;
    case Direction::kUp: ++y; break;
    default: --x; break;
    }
}

/// The cell can take the charger at its height.
bool chargeLands(const CharRecord& c, int x, int y) {
    if (!Map_CheckCoord(x, y) || Map_GetObject(x, y) != kNone) return false;
    const int ground = Map_GetTileHeight(x, y);
    // On the charger's own level the ground decides alone. Otherwise a sprite tile at exactly its
    // height must carry it: at height 2 over ground of height 1, only a non-blocking sprite tile
    // of height 2 will do.
    if (ground == c.height || ground == kHeightAnyLevel || c.height == kHeightAnyLevel)
        return !Map_IsBlocking(x, y);
    return Map_GetSpriteTile(x, y) != 0 && Map_GetSpriteTileHeight(x, y) == c.height &&
           !Map_IsSpriteBlocking(x, y);
}

/// The combo counter keeps the charge's start tile.
struct ChargeStart {
    using X = BitField<15, 8>;
    using Y = BitField<7, 0>;
};

// Facing right shares the image slot of facing left; callers still pass the true direction to
// Char_DrawImg.
int facingDrawn(int facing) {
    return facing == Direction::kRight ? Direction::kLeft : facing;
}

void drawAfterImage(int row, int slot, int dx, int dy) {
    const CharRecord& c = rec(row);
    Char_DrawImg(row, c.screenX + dx, c.screenY + dy, slot, c.direction, CharPose::kStanding, 3);
}

}  // namespace

// Launches one shot a call. The target list is built anew each time, so the number of targets may
// change between shots.
void Char_Action_Multishot(int row) {
    CharRecord& c = rec(row);
    const int record = c.currentAction;
    Char_ResetTargetList(row);
    Char_SelectTargetArea(row, c.tileX, c.tileY, Char_GetActDistance(row, record), 0, 1, 0);
    const int k = c.targetCount;
    // Leaving on an empty list also keeps the modulo below from dividing by zero.
    if (k == 0 || c.repeatCounter < 0) {
        c.repeatCounter = kNone;
        return;
    }
    // Shots go round the list: with three targets and five shots the indices are 0, 1, 2, 0, 1.
    const int target = c.targetList[c.repeatCounter % k];
    const CharRecord& t = rec(target);
    c.direction =
        GetDirectionFromLocation(c.direction, c.tileX, c.tileY, t.tileX, t.tileY, c.bodySize, t.bodySize);
    ActObjMan_Set(record, row, target, 0);
    if (c.repeatCounter == 0) DoPlaySound(SoundId::MultiShot);
    ++c.repeatCounter;
    // Value 1 of unit 2 is the number of shots. With 5, the fifth call raises the counter to 5 and
    // ends the volley.
    if (c.repeatCounter >= Action_GetValue1(record, 2)) c.repeatCounter = kNone;
}

void Char_Action_WindSword(int row) {
    CharRecord& c = rec(row);
    if (c.repeatCounter == 0) return;
    const int record = c.currentAction;
    // The turn comes before the cell in front is worked out, so this frame's blow lands in the new
    // direction.
    if (c.activeFramesDone == kSpinSecondActiveFrame) c.direction = (c.direction + 1) % Direction::kCount;
    // Given before the map and victim checks, so the spinner gets its buff even when the blow
    // meets nobody.
    Char_GiveBuf(row, row, kSpinBuffUnit, Action_GetValue1(record, 0));
    int x = c.tileX, y = c.tileY;
    switch (c.direction) {
    case Direction::kDown: ++y; break;
    case Direction::kLeft: --x; break;
    case Direction::kUp: --y; break;
    default: ++x; break;
    }
    if (!Map_CheckCoord(x, y)) return;
    const int victim = Char_FindTargetOnTile(c.side, c.height, x, y);
    if (victim != kNone)
        Char_Action_DD(row, victim, ActionId::Spin,
                       Char_GetAttribute(row, Attr::Attack) + Action_GetValue1(record, 1));
}

void Char_Action_BloodRush(int row) {
    CharRecord& c = rec(row);
    const int record = c.currentAction;
    const int target = c.target;
    // A target that fell or left since the charge began is not charged at.
    if (!Char_CheckValid(target)) return;
    const CharRecord& t = rec(target);
    int x = 0, y = 0;
    // The landing cell is one step short of the cell found here: for (10, 5) and a charger facing
    // right it is (9, 5).
    GetRealLocation(c.bodySize, c.tileX, c.tileY, t.bodySize, t.tileX, t.tileY, x, y);
    stepBack(c.direction, x, y);
    int startX = c.tileX, startY = c.tileY;
    // A charger already on the landing cell stays there. Its start is set one cell behind, (8, 5)
    // for (9, 5) facing right, so that the after-images still have a distance to trail over.
    if (x == c.tileX && y == c.tileY) {
        stepBack(c.direction, startX, startY);
    } else {
        // A blocked landing falls back to standing before any HP is paid or damage dealt.
        if (!chargeLands(c, x, y)) {
            Char_SetAction(row, c.actionSlots[ActSlot::kStand], target);
            return;
        }
        // Must run before Char_SetLocation, because the glide starts from the tile the charger is
        // leaving.
        if (row == pSelectedCharacter)
            Focus_SetMove(c.tileX * kTileSize + kTileMiddle, c.tileY * kTileSize + kTileMiddle,
                          x * kTileSize + kTileMiddle, y * kTileSize + kTileMiddle, kCameraGlidePixels);
    }
    // Start tile (12, 7) is kept as 12 * 256 + 7 = 3079; Char_DrawBloodRush unpacks it.
    uint32_t start = 0;
    ChargeStart::X::set(start, static_cast<uint32_t>(startX));
    ChargeStart::Y::set(start, static_cast<uint32_t>(startY));
    c.repeatCounter = static_cast<int>(start);
    if (x != c.tileX || y != c.tileY) Char_SetLocation(row, x, y);

    const int maxHp = Char_GetAttribute(row, Attr::MaxHp);
    // Whole-number division: a maximum of 210 HP costs 10, and one below 20 costs nothing.
    Char_AddAttribute(row, Attr::Hp, -(maxHp / kChargeHpShare));
    const UnitValues cost = unitOf(record, 0);
    const UnitValues blow = unitOf(record, 1);
    const UnitValues after = unitOf(record, 2);
    // The HP share also feeds the blow: its formula result is added to the damage.
    const int c0 = CalculateValue(cost.o1, maxHp / kChargeHpShare, cost.g);
    const int amount = CalculateValue(blow.o1, attr(row, blow.o2), blow.g) + c0;
    // The state change follows only when the blow reports more than 0.
    if (Char_Action_DD(row, target, ActionId::Charge, amount) > 0)
        Char_Action_ChangeState(row, target, after.o1, after.o2, after.g, after.h);
}

void Char_DrawBloodRush(int row) {
    const CharRecord& c = rec(row);
    const bool up = c.direction == Direction::kUp;
    // Facing up, the trail lies lower on the screen than the body and is painted over it; in the
    // other directions the body is painted last.
    if (up) Char_DrawImg(row, c.screenX, c.screenY, c.shownImage, c.direction, CharPose::kStanding, 0);
    const int f = c.frameCounter;
    if (f >= 3 && f <= 6 && c.repeatCounter >= 0) {
        const uint32_t start = static_cast<uint32_t>(c.repeatCounter);
        const int rx = (static_cast<int>(ChargeStart::X::get(start)) - c.tileX) * kTileSize;
        const int ry = (static_cast<int>(ChargeStart::Y::get(start)) - c.tileY) * kTileSize;
        const int slot = c.firstImage + 15 + facingDrawn(c.direction);
        // The trail closes in on the body: frames 3 and 4 use the whole and half distance, frames
        // 5 and 6 the half and quarter. For 128 pixels that is 128 and 64, then 64 and 32.
        const int near = f <= 4 ? 1 : 2;
        const Offset first{rx >> (near - 1), ry >> (near - 1)};
        const Offset second{rx >> near, ry >> near};
        // Facing up, the nearer image is painted first, matching the body's order.
        const Offset& a = up ? second : first;
        const Offset& b = up ? first : second;
        drawAfterImage(row, slot, a.dx, a.dy);
        drawAfterImage(row, slot, b.dx, b.dy);
    }
    if (!up) Char_DrawImg(row, c.screenX, c.screenY, c.shownImage, c.direction, CharPose::kStanding, 0);
}

void Char_DrawWindSword(int row) {
    const CharRecord& c = rec(row);
    if (!actPool.contains(c.currentAction) || actPool[c.currentAction].isFree()) return;
    const ActFrameSet& set = ActFrame[actPool[c.currentAction].frameSet];
    // Steps since the spin began, two for each completed turn: frame 2 after one turn gives 3.
    const int turn = c.frameCounter + 2 * std::max(c.repeatCounter, 0) - 1;
    // Runs from the oldest facing to the present one, so the present one ends on top. Facings the
    // spin has not yet reached are skipped, and at step 0 only the present one is drawn.
    for (int i = 3; i >= 0; --i) {
        if (turn < i) continue;
        const int facing = (c.direction - i + Direction::kCount) % Direction::kCount;
        // On a turn's first frame the count is -1: show the set's second frame then.
        const int entry = ((c.frameCounter + i - 1) % 2 + 2) % 2;
        const int frame = set.frames[entry];
        // Three slots a frame suffice, as right borrows left's.
        const int slot = c.firstImage + frame * 3 + facingDrawn(facing);
        const int alpha = i == 3 ? 3 : i == 0 ? 1 : 2;
        Char_DrawImg(row, c.screenX, c.screenY, slot, facing, CharPose::kStanding, alpha);
    }
}

void Char_DrawEffectWindSword(int row) {
    const CharRecord& c = rec(row);
    if (!actPool.contains(c.currentAction) || actPool[c.currentAction].isFree()) return;
    const int effect = actPool[c.currentAction].effectIndex;
    if (effect < 0 || effect >= kActEffRows) return;
    // The second modulo lifts a negative count into range: frame 0 of the first turn gives -1,
    // which becomes the last step.
    const int step =
        ((c.frameCounter + 2 * std::max(c.repeatCounter, 0) - 1) % kActEffFrames + kActEffFrames) %
        kActEffFrames;
    const int image = ActEff_nEffect[effect][step];
    CopyImageEffect(c.screenX, c.screenY, pick(imgEffect_Act, image), 0, kRotateNone, kGrpBlendScreen);
}

void Effect_DrawRand(int x, int y, int pattern, int image, int kind) {
    if (pattern < 0 || pattern >= static_cast<int>(std::size(Effect_Array))) return;
    const bool fire = kind == kFireSparks;
    const SparkRow& row = fire ? Effect_Array[pattern] : Effect_ArrayCold[pattern];
    const MediaHandle spark = fire ? pick(imgEffect_Fire, image) : pick(imgEffect_Cold, image);
    // Blending adds up, so an offset listed twice, such as (-3, 0) in fire row 0, receives the
    // spark twice.
    for (const Offset& at : row)
        CopyImageEffect(x + at.dx * kTileSize, y + at.dy * kTileSize, spark, 0, kRotateNone, kGrpBlendAdd);
}
