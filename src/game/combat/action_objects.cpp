/*
 * Runs bombs and projectiles from launch to hit in one fixed pool. ActObjMan_Set takes a free slot
 * and ActObjMan_Process advances it: a bomb waits for its fuse and then counts steps, while a
 * projectile homes in on its target and hits on the call after it arrives. Both go through
 * ActObj_Process, which picks the blast, the ice splash or the unit-by-unit hit, and the record is
 * freed by the caller, not by the hit. ActObjMan_Draw works from the state that processing left.
 * The remaining functions keep records right across a pause, the loss of an owner or a replaced
 * action record.
 */
#include "game/combat/action_objects.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/buffs.h"
#include "game/character/character_images.h"
#include "game/character/character_pool.h"
#include "game/character/combat_hits.h"
#include "game/character/effects.h"
#include "game/character/targeting.h"
#include "game/data/ids/actions.h"
#include "game/data/ids/items.h"
#include "game/data/ids/sounds.h"
#include "game/data/image_packs.h"
#include "game/data/tables/actions.h"
#include "game/item/enchanting.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/item/map_items.h"
#include "game/shell/frame.h"
#include "game/shell/sound_cues.h"
#include "game/world/camera.h"
#include "game/world/formula.h"
#include "game/world/map_grid.h"
#include "runtime/arena_image.h"
#include "runtime/random.h"

// Two fields change meaning with the kind. For a bomb x and y are map tiles and state counts steps
// after the fuse; for a flying object they are screen pixels and state is its speed counter, or
// kArrived.
Pool<ActObjRecord, kActObjPoolSize> actobjPool{};

