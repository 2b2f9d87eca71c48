/*
 * Draws characters from their records: figure, shadow, worn parts, state marks and the small bars
 * above the head. Char_SetImage must have laid out the image slots first, since the other methods
 * count from firstImage, extraImage and extraFrameOffset. Char_ProcessLoc and Char_ProcessImg then
 * turn tile, action frame and direction into screenX, screenY and shownImage, which Char_Draw
 * reads. Char_Draw picks the branch for dead, rising, invisible or ordinary characters and leads
 * through Char_DrawImg to the body, parts and head. Later images cover earlier ones, so the order
 * of the drawing calls is part of the result.
 */
#include "game/character/character_drawing.h"

#include <algorithm>

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_creation.h"
#include "game/character/character_images.h"
#include "game/character/character_links.h"
#include "game/character/character_pool.h"
#include "game/character/character_update.h"
#include "game/character/combat_hits.h"
#include "game/character/effect_drawing.h"
#include "game/character/effects.h"
#include "game/character/party_state.h"
#include "game/combat/special_skills.h"
#include "game/data/ids/actions.h"
#include "game/data/image_packs.h"
#include "game/data/tables/monsters.h"
#include "game/item/item_rules.h"
#include "game/shell/frame.h"
#include "game/ui/avatar_parts.h"
#include "game/ui/drawing_kit.h"
#include "game/world/camera.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "runtime/arena_image.h"
#include "runtime/draw.h"
#include "runtime/screen.h"