namespace {

constexpr int kFuseMs = 3000;
/// A bomb explodes on its first step after the fuse and is gone at its tenth.
constexpr int kBombExplodeStep = 1;
constexpr int kBombLastStep = 10;
// Stage 8 is the last with anything to show: a corner cell starts 2 + 2 + 1 = 5 stages late and
// ends with frame 3.
constexpr int kBombDrawnSteps = 9;
// Stored in a flying object's state in place of the speed counter. A launch state of -1 would
// therefore count as already landed.
constexpr int kArrived = -1;
/// An object this close to its aim point lands on it.
constexpr int kArrivalZone = 9;
constexpr int kSteadyPixels = 10;
constexpr int kSpeedRise = 2;
/// Splashes and blasts reach two cells around their centre, and strike at most ten characters.
constexpr int kBlastRadius = 2;
constexpr int kBlastVictims = 10;
constexpr int kTileMiddle = 16;
/// An empowered arrow adds this attribute of its archer to its damage.
constexpr Attr kEmpoweredArrowBonus = Attr::CriticalStunChance;
/// The blinking bomb icon: counter, period, and its two icons.
constexpr int kBombIconPeriod = 10;
constexpr int kBombIconLit = 63;
constexpr int kBombIconDark = 145;

/// A stun of the hits here: two seconds, whatever the chance.
constexpr int kStunMask = 11;
constexpr int kStunSeconds = 2;
constexpr int kSureChance = 100;

// A flying object applies only the blow, spell, tick, state, timed-change, attribute and bonus
// kinds at its target.
using enum UnitKind::Id;

// The angle images: a nearly vertical or horizontal flight shows image 0 turned; a slanting one
// shows one of three slant images, turned into its quadrant.
constexpr int kVerticalSlope = 503;
constexpr int kHorizontalSlope = 20;
constexpr int kSteepSlope = 150;
constexpr int kMiddleSlope = 68;
// Must stay above kVerticalSlope, so that a flight with no sideways offset takes the vertical
// case.
constexpr int kNoRunSlope = 99999;

/// Missiles alternate between their two images, one switch shared by all of them.
int missileImage = 0;

CharRecord& rec(int row) {
    return charPool[row];
}

int kindOf(const ActObjRecord& o) {
    return Action_GetId(o.record);
}

bool isBomb(const ActObjRecord& o) {
    // The free test comes first, so the action of an empty slot is not looked up.
    return !o.isFree() && kindOf(o) == ActionId::Bomb;
}

// ActObjMan_Process moves only these kinds. A new projectile needs an entry here and a case in
// drawFlying, or it would hang in its slot unseen.
bool isFlying(int kind) {
    switch (kind) {
    case ActionId::Arrow:
    case ActionId::LightArrow:
    case ActionId::Missile:
    case ActionId::DarkArrow:
    case ActionId::Volley:
    case ActionId::IceArrow:
    case ActionId::FireBall:
    case ActionId::Holy:
    case ActionId::Stone:
    case ActionId::Poison:
    case ActionId::Thorn: return true;
    default: return false;
    }
}

/// Arrows keep one speed; magic speeds up as it flies.
bool steadySpeed(int kind) {
    switch (kind) {
    case ActionId::Arrow:
    case ActionId::LightArrow:
    case ActionId::DarkArrow:
    case ActionId::Volley:
    case ActionId::IceArrow: return true;
    default: return false;
    }
}

/// The kinds that turn their image toward the target.
bool aimsImage(int kind) {
    return steadySpeed(kind) || kind == ActionId::FireBall;
}

bool isEmpoweredArrow(const ActObjRecord& o) {
    const int kind = kindOf(o);
    // Other aimed kinds can carry the raised image index too, but only these two gain damage and a
    // stun from it.
    return (kind == ActionId::Arrow || kind == ActionId::Volley) && o.imageIndex >= kEmpoweredImageBase;
}

// The attribute number comes from the action tables and may name no attribute; it then counts as
// 0.
int attr(int row, int a) {
    return a >= 0 && a < kAttrCount ? Char_GetAttribute(row, static_cast<Attr>(a)) : 0;
}

int sign(int v) {
    return v < 0 ? -1 : 1;
}

void stun(int caster, int target) {
    Char_Action_ChangeState(caster, target, kStunMask, static_cast<int>(CharState::Stunned), kStunSeconds,
                            kSureChance);
}

/// The living characters of another side than `side` on the 5 x 5 cells around a tile, each once,
/// rows from the top and cells from the left.
int gatherBlast(int side, int cx, int cy, int (&victims)[kBlastVictims]) {
    int n = 0;
    for (int y = Map_GetBeginTileY(cy, kBlastRadius); y <= Map_GetEndTileY(cy, kBlastRadius); ++y)
        for (int x = Map_GetBeginTileX(cx, kBlastRadius); x <= Map_GetEndTileX(cx, kBlastRadius); ++x) {
            // Once the list is full, characters further along the scan escape the blast.
            if (n == kBlastVictims) return n;
            const int t = Map_GetObjectIDWithType(x, y, MapObject::kCharacter);
            if (!Char_CheckValid(t) || rec(t).side == side) continue;
            // A body of several cells is met again on its other cells; without this test it would
            // be struck more than once.
            if (std::find(victims, victims + n, t) != victims + n) continue;
            victims[n++] = t;
        }
    return n;
}

// The screen pixel of a tile's top left corner.
int tileScreenX(int x) {
    return Screen_nBeginX + (x - Screen_nBeginTileX) * kTileSize;
}
int tileScreenY(int y) {
    return Screen_nBeginY + (y - Screen_nBeginTileY) * kTileSize;
}

// Flight.

void aimPoint(int target, int& x, int& y) {
    Char_GetPixel(target, x, y, 0, 0, 0, 0, CharAnchor::kCentre);
}

/// One sub-step of `speed` pixels toward the target; false once the object has arrived.
bool moveToward(ActObjRecord& o, int speed) {
    int ax = 0, ay = 0;
    // Read again on each sub-step, so the object follows a target that moves.
    aimPoint(o.target, ax, ay);
    // An object faster than twice the zone could leap over it: such a one arrives within a step.
    const int zone = speed > 2 * kArrivalZone ? speed : kArrivalZone;
    // On arrival the object snaps to the aim point, and the false result stops fly from taking its
    // second sub-step.
    if (Fast_Distance(o.x, o.y, ax, ay) <= zone) {
        o.stepX = ax - o.x;
        o.stepY = ay - o.y;
        o.x = ax;
        o.y = ay;
        o.state = kArrived;
        return false;
    }
    const int64_t dx = ax - o.x;
    const int64_t dy = ay - o.y;
    const int sx = sign(static_cast<int>(dx));
    const int sy = sign(static_cast<int>(dy));
    int64_t mx = 0, my = 0;
    if (dx == 0) {
        my = sy * speed;
    } else if (dy == 0) {
        mx = sx * speed;
    } else {
        const int64_t square = dx * dx + dy * dy;
        // The longer axis leads and gets speed * d * d / square, which is at least half the speed,
        // so progress never stalls. The other axis is then placed on the line through the aim
        // point, which keeps rounding errors from adding up. With offsets 40 and 30 and speed 10,
        // mx = 10 * 1600 / 2500 = 6, slope = 75, and my = -34 * 75 / 100 + 30 = 5.
        if (std::llabs(dy) < std::llabs(dx)) {
            const int64_t slope = dy * 100 / dx;
            mx = sx * speed * dx * dx / square;
            my = (o.x + mx - ax) * slope / 100 + ay - o.y;
        } else {
            const int64_t slope = dx * 100 / dy;
            my = sy * speed * dy * dy / square;
            mx = (o.y + my - ay) * slope / 100 + ax - o.x;
        }
    }
    o.x += static_cast<int>(mx);
    o.y += static_cast<int>(my);
    o.stepX = static_cast<int>(mx);
    o.stepY = static_cast<int>(my);
    o.state += kSpeedRise;
    return true;
}

// Arrows take two sub-steps of 10 pixels. Magic starts with one sub-step of 10 and changes to two
// once state + 4 exceeds 10. From state 0 it makes four single steps, reaching state 8; then v is
// 12 and it makes two steps of 6, then at state 12 two of 8. The speed is set once per call,
// although state rises on both sub-steps.
void fly(ActObjRecord& o) {
    int steps = 2;
    int speed = kSteadyPixels;
    if (!steadySpeed(kindOf(o))) {
        const int v = o.state + 4;
        if (v > kSteadyPixels)
            speed = v / 2;
        else
            steps = 1;
    }
    for (int i = 0; i < steps && moveToward(o, speed); ++i) {
    }
}

void freeRecord(ActObjRecord& o) {
    o = ActObjRecord{};
}

void processBomb(int index) {
    ActObjRecord& o = actobjPool[index];
    // The counter stays at 0 until the fuse has run out. After that each call is one step: the
    // second call strikes and the eleventh frees the slot.
    if (g_nCurrentTime <= o.explodeAt) return;
    const int step = o.state++;
    if (step == kBombExplodeStep) ActObj_Process(index);
    if (step >= kBombLastStep) freeRecord(o);
}

void processFlying(int index) {
    ActObjRecord& o = actobjPool[index];
    // Tested before arrival, so an object whose owner or target is no longer valid vanishes
    // without a hit, even if it had already reached its aim point.
    if (!Char_CheckValid(o.owner) || !Char_CheckValid(o.target)) {
        freeRecord(o);
        return;
    }
    // Arrival was noted by an earlier call, which leaves room to draw the object on its target
    // before the hit removes it.
    if (o.state == kArrived) {
        ActObj_Process(index);
        freeRecord(o);
        return;
    }
    fly(o);
}

// Hits.

struct UnitValues {
    int row, kind, o1, o2, g, h;
};
// The kind and options come from the action's fixed table, while the two values are asked of the
// action record itself. The unit must be below the action's unit count, because the row is a plain
// offset into a table shared by all actions.
UnitValues unitOf(int record, int unit) {
    const int act = Action_GetId(record);
    const int row = ActData_nUnitIndex[act] + unit;
    return {row,
            static_cast<int>(ActUnit_nType[row]),
            static_cast<int>(ActUnit_nOption1[row]),
            static_cast<int>(ActUnit_nOption2[row]),
            Action_GetValue1(record, unit),
            Action_GetValue2(record, unit)};
}

// Relies on the action's first three units being, in order, the flat damage, the attack share and
// the state change. The blast centres on the target's tile, not on the object's pixels.
void iceSplash(const ActObjRecord& o) {
    const int owner = o.owner;
    Char_AddEffect(owner, o.target, EffectType::kIceSplash, 0);
    const UnitValues flat = unitOf(o.record, 0);
    const UnitValues share = unitOf(o.record, 1);
    const UnitValues chill = unitOf(o.record, 2);
    // The share is added on top of the full attack: flat 20, attack 50 and share 30 give 20 + 50 *
    // 130 / 100 = 85. The product is formed in 64 bits so that it cannot overflow.
    const int amount = static_cast<int>(flat.g + int64_t{attr(owner, static_cast<int>(Attr::Attack))} *
                                                     (share.h + 100) / 100);
    int victims[kBlastVictims];
    const int n = gatherBlast(rec(owner).side, rec(o.target).tileX, rec(o.target).tileY, victims);
    for (int i = 0; i < n; ++i)
        if (Char_Action_DD(owner, victims[i], ActionId::IceArrow, amount) > 0)
            Char_Action_ChangeState(owner, victims[i], chill.o1, chill.o2, chill.g, chill.h);
}

// Units apply in table order, and the order matters. A Bonus unit raises only the blows and spells
// after it, and a second one replaces the first. A blow or spell that returns 0 ends the whole
// hit, so later states and ticks are not applied.
void hitWithUnits(const ActObjRecord& o) {
    const int owner = o.owner;
    const int target = o.target;
    const int act = kindOf(o);
    const int count = ActData_nUnitCount[act];
    int bonus = 0;
    for (int unit = 0; unit < count; ++unit) {
        const UnitValues u = unitOf(o.record, unit);
        switch (u.kind) {
        case Physical: {
            int amount = CalculateValue(u.o1, attr(owner, u.o2), u.g) + bonus;
            if (isEmpoweredArrow(o)) amount += Char_GetAttribute(owner, kEmpoweredArrowBonus);
            if (Char_Action_DD(owner, target, act, amount) == 0) return;
            if (isEmpoweredArrow(o)) stun(owner, target);
            break;
        }
        case Magic:
            if (Char_Action_MagicDD(owner, target, act, CalculateValue(u.o1, attr(owner, u.o2), u.g) + bonus,
                                    0) == 0)
                return;
            break;
        case OverTime: Char_Action_DOT(owner, target, u.row, u.g, u.h, 0, 0); break;
        case ChangeState: Char_Action_ChangeState(owner, target, u.o1, u.o2, u.g, u.h); break;
        case Buff: Char_Action_Buf(owner, target, u.row, u.g, u.h, u.o2); break;
        // The owner is passed as the target too: this unit changes the attacker, not the character
        // hit.
        case ChangeAttr: Char_Action_ChangeAttr(owner, owner, u.o1, u.o2, u.g); break;
        case Recalculate:
            if (u.o2 >= 0 && u.o2 < kAttrCount) Char_SetRecalculate(owner, static_cast<Attr>(u.o2));
            break;
        case Bonus: bonus = u.g; break;
        default: break;
        }
    }
}

/// The bomb item lying on a tile is taken off the map and destroyed.
void removeBombItem(int x, int y) {
    for (int entry = 0; entry < kMapItemCount; ++entry) {
        const int word = ItemMap_nInfo[entry];
        if (word == ItemMapEntry::kFree || ItemMapEntry::column(word) != x || ItemMapEntry::row(word) != y)
            continue;
        const int item = ItemMapEntry::item(word);
        if (Item_GetItemData(item) != ItemId::Bomb) continue;
        // Counted while the entry is still on the map, so 1 means the bomb is the only item there.
        // The tile's item mark is cleared only then; otherwise the other items would lose it.
        const bool alone = ItemMap_GetCount(x, y) == 1;
        ItemMap_nInfo[entry] = ItemMapEntry::kFree;
        ItemMan_Dellocate(item);
        if (alone) Map_ResetItem(x, y);
        return;
    }
}

// The centre is the tile where the bomb was laid, wherever its owner stands now. Victims are
// stunned whatever the damage call returns.
void explode(const ActObjRecord& o) {
    const int owner = o.owner;
    const int amount = CalculateValue(CalcOp::PercentOf, Char_GetAttribute(owner, Attr::Attack),
                                      Action_GetValue1(o.record, 0));
    int victims[kBlastVictims];
    const int n = gatherBlast(rec(owner).side, o.x, o.y, victims);
    for (int i = 0; i < n; ++i) {
        Char_Action_DD(owner, victims[i], ActionId::Bomb, amount);
        stun(owner, victims[i]);
    }
    removeBombItem(o.x, o.y);
}

// Drawing.

MediaHandle pick(std::span<const MediaHandle> set, int index) {
    // An index outside the set gives an empty handle instead of reading past its end.
    return index >= 0 && index < static_cast<int>(set.size()) ? set[index] : MediaHandle{};
}

void drawFlying(ActObjRecord& o) {
    // Every set of angle images holds four; the empowered versions reuse them.
    const int angle = o.imageIndex % kEmpoweredImageBase;
    const int x = o.x, y = o.y, r = o.rotation;
    switch (kindOf(o)) {
    case ActionId::Arrow:
    case ActionId::Volley:
        if (o.imageIndex >= kEmpoweredImageBase)
            CopyImageEffect(x, y, pick(imgEffect_light_arrow, angle), 0, r, kGrpBlendScreen);
        CopyImageEffect(x, y, pick(imgEffect_bow_arrow, angle), 0, r, kGrpBlendScreen);
        break;
    case ActionId::LightArrow:
        CopyImageEffect(x, y, pick(imgEffect_light_arrow, angle), 0, r, kGrpBlendScreen);
        break;
    case ActionId::Missile:
        missileImage ^= 1;
        CopyImageEffect(x, y, pick(iimgEffect_Magic_Missile, missileImage), 0, r, kGrpBlendAdd);
        break;
    case ActionId::DarkArrow:
        CopyImageEffect(x, y, pick(imgEffect_dark_arrow, angle), 0, r, kGrpBlendScreen);
        break;
    case ActionId::IceArrow:
        CopyImageEffect(x, y, pick(imgEffect_ice_arrow, angle), 0, r, kGrpBlendScreen);
        break;
    case ActionId::FireBall:
        CopyImageEffect(x, y, pick(imgEffect_Fire_Ball, angle), 0, r, kGrpBlendScreen);
        break;
    case ActionId::Holy: CopyImageEffect(x, y, pick(imgEffect_Holy, 0), 0, r, kGrpBlendScreen); break;
    case ActionId::Stone: CopyImage(x, y, pick(imgEffect_stone, 0)); break;
    case ActionId::Poison: CopyImageEffect(x, y, pick(imgEffect_poison, 0), 0, r, kGrpBlendScreen); break;
    case ActionId::Thorn: CopyImageEffect(x, y, pick(imgEffect_thorn, 0), 0, r, kGrpBlendScreen); break;
    default: break;
    }
}

}  // namespace

void ActObjMan_Init() {
    for (ActObjRecord& o : actobjPool) freeRecord(o);
    missileImage = 0;
}

// Returns the slot used, or kNone when the pool is full, in which case nothing is launched. A bomb
// ignores target and state.
int ActObjMan_Set(int record, int owner, int target, int state) {
    int index = kNone;
    for (int i = 0; i < kActObjPoolSize && index == kNone; ++i)
        if (actobjPool[i].isFree()) index = i;
    if (index == kNone) return kNone;
    ActObjRecord& o = actobjPool[index];
    o = ActObjRecord{};
    o.record = record;
    o.owner = owner;
    const CharRecord& c = rec(owner);
    const int kind = kindOf(o);
    if (kind == ActionId::Bomb) {
        o.explodeAt = g_nCurrentTime + kFuseMs;
        o.x = c.tileX;
        o.y = c.tileY;
        o.state = 0;
        Item_ExplosiveSetAni(0, kBombIconPeriod, kBombIconLit, kBombIconDark);
        DoPlaySound(SoundId::InstallBomb);
        return index;
    }
    o.target = target;
    o.state = state;
    o.startX = o.x = o.stepX = c.screenX + kTileMiddle;
    o.startY = o.y = o.stepY = c.screenY + kTileMiddle;
    if (aimsImage(kind) && charPool.contains(target)) {
        int base = 0;
        // An ice arrow always takes the raised base, without a roll; drawing reduces it to the
        // plain angle again.
        if (kind == ActionId::IceArrow || Rand(0, 100) < Char_GetAttribute(owner, Attr::ActionObjectChance))
            base = kEmpoweredImageBase;
        // The image is turned by the tile offset at launch. Flight does not turn it again, even if
        // the target moves.
        ActObj_SetImg(index, rec(target).tileX - c.tileX, rec(target).tileY - c.tileY, base);
    }
    return index;
}