namespace {

inline constexpr int kFacingLeft = 1;
inline constexpr int kFacingUp = 2;
inline constexpr int kFacingRight = 3;
// Four directions need only three images, because facing right is the left image mirrored.
inline constexpr int kImagesPerFrame = 3;
// Heroes sit 26 pixels above their tile so that the head fits over the tile row above.
inline constexpr int kHeroRaise = 26;
inline constexpr int kHeroLikeImageType = 5;
inline constexpr int kBossMonster = 203;
inline constexpr int kUnshadowedMonsterType = 1;
// The shadow images follow the frames: 33 is 11 frames of 3 images, and 24, for image types 2 to
// 4, is 8 frames.
inline constexpr int kFullMonsterImages = 33;
inline constexpr int kShortMonsterImages = 24;
// Counted from the first slot of the pack: one lying image and 18 frames of 3 make 55. The thief
// has 21 frames, which gives 64.
inline constexpr int kHeroShadowAt = 55;
inline constexpr int kThiefShadowAt = 64;
// Three shadow images lie between the figure and the head images. The count is 4 because it is
// added to a distance from firstImage, which is one past the start of the pack.
inline constexpr int kHeadAfterShadow = 4;
inline constexpr int kThief = 3;
inline constexpr int kKnight = 0;
// The knight's two-handed pose lies after his one-handed body and head packs.
inline constexpr int kKnightTwoHandedShift = 113;
inline constexpr int kTwoHandedCategory = 2;
inline constexpr int kShadowAlpha = 2;
inline constexpr int kAllyInvisibleAlpha = 3;
inline constexpr int kCharacterObject = 1;
inline constexpr int kFieldState = 2;
inline constexpr int kHitFlashEntry = 2;

// The boss's flame and spark images, and where its two sparks sit for its first four frames.
inline constexpr int kBossFlames = 8;
inline constexpr int kBossSparkEven = 10;
inline constexpr int kBossSparkOdd = 11;
inline constexpr int kBossBackLayer = 18;
// The last foe's own pack: a still figure with its flames and the swell behind it. Worn on any
// other look, the last foe is drawn as the monsters are, since that pack's images are frames.
inline constexpr int kBossImageRow = 49;
// Offsets of the two sparks from the boss's drawing position; drawBoss adds a further 30 across
// and 20 down.
struct SparkPair {
    int x0, y0, x1, y1;
};
constexpr SparkPair effectBossPosInfo[] = {
    {-54, -18, 40, -1}, {-55, -13, 42, -6}, {-56, -10, 39, -3}, {-58, -6, 39, -1}};
constexpr int kBossFireActions[] = {94, 95, 96};

struct GaugeColours {
    int top, body;
};
constexpr GaugeColours kHpColours{0xFF7200, 0xFF0000};
constexpr GaugeColours kMpColours{0x008AFF, 0x00D8FF};
constexpr GaugeColours kLinkColours{0xCD5FCD, 0xB739B7};
inline constexpr int kGaugeEmpty = 0xFFFFFF;
inline constexpr int kFrameColour = 3;
inline constexpr int kFlashFrameColour = 109;
inline constexpr int kSummonBaseMs = 60000;

CharRecord& rec(int row) {
    return charPool[row];
}

bool hasImage(int slot) {
    return slot >= 0 && slot < kCharImageSlots && static_cast<bool>(imgCharacter[slot]);
}

// A slot outside the array gives an empty handle, so callers may pass a computed slot without
// checking it.
MediaHandle image(int slot) {
    return slot >= 0 && slot < kCharImageSlots ? imgCharacter[slot] : MediaHandle{};
}

int drawnFacing(int facing) {
    return facing == kFacingRight ? kFacingLeft : facing;
}

int monsterImageType(const CharRecord& c) {
    const int row = Monster_nImageIndex[c.monsterId];
    return MonImg_GetType(row);
}

// Both the id and the image set must match: the same monster with another look goes the ordinary
// way.
bool drawnAsLastFoe(const CharRecord& c) {
    return c.kind == CharKind::Monster && c.monsterId == kBossMonster &&
           Monster_nImageIndex[c.monsterId] == kBossImageRow;
}

bool drawnLikeHero(const CharRecord& c) {
    // The kind is tested first, so the monster tables are not looked up for a player's record.
    return c.kind != CharKind::Monster || monsterImageType(c) == kHeroLikeImageType;
}

int actionId(int row) {
    return rec(row).currentAction == kNone ? -1 : Action_GetId(rec(row).currentAction);
}

int actionFrame(int row) {
    const CharRecord& c = rec(row);
    // A negative frame is taken as 0; otherwise the slot worked out from it would fall before
    // firstImage.
    return std::max(Char_GetActionFrame(row, c.currentAction, c.frameCounter, 0), 0);
}

void drawShadow(const CharRecord& c, int x, int y, int facing) {
    if (c.extraImage == kNone) return;
    const int slot = c.extraImage + drawnFacing(facing);
    if (!hasImage(slot)) return;
    if (facing == kFacingRight)
        CopyImageEx(x + c.bodySize * kTileSize, y, image(slot), kShadowAlpha, 0, 1, kRotateNone);
    else
        CopyImageEx(x, y, image(slot), kShadowAlpha, 0, 0, kRotateNone);
}

void drawBoss(int row, int x, int y, int slot, int alpha) {
    const CharRecord& c = rec(row);
    // The swell is drawn first so that it lies behind the figure.
    CopyImageEx(x, y, image(c.firstImage + kBossBackLayer), alpha, 0, 0, kRotateNone);
    CopyImageEx(x, y, image(slot), alpha, 0, 0, kRotateNone);
    if (std::ranges::find(kBossFireActions, actionId(row)) == std::end(kBossFireActions)) return;
    const int f = c.frameCounter;
    // Frames 4 to 9 pick images 12 to 17 after firstImage, the last ones before the back layer at
    // 18.
    if (f >= 4 && f <= 9)
        CopyImageEffect(x, y - 31, image(c.firstImage + kBossFlames + f), 0, 0, kGrpBlendAdd);
    // The limit of 3 also keeps f inside the four entries of effectBossPosInfo. Even and odd
    // frames take turns with the two spark images.
    if (f >= 0 && f <= 3) {
        const MediaHandle spark = image(c.firstImage + (f % 2 ? kBossSparkOdd : kBossSparkEven));
        const SparkPair& at = effectBossPosInfo[f];
        CopyImageEffect(x + at.x0 + 30, y + at.y0 + 20, spark, 0, 0, kGrpBlendAdd);
        CopyImageEffect(x + at.x1 + 30, y + at.y1 + 20, spark, 0, 0, kGrpBlendAdd);
    }
}

void drawMonsterBody(int row, int x, int y, int slot, int facing, int alpha) {
    const CharRecord& c = rec(row);
    if (drawnAsLastFoe(c)) {
        drawBoss(row, x, y, slot, alpha);
        return;
    }
    // The frame's slot would lie past the one image, in the next set.
    if (CharImg_HasOneImage(c.monsterId)) slot = c.firstImage;
    if (facing == kFacingRight)
        CopyImageEx(x + c.bodySize * kTileSize, y, image(slot), alpha, 0, 1, kRotateNone);
    else
        CopyImageEx(x, y, image(slot), alpha, 0, 0, kRotateNone);
}

// The knight holding a two-handed weapon uses his second body and head packs.
int twoHandedShift(const CharRecord& c) {
    const int mainHand = c.equipment[Equip::kMainHand];
    // The empty hand is ruled out before the item's category is asked for.
    if (c.heroClass != kKnight || mainHand == kNone) return 0;
    return Item_GetCategory(mainHand) == kTwoHandedCategory ? kKnightTwoHandedShift : 0;
}

void drawLyingHero(const CharRecord& c, int x, int y, int alpha) {
    // The lying image sits just before the first standing frame, in the first slot of the pack.
    const int lying = c.firstImage - 1;
    CopyImageEx(x, y, image(lying), alpha, 0, 0, kRotateNone);
    Parts_Draw(x, y, 0, 0, c.avatarParts, 0);
    Char_DrawImg_Avatar_Head(x, y, lying, c.extraFrameOffset, 0, c.avatarParts[PartSlot::kHead], alpha);
}

void drawInfoGauge(int x, int y, int value, int maximum, GaugeColours colours) {
    // A controller without link time, or a link already over, shows an empty gauge.
    if (maximum < 1 || value < 0) {
        value = 0;
        maximum = 1;
    }
    // A value above the maximum fills the gauge and no more: 120 of 100 is drawn as 100.
    if (value > maximum) value = maximum;
    UI_DrawGauge(x, y, 16, 2, value, maximum, colours.top, kGaugeEmpty, colours.body);
}

// The revival's rise: which y, how large a circle and which figure, by phase.
struct RevivePhase {
    int raise;
    int circleRaise;
    int radius;  // 0 for none
    int figure;  // -1 none, else a CharPose
};
// Seventeen phases: the figure rises 8 pixels while the circle pulses, is absent in phases 11 to
// 13, and stands from phase 14 on. A phase outside the table falls back to the first, lying with
// no circle.
RevivePhase revivePhase(int phase) {
    constexpr RevivePhase kPhases[] = {
        {0, 0, 0, CharPose::kLying},
        {0, 0, 16, CharPose::kLying},
        {0, 0, 20, CharPose::kLying},
        {2, 2, 16, CharPose::kLying},
        {4, 4, 20, CharPose::kLying},
        {6, 6, 16, CharPose::kLying},
        {8, 8, 20, CharPose::kLying},
        {8, 8, 16, CharPose::kLying},
        {8, 8, 20, CharPose::kLying},
        {8, 8, 20, CharPose::kLying},
        {8, 8, 22, CharPose::kLying},
        {8, 8, 22, -1},
        {8, 8, 20, -1},
        {8, 8, 18, -1},
        {0, 8, 16, CharPose::kStanding},
        {0, 0, 0, CharPose::kStanding},
        {0, 0, 0, CharPose::kStanding},
    };
    if (phase < 0 || phase >= static_cast<int>(std::size(kPhases))) return kPhases[0];
    return kPhases[phase];
}

void drawStateMarks(int row) {
    const CharRecord& c = rec(row);
    int ax = 0, ay = 0;
    Char_GetPixel(row, ax, ay, 0, 0, 10, 1, CharAnchor::kAboveHead);
    const int f = g_nCurrentFrame;
    // The marks of the single states are skipped as a whole while Normal is set. The eye further
    // down is outside this test and depends on the Sight attribute alone.
    if (!c.has(CharState::Normal)) {
        if (c.has(CharState::Stunned)) CopyImageEffect(ax, ay, imgEffect_Stun[f % 4], 0, 0, kGrpBlendScreen);
        if (c.has(CharState::Rooted))
            CopyImageEffect(c.screenX, c.screenY, imgEffect_NoMove[0], 0, 0, kGrpBlendScreen);
        if (c.has(CharState::Held)) {
            CopyImage(ax, ay - 5, imgEffect_Skill[0]);
            CopyImage(ax, ay - 5, imgEffect_No);
            CopyImageEffect(ax, ay - 5, imgEffect_Skill[1], 0, 0, kGrpBlendScreen);
        }
        if (c.has(CharState::Withdrawn))
            CopyImageEffect(ax, ay - 5, imgEffect_Chaos[f % 4], 0, 0, kGrpBlendScreen);
        if (c.has(CharState::Asleep))
            for (int j = 0; j <= (f / 2) % 4; ++j) {
                CopyImage(ax, ay - 2 * j, imgEffect_Mez[j]);
                CopyImageEffect(ax, ay - 2 * j, imgEffect_Mez[j + 4], 0, 0, kGrpBlendScreen);
            }
    }
    if (Char_GetAttribute(row, Attr::Sight) == 1) {
        CopyImage(ax, ay, imgEffect_Eye[0]);
        // In a cycle of 14 frames the bright eye shows in frames 4 to 6 and 10 to 13, a short and
        // a longer flash.
        const int blink = f % 14;
        if ((blink >= 4 && blink <= 6) || blink >= 10) {
            CopyImage(ax, ay, imgEffect_No);
            CopyImageEffect(ax, ay, imgEffect_Eye[1], 0, 0, kGrpBlendScreen);
        }
    }
}

}  // namespace