void ActObj_SetImg(int index, int dx, int dy, int base) {
    ActObjRecord& o = actobjPool[index];
    // Steepness in percent, so 100 is a diagonal. An offset of 3 right and 2 down gives 66, hence
    // a = 1 and b = 3: image 3, unturned. The same slope to the left and down shows image 1 with a
    // quarter turn.
    const int slope = dx == 0 ? kNoRunSlope : std::abs(dy * 100 / dx);
    int rotation = ActObjRotation::kNone;
    int angle = 0;
    if (slope > kVerticalSlope) {
        rotation = dy > 0 ? ActObjRotation::kNone : ActObjRotation::kHalf;
    } else if (slope <= kHorizontalSlope) {
        rotation = dx > 0 ? ActObjRotation::kThreeQuarters : ActObjRotation::kQuarter;
    } else {
        // a shows the slant turned a quarter from b's.
        const int a = slope > kSteepSlope ? 3 : slope >= kMiddleSlope ? 2 : 1;
        // A quarter turn swaps steep and shallow, so images 1 and 3 trade places and 2 stays.
        const int b = 4 - a;
        if (dx < 0 && dy >= 0) {
            rotation = ActObjRotation::kQuarter;
            angle = a;
        } else if (dx < 0) {
            rotation = ActObjRotation::kHalf;
            angle = b;
        } else if (dy < 0) {
            rotation = ActObjRotation::kThreeQuarters;
            angle = a;
        } else {
            rotation = ActObjRotation::kNone;
            angle = b;
        }
    }
    o.rotation = rotation;
    o.imageIndex = base + angle;
}