// Needs the current screen origin and tile; the result is out of date as soon as either the view
// or the character moves.
void Char_ProcessLoc(int row) {
    CharRecord& c = rec(row);
    c.screenX = Screen_nBeginX + (c.tileX - Screen_nBeginTileX) * kTileSize;
    c.screenY = Screen_nBeginY + (c.tileY - Screen_nBeginTileY) * kTileSize - kHeroRaise;
}

// Goes through the object grid of the processed tiles instead of the pool, so characters outside
// that window keep their old screen position. The row given as except is left alone.
void CharMan_ProcessLoc(int except) {
    for (int y = Process_nBeginTileY; y <= Process_nEndTileY; ++y)
        for (int x = Process_nBeginTileX; x <= Process_nEndTileX; ++x) {
            const int word = Map_GetObject(x, y);
            // An empty cell is -1 and is ruled out before the word is taken apart into type and
            // id.
            if (word == -1 || Map_GetObjectType(word) != kCharacterObject) continue;
            const int row = Map_GetObjectID(word);
            if (row != except && charPool.contains(row)) Char_ProcessLoc(row);
        }
}

void Char_ProcessImg(int row) {
    CharRecord& c = rec(row);
    // Example: firstImage 201, frame 2 and facing right give 201 + 3 * 2 + 1 = 208.
    c.shownImage = c.firstImage + kImagesPerFrame * actionFrame(row) + drawnFacing(c.direction);
}

void Char_SetImage(int row, int firstSlot) {
    CharRecord& c = rec(row);
    // Starts from no shadow and no head offset, so the early returns below leave a figure that
    // drawShadow passes over.
    c.extraImage = c.spareImage = c.extraFrameOffset = kNone;
    if (c.kind == CharKind::Monster && monsterImageType(c) != kHeroLikeImageType) {
        // An ordinary monster's pack begins with its first frame; a hero's begins with the lying
        // image, which is why firstImage is one higher there.
        c.firstImage = firstSlot;
        if (drawnAsLastFoe(c)) return;
        c.reservedImage = kNone;
        c.spareImage = kNone;
        if (Monster_nType[c.monsterId] == kUnshadowedMonsterType || CharImg_HasOneImage(c.monsterId)) return;
        const int type = monsterImageType(c);
        c.extraImage = firstSlot + (type >= 2 && type <= 4 ? kShortMonsterImages : kFullMonsterImages);
        return;
    }
    c.firstImage = firstSlot + 1;
    c.reservedImage = kNone;
    c.extraImage = firstSlot + (c.heroClass == kThief ? kThiefShadowAt : kHeroShadowAt);
    // Turns a body slot into the matching head slot. For heroes other than the thief it is 55 - 1
    // + 4 = 58, so the lying body in slot 0 of the pack finds its head in slot 58.
    c.extraFrameOffset = c.extraImage - c.firstImage + kHeadAfterShadow;
}

// Draws shadow, body, worn parts and head in that order, each over the one before. Monsters
// without a hero's look end after the body and have no parts.
void Char_DrawImg(int row, int x, int y, int slot, int facing, int pose, int alpha) {
    const CharRecord& c = rec(row);
    drawShadow(c, x, y, facing);
    if (!drawnLikeHero(c)) {
        drawMonsterBody(row, x, y, slot, facing, alpha);
        return;
    }
    if (pose == CharPose::kLying) {
        drawLyingHero(c, x, y, alpha);
        return;
    }
    const int shift = twoHandedShift(c);
    // A worn body part takes the place of the bare body; the head below follows the same rule.
    if (c.avatarParts[PartSlot::kBody] == kNone) Char_DrawImg_Avatar_Body(x, y, slot + shift, facing, alpha);
    // The parts count from the start of the pack: the lying image is 0 and the first standing one
    // is 1. The two-handed shift is left out here, as it applies to the body and head packs only.
    Parts_Draw(x, y, slot - (c.firstImage - 1), facing, c.avatarParts, alpha);
    Char_DrawImg_Avatar_Head(x, y, slot, c.extraFrameOffset + shift, facing, c.avatarParts[PartSlot::kHead],
                             alpha);
}