void ActObjMan_Process() {
    for (int i = 0; i < kActObjPoolSize; ++i) {
        const ActObjRecord& o = actobjPool[i];
        if (o.isFree()) continue;
        const int kind = kindOf(o);
        if (kind == ActionId::Bomb)
            processBomb(i);
        else if (isFlying(kind))
            processFlying(i);
    }
}

// Applies the hit but leaves the record in the pool; whoever calls it must free the record or it
// could strike again.
void ActObj_Process(int index) {
    const ActObjRecord& o = actobjPool[index];
    if (o.isFree()) return;
    const int kind = kindOf(o);
    if (kind == ActionId::Bomb)
        explode(o);
    else if (kind == ActionId::IceArrow)
        iceSplash(o);
    else
        hitWithUnits(o);
}

void ActObjMan_Draw() {
    for (ActObjRecord& o : actobjPool) {
        if (o.isFree()) continue;
        if (!isBomb(o)) {
            // A bomb whose fuse still burns draws nothing here.
            drawFlying(o);
        } else if (g_nCurrentTime > o.explodeAt && o.state < kBombDrawnSteps) {
            Effect_DrawExplosive(o.x, o.y, o.state);
        }
    }
}

void Effect_DrawExplosive(int tileX, int tileY, int stage) {
    // The sound is tied to drawing: it plays at stage 1, ahead of the step that deals the damage.
    if (stage == kBombExplodeStep) DoPlaySound(SoundId::BombEX);
    for (int dy = -kBlastRadius; dy <= kBlastRadius; ++dy)
        for (int dx = -kBlastRadius; dx <= kBlastRadius; ++dx) {
            // The blast spreads from the centre as a diamond; the outer ring follows a stage later.
            const int outer = std::abs(dx) == kBlastRadius || std::abs(dy) == kBlastRadius ? 1 : 0;
            // Each cell runs through frames 0 to 3 after its own delay: the centre during stages 0
            // to 3, a corner during 5 to 8.
            const int frame = stage - (std::abs(dx) + std::abs(dy) + outer);
            if (frame < 0 || frame > 3) continue;
            CopyImageEffect(tileScreenX(tileX + dx), tileScreenY(tileY + dy), pick(imgEffect_Mine, frame), 0,
                            kRotateNone, kGrpBlendScreen);
        }
}