void Char_DrawPlayerDefault(int row, int x, int y, int pose) {
    Char_DrawImg(row, x, y, rec(row).firstImage, 0, pose, 0);
}

void Char_DrawImg_Avatar_Body(int x, int y, int slot, int facing, int alpha) {
    // Here the width is one tile and not bodySize.
    if (facing == kFacingRight)
        CopyImageEx(x + kTileSize, y, image(slot), alpha, 0, 1, kRotateNone);
    else
        CopyImageEx(x, y, image(slot), alpha, 0, 0, kRotateNone);
}

void Char_DrawImg_Avatar_Head(int x, int y, int slot, int offset, int facing, int headPart, int alpha) {
    if (headPart != kNone) return;
    // Head and body images are placed alike, so the body's method serves with the slot moved on by
    // the offset.
    Char_DrawImg_Avatar_Body(x, y, slot + offset, facing, alpha);
}

void Char_Draw(int row) {
    CharRecord& c = rec(row);
    const int sx = c.screenX, sy = c.screenY;
    const bool dead = c.has(CharState::Dead);
    // A dead hero is only the lying figure with its parts and head: no bar, marks or effects, and
    // no fading.
    if (dead && c.kind != CharKind::Monster) {
        CopyImage(sx, sy, image(c.firstImage - 1));
        Parts_Draw(sx, sy, 0, 0, c.avatarParts, 0);
        Char_DrawImg_Avatar_Head(sx, sy, c.firstImage - 1, c.extraFrameOffset, 0,
                                 c.avatarParts[PartSlot::kHead], 0);
        return;
    }
    if (dead) {
        // The fading body; below, the same body blinks opaque over it on alternate pairs of frames.
        if (c.frameCounter == 0) Char_Action_Dead_Sound(row);
        // Opaque up to frame 8, then one step fainter each frame: frame 10 gives 2, and from frame
        // 12 on it stays at 4.
        const int fade = c.frameCounter <= 8 ? 0 : std::min(c.frameCounter - 8, 4);
        Char_DrawImg(row, sx, sy, c.shownImage, c.direction, CharPose::kLying, fade);
    }
    if (!dead && c.has(CharState::Rising)) {
        Char_DrawRevive(row);
        return;
    }
    int alpha = 0;
    if (c.has(CharState::Invisible)) {
        const int selectedSide =
            charPool.contains(pSelectedCharacter) ? rec(pSelectedCharacter).side : Side::kPlayer;
        // An invisible character of another side than the selected one is left out altogether,
        // marks and effects too. One of the same side is drawn with its own alpha. Without a valid
        // selection the player's side counts.
        if (c.side != selectedSide) return;
        alpha = kAllyInvisibleAlpha;
    }
    // Runs before the body and decides how it looks: whether it is hidden, its alpha and whether
    // it flashes from a hit.
    const BodyLook look = Char_DrawFixedEffects(row, alpha);
    // For a dead monster the second test skips frames 2, 3, 6, 7 and so on, which makes the
    // blinking over the faded body.
    if (!look.hidden && !(dead && (c.frameCounter / 2) % 2 == 1)) {
        if (nGameState == kFieldState && charPool.contains(pSelectedCharacter)) {
            // The target mark and the selection mark are drawn before the figure so that they lie
            // beneath it. They follow two different variables: the target of pSelectedCharacter,
            // and nSelectedCharacter itself.
            if (c.bodySize == 1 && rec(pSelectedCharacter).target == row)
                CopyImageEffect(sx, sy, imgTargeted[0], 0, 0, kGrpBlendScreen);
            if (row == nSelectedCharacter) CopyImageEffect(sx, sy, imgSelected[0], 0, 0, kGrpBlendScreen);
        }
        if (c.kind != CharKind::Monster) Char_DrawEffectDefault(row, EffectLayer::kBehind);
        const int act = actionId(row);
        // These two actions have drawing methods of their own, which replace the ordinary figure.
        if (act == ActionId::Charge)
            Char_DrawBloodRush(row);
        else if (act == ActionId::Spin)
            Char_DrawWindSword(row);
        else
            Char_DrawImg(row, sx, sy, c.shownImage, c.direction, CharPose::kStanding, look.alpha);
        // The entry is cleared once the flash has been drawn; look keeps the answer for the bar
        // below.
        if (look.hitFlash) Effect_Reset(c.effectRow, kHitFlashEntry);
        if (!dead && nGameState == kFieldState) Char_DrawInfoBar(row, 0, look.hitFlash ? 1 : 0);
    }
    // Outside the test above, so effects and marks appear even while the body is hidden or blinked
    // out.
    Char_DrawEffectEntries(row);
    drawStateMarks(row);
}

void Char_DrawInfoBar(int row, int /*kind*/, int flash) {
    const CharRecord& c = rec(row);
    if (c.side != Side::kPlayer) return;
    int px = 0, py = 0;
    Char_GetPixel(row, px, py, 8, 18, 7, 1, CharAnchor::kAboveHead);
    SetColor(flash == 1 ? kFlashFrameColour : kFrameColour);
    UI_DrawCrossRect(px, py, 18, 4);
    // The two frames are 4 high but only 3 apart, so they share a line. Each leaves room for a
    // gauge of 16 by 2.
    UI_DrawCrossRect(px, py + 3, 18, 4);
    drawInfoGauge(px + 1, py + 1, Char_GetAttribute(row, Attr::Hp), Char_GetAttribute(row, Attr::MaxHp),
                  kHpColours);
    if (c.has(CharState::Summoned)) {
        const int summoner = c.summonPartner();
        // The link value is in seconds and the times are in milliseconds: a value of 30 gives
        // 30000 + 60000 = 90000. Without a valid summoner only the base of 60000 remains.
        const int total =
            (charPool.contains(summoner) ? Char_GetAttribute(summoner, Attr::SummonLinkValue) : 0) * 1000 +
            kSummonBaseMs;
        // The time left until the state ends; once it is past the value is negative and the gauge
        // is shown empty.
        drawInfoGauge(px + 1, py + 4, c.stateEnds[static_cast<int>(CharState::Summoned)] - g_nCurrentTime,
                      total, kLinkColours);
    } else if (c.has(CharState::Controlled)) {
        const int controller = c.controlPartner();
        int total =
            (charPool.contains(controller) ? Char_GetAttribute(controller, Attr::ControlLinkValue) : 0) *
            1000;
        // Control over a player lasts half as long and is kept between 1 and 3 seconds: a value of
        // 10 gives 5000, cut to 3000, and a value of 1 gives 500, raised to 1000.
        if (c.kind == CharKind::Player) total = std::clamp(total / 2, 1000, 3000);
        drawInfoGauge(px + 1, py + 4, c.stateEnds[static_cast<int>(CharState::Controlled)] - g_nCurrentTime,
                      total, kLinkColours);
    } else {
        drawInfoGauge(px + 1, py + 4, Char_GetAttribute(row, Attr::Mp), Char_GetAttribute(row, Attr::MaxMp),
                      kMpColours);
    }
    if (row == Save_nMainPlayer) CopyImage(px - 8, py - 1, imgMainCharacter[0]);
}

void Char_DrawRevive(int row) {
    const CharRecord& c = rec(row);
    // Each phase lasts two frames, so the 17 phases cover frames 0 to 33.
    const RevivePhase phase = revivePhase(c.frameCounter / 2);
    int w = 0, h = 0, hx = 0, hy = 0;
    // The size and offset of the lying image serve to centre the circle, also in the phases where
    // no figure or a standing one is drawn.
    Char_GetImgInfo(row, c.firstImage - 1, 0, w, h, hx, hy);
    if (phase.radius > 0) {
        SetColor(0);
        // The circle is filled before the figure is drawn, or it would cover the character.
        FillEllipse(c.screenX - hx + w / 2, c.screenY - phase.circleRaise - hy + h / 2, phase.radius,
                    phase.radius);
    }
    if (phase.figure == CharPose::kLying)
        Char_DrawPlayerDefault(row, c.screenX, c.screenY - phase.raise, CharPose::kLying);
    if (phase.figure == CharPose::kStanding)
        Char_DrawPlayerDefault(row, c.screenX, c.screenY, CharPose::kStanding);
}