// Objects in flight are dropped without landing their hit.
void ActObjMan_FreeAllButBombs() {
    for (ActObjRecord& o : actobjPool)
        if (!o.isFree() && !isBomb(o)) freeRecord(o);
}

// The fuse end is an absolute time, so it must move by the length of the pause. A bomb with 1000
// ms left still has 1000 ms afterwards.
void ActObjMan_AddPauseTime(int ms) {
    for (ActObjRecord& o : actobjPool)
        if (isBomb(o)) o.explodeAt += ms;
}

// Records know their owner only by row, so call this before the row is given to another character,
// who would otherwise inherit them. A bomb's item is taken off the map too, since no explosion
// will remove it.
void ActObjMan_FreeOwner(int row) {
    for (ActObjRecord& o : actobjPool) {
        if (o.isFree() || o.owner != row) continue;
        if (isBomb(o)) removeBombItem(o.x, o.y);
        freeRecord(o);
    }
}

// Objects look up their kind and values through the record number until they hit, so a replaced
// number must be changed here as well.
void ActObjMan_ReplaceRecord(int oldRecord, int newRecord) {
    for (ActObjRecord& o : actobjPool)
        if (!o.isFree() && o.record == oldRecord) o.record = newRecord;
}

bool ActObjMan_IsBomb(int index) {
    return actobjPool.contains(index) && isBomb(actobjPool[index]);
}
