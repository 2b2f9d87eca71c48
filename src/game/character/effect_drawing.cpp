/*
 * Draws the looks a character carries and the flashes of the action in progress, and plays the
 * sounds tied to their frames. Char_DrawEffectEntries unpacks the non-zero words of a character's
 * effect row into an Entry, hands it to drawEntry, then ages it or clears it by the limit from
 * Effect_GetLastAge. Char_DrawFixedEffects reads the same words without ageing them and reports
 * how the body should look. Action flashes take another path: Char_DrawEffectDefault finds the
 * frame from the action record and Char_DrawEffect draws it for one of two layers, behind or in
 * front of the body.
 */
#include "game/character/effect_drawing.h"

#include <algorithm>
#include <span>

#include "game/character/action_effects.h"
#include "game/character/actions.h"
#include "game/character/character_drawing.h"
#include "game/character/character_images.h"
#include "game/character/character_pool.h"
#include "game/character/character_update.h"
#include "game/character/effects.h"
#include "game/character/pools.h"
#include "game/combat/special_skills.h"
#include "game/data/ids/sounds.h"
#include "game/data/image_packs.h"
#include "game/data/registrations.h"
#include "game/shell/sound_cues.h"
#include "game/ui/bitmap_font.h"
#include "game/world/map_grid.h"
#include "runtime/arena_image.h"
#include "runtime/columns.h"
#include "runtime/screen.h"

// Index into kBuffStartActions of the buff being shown: 0, 1 or 2, or kNone before a first match.
// It is a global because the choice is made at age 0 and read again at the later ages.
int BuffEffectType = kNone;

namespace {

// Short name that keeps the tables below readable. It marks a frame with no picture, so it must
// stay distinct from real image indexes.
constexpr int N = kNone;

// Frame sequences of the longer looks, by the entry's age; -1 shows nothing.
constexpr int Ani_SummonArray[] = {0, 1, 2, 3, 4, 5, 5, 5, 6, 7, 8, 9, 10, 11, 12};
// A sequence needs one more element than the age Effect_GetLastAge gives its type. Here 13
// elements cover ages 0 to 12; when a limit grows without its table, at() answers N for the extra
// ages.
constexpr int Ani_healArray[] = {0, 1, 2, 3, 4, 5, 5, 5, 6, 7, 8, 9, 10};
constexpr int Ani_swordGraceArray[] = {0, 1, 2, 3, 4, 5, 5, 6, 7, 8, 9};
constexpr int ActEff_ClosedInfo[] = {0, 1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 2, 1};
constexpr int ActEff_HammerInfo[] = {0, 1, 2, 3, 4, 5, 5, 5, 6, 7, 8, 9, 10, 11};
constexpr int ActEff_PainInfo[] = {3, 2, 1, 0, 0, 0, 0, 0, 1, 2, 3};
// Seven pictures, then three empty ages, which drawEntry skips while the entry lives on to age 9.
constexpr int ActEff_FireBall[] = {0, 1, 2, 3, 4, 5, 6, N, N, N};
/// The thorn boss's look: a blended sequence, then a plain one laid over it.
constexpr int effectThornInfo[2][11] = {{0, 1, 2, 2, 2, 2, 2, 2, N, N, N}, {N, 3, 4, 5, 4, 4, 4, 4, 6, 4, 6}};
/// The buff looks; row 0 is never chosen.
constexpr int ActEff_DebufInfo[6][12] = {
    {0, 1, 2, 3, 4, 7, 7, 7, 4, 1, 2, 3},    {0, 1, 2, 3, 4, 9, 9, 9, 4, 1, 2, 3},
    {0, 1, 2, 5, 6, 10, 10, 10, 6, 1, 2, 5}, {0, 1, 2, 5, 6, 11, 11, 11, 6, 1, 2, 5},
    {0, 1, 2, 3, 4, 7, 7, 7, 4, 1, 2, 3},    {0, 1, 2, 3, 4, 8, 8, 8, 4, 1, 2, 3},
};

// Holds small shifts in Effect_nLoc, but centre() and above() also use it to return whole screen
// positions.
struct Offset {
    int dx, dy;
};
/// Where a cast glows beside the casters' hands, by class and facing (down, left, up); the other
/// classes hold no staff and cast from the body's origin.
constexpr Offset Effect_nLoc[kHeroClasses][3] = {
    {{0, 0}, {0, 0}, {0, 0}}, {{11, 0}, {-1, 1}, {8, 0}}, {{11, 0}, {-1, 1}, {8, 0}},
    {{0, 0}, {0, 0}, {0, 0}}, {{0, 0}, {0, 0}, {0, 0}},   {{0, 0}, {0, 0}, {0, 0}},
};

constexpr int kFacingLeft = Direction::kLeft;
constexpr int kFacingUp = Direction::kUp;
constexpr int kFacingRight = Direction::kRight;
/// The enchant strike's look is shown once, then the record forgets it.
constexpr int kShownOnceEffect = kEnchantStrikeEffect;
// This and the next two are effect numbers, not image indexes; Char_DrawEffect compares them with
// the number it is given to start a sound on that frame.
constexpr int kCastSoundEffect = 0;
constexpr int kFlameSoundEffect = 5;
constexpr int kBowReleaseEffect = 38;
// The cast image used for number 2 when facing right; the other facings take images 2 to 4.
constexpr int kCastSideImage = 5;
// Distance from a strike's image to its overlay. It is a multiple of three, so the overlay keeps
// the same facing order as the strike.
constexpr int kStrikeOverlayOffset = 102;
/// The party buffs whose start shows the war god (48) or a blessing (71, 25).
constexpr int kBuffStartActions[] = {48, 71, 25};
/// Player-side damage numbers are gold, others white.
constexpr int kAllyDigits = 8;
constexpr int kOtherDigits = 2;

/// The class whose cast look is the summoner's authority.
constexpr int kSummonerClass = 1;

CharRecord& rec(int row) {
    return charPool[row];
}

// An index outside the set, including the N that at() returns, gives an empty handle instead of
// reading past the end. Callers therefore pass ages straight in without checking them.
MediaHandle pick(std::span<const MediaHandle> set, int index) {
    return index >= 0 && index < static_cast<int>(set.size()) ? set[index] : MediaHandle{};
}
// Takes the sequence's length from the array type, so adding or removing frames needs no change
// here.
template <size_t n>
int at(const int (&sequence)[n], int age) {
    return age >= 0 && age < static_cast<int>(n) ? sequence[age] : N;
}

void blend(int x, int y, MediaHandle image, int mode) {
    CopyImageEffect(x, y, image, 0, kRotateNone, mode);
}
void screen(int x, int y, MediaHandle image) {
    blend(x, y, image, kGrpBlendScreen);
}
void add(int x, int y, MediaHandle image) {
    blend(x, y, image, kGrpBlendAdd);
}

// An effect word unpacked for one drawing, with the character's screen position. It is a copy:
// changing it does not alter the word in the pool.
struct Entry {
    int row;
    int sx, sy;
    int type, age, value;
};

Offset centre(int row) {
    Offset p{};
    Char_GetPixel(row, p.dx, p.dy, 0, 0, 0, 1, CharAnchor::kCentre);
    return p;
}
Offset above(int row, int gap) {
    Offset p{};
    Char_GetPixel(row, p.dx, p.dy, 0, 0, gap, 1, CharAnchor::kAboveHead);
    return p;
}

// Ages 7 and 8 give 3, ages 9 and 10 give 2, age 11 gives 1 and later ages give 0. The fade-in of
// Char_DrawFixedEffects also counts from 3 down to 0.
int bodyAlphaWhileAppearing(int age) {
    if (age <= 8) return 3;
    if (age <= 10) return 2;
    return age == 11 ? 1 : 0;
}

void drawSpecial(const Entry& e) {
    if (e.value == AppearingLook::kLevelUp) {
        screen(e.sx, e.sy, pick(imgEffect_LV, e.age));
    } else if (e.value == AppearingLook::kAppearing) {
        screen(e.sx, e.sy, pick(imgEffect_Summon, at(Ani_SummonArray, e.age)));
        // From age 7 the body is drawn here, over the summon picture. Char_DrawFixedEffects marks
        // the body hidden for this look, so the two must change together or the body would show
        // twice or not at all.
        if (e.age >= 7) {
            const CharRecord& c = rec(e.row);
            Char_DrawImg(e.row, e.sx, e.sy, c.shownImage, c.direction, CharPose::kStanding,
                         bodyAlphaWhileAppearing(e.age));
        }
    }
}

// The number is the entry's value. Raise is subtracted from y, so a larger one puts the number
// higher on the screen.
void drawNumber(const Entry& e, int raise, int digits, int alpha, int height) {
    int x = 0, y = 0;
    Char_GetPixel(e.row, x, y, height, 0, 10, 1, CharAnchor::kAboveHeadAtTile);
    Letters_DrawNumber_Alpha(x, y - raise, e.value, digits, kAlignCenter, alpha);
}

// The number stays put through age 3, then its raise is 5 * age - 10: 10 at age 4, 20 at age 6, 40
// at age 10. Its digit set changes at ages 6 and 7, and alpha runs from 1 at age 7 to 4 at age 10.
void drawCriticalDamage(const Entry& e) {
    const int g = e.age;
    const int digits = g <= 5 ? 0 : g == 6 ? 1 : 2;
    // Critical numbers leap up once their spark is over.
    const int raise = g >= 4 ? 5 * g - 10 : 0;
    drawNumber(e, raise, digits, g <= 6 ? 0 : g - 6, 15);
    const CharRecord& c = rec(e.row);
    // Testing for one exact age keeps the cry from repeating on each drawing of the same entry.
    if (g == 1 && c.kind == CharKind::Player)
        DoPlaySound(c.heroClass >= 1 && c.heroClass <= 3 ? SoundId::AssaultFemale1 : SoundId::AssaultMale1);
    // The spark is a plain picture with a screened one two places further on: images 0 and 2 up to
    // age 2, then 1 and 3. It climbs 3 pixels per age, 15 by age 5.
    if (g <= 5) {
        const Offset p = centre(e.row);
        const int k = g <= 2 ? 0 : 1;
        CopyImage(p.dx, p.dy - 3 * g, pick(imgEffect_Critical, k));
        screen(p.dx, p.dy - 3 * g, pick(imgEffect_Critical, k + 2));
    }
}

void drawMissOrBlock(const Entry& e) {
    const Offset p = centre(e.row);
    // Only the low byte tells the kind: 0 is a miss, 1 and 2 share the block pictures, and other
    // kinds get an empty set, from which pick() returns empty handles.
    const int kind = e.value & 0xFF;
    const std::span<const MediaHandle> set = kind == 1 || kind == 2
                                                 ? std::span<const MediaHandle>(imgEffect_Block)
                                             : kind == 0 ? std::span<const MediaHandle>(imgEffect_Miss)
                                                         : std::span<const MediaHandle>();
    CopyImage(p.dx, p.dy - 3 * e.age, pick(set, 0));
    screen(p.dx, p.dy - 3 * e.age, pick(set, 1));
}

/// The first party member casting a party buff decides the buff-start look.
void chooseBuffStartLook() {
    // List order settles ties when several members cast at once. If nobody matches, BuffEffectType
    // keeps its former value.
    for (const int member : nPlayerList) {
        if (member == kNone || rec(member).isFree()) continue;
        const int act = Action_GetId(rec(member).currentAction);
        const auto found = std::ranges::find(kBuffStartActions, act);
        if (found != std::end(kBuffStartActions)) {
            BuffEffectType = static_cast<int>(found - std::begin(kBuffStartActions));
            return;
        }
    }
}

void drawBuffStart(const Entry& e) {
    const int k = e.type - EffectType::kBuffStart;
    int lookRow = k;
    if (k == 0) {
        // The choice is made once, at age 0, because the caster may have moved on to another
        // action before this look ends at age 11.
        if (e.age == 0) chooseBuffStartLook();
        if (BuffEffectType == 0) {
            screen(e.sx, e.sy, pick(imgEffect_GodFury, e.age));
            return;
        }
        if (BuffEffectType != 1 && BuffEffectType != 2) return;
        // Choices 1 and 2 become rows 4 and 5. Other buff types use their distance from kBuffStart
        // as the row, so the order of those types must follow the order of the table.
        lookRow = 3 + BuffEffectType;
    }
    const int image = ActEff_DebufInfo[lookRow][std::clamp(e.age, 0, 11)];
    const Offset p = above(e.row, 5);
    // The middle ages lay a plain picture, five places further on, under the added one. In row 1
    // at age 5 the image is 9, so 14 is drawn first and 9 is added over it.
    if (e.age >= 5 && e.age <= 7) CopyImage(p.dx, p.dy, pick(imgEffect_Buff, image + 5));
    add(p.dx, p.dy, pick(imgEffect_Buff, image));
}

void drawOverTime(const Entry& e) {
    Offset p = above(e.row, 10);
    const int g = e.age;
    // The look sinks by 1 and 2 pixels at ages 1 and 2, then stays 7 pixels down, while its three
    // pictures repeat.
    p.dy += g == 1 ? 1 : g == 2 ? 2 : g >= 3 ? 7 : 0;
    const MediaHandle image = pick(imgEffect_Dot, g % 3);
    CopyImage(p.dx, p.dy, image);
    screen(p.dx, p.dy, image);
}

void drawAfterImageLook(const Entry& e) {
    const CharRecord& c = rec(e.row);
    // The low two bits of the value hold the facing. The copy is drawn 7 pixels from the character
    // towards that side, and the default case is right.
    const int facing = e.value & 3;
    int x = e.sx, y = e.sy;
    switch (facing) {
    case Direction::kDown: y += 7; break;
    case Direction::kLeft: x -= 7; break;
    case Direction::kUp: y -= 7; break;
    default: x += 7; break;
    }
    // A negative frame is raised to 0, since it would otherwise pick an image before the
    // character's first one.
    const int frame =
        std::max(Char_GetActionFrame(e.row, c.actionSlots[ActSlot::kDefaultAttack], e.age, 0), 0);
    // There are three images per frame, and facing right borrows the left one. The true facing
    // still goes to Char_DrawImg. Frame 2 facing right gives firstImage + 6 + kFacingLeft.
    const int slot = c.firstImage + 3 * frame + (facing == kFacingRight ? kFacingLeft : facing);
    Char_DrawImg(e.row, x, y, slot, facing, CharPose::kStanding, 1);
}

void drawThornBoss(const Entry& e) {
    int x = 0, y = 0;
    Char_GetPixel(e.row, x, y, 2, 0, 0, 1, CharAnchor::kBelowFeet);
    // Both layers are looked up by the same age. Age 0 shows just the blended one, ages 1 to 7
    // show both, and from age 8 the plain one remains alone.
    const int blended = at(effectThornInfo[0], e.age);
    const int plain = at(effectThornInfo[1], e.age);
    if (blended != N) add(x, y, pick(imgEffectThornBoss, blended));
    if (plain != N) CopyImage(x, y, pick(imgEffectThornBoss, plain));
}

void drawEntry(const Entry& e) {
    const int g = e.age;
    const int sx = e.sx, sy = e.sy;
    switch (e.type) {
    case EffectType::kAppearing: drawSpecial(e); break;
    case EffectType::kHit: add(centre(e.row).dx, centre(e.row).dy, pick(imgEffect_Hit, g)); break;
    case EffectType::kCriticalHit:
        add(centre(e.row).dx, centre(e.row).dy, pick(imgEffect_Hit_Critical, g));
        break;
    case EffectType::kMissOrBlock: drawMissOrBlock(e); break;
    case EffectType::kDamage:
        // The number is opaque-level 0 up to age 4, then its alpha grows by one per age to 4 at
        // age 8, the last age for this type.
        drawNumber(e, DEF_GetDmgLoc(g), rec(e.row).side == Side::kPlayer ? kAllyDigits : kOtherDigits,
                   g <= 4 ? 0 : g - 4, 10);
        break;
    case EffectType::kHeroDamage: drawCriticalDamage(e); break;
    case EffectType::kFireBall:
        if (at(ActEff_FireBall, g) != N) add(sx, sy, pick(imgEffect_Fire, at(ActEff_FireBall, g)));
        break;
    case EffectType::kCold: add(sx, sy, pick(imgEffect_Cold, g)); break;
    case EffectType::kShot:
    case EffectType::kShotSecond: {
        const Offset p = centre(e.row);
        // The image is the distance from kShot, so kShotSecond must directly follow it.
        CopyImageEx(p.dx, p.dy, pick(imgEffect_Shot, e.type - EffectType::kShot), g == 2 ? 2 : 0, 0, 0,
                    kRotateNone);
        break;
    }
    case EffectType::kHammer: {
        const Offset p = above(e.row, 10);
        screen(p.dx, p.dy, pick(imgEffect_Hammer, at(ActEff_HammerInfo, g)));
        break;
    }
    case EffectType::kHoly:
        // Each picture lasts two ages: ages 0 and 1 show image 1, ages 8 and 9 show image 5.
        screen(centre(e.row).dx, centre(e.row).dy, pick(imgEffect_Holy, g / 2 + 1));
        break;
    case EffectType::kIce: add(centre(e.row).dx, centre(e.row).dy, pick(imgEffect_Ice, g)); break;
    case EffectType::kHeal: screen(sx, sy, pick(imgEffect_Heal, at(Ani_healArray, g))); break;
    case EffectType::kCast:
        if (rec(e.row).heroClass == kSummonerClass) {
            // The summoner's look joins two sets: summon images 0 to 7, then authority images from
            // 1 at age 8 to 11 at age 18. This is why Effect_GetLastAge needs the class as well as
            // the type.
            screen(sx, sy, g <= 7 ? pick(imgEffect_Summon, g) : pick(imgEffect_Authority, g - 7));
        } else {
            const Offset p = above(e.row, 5);
            add(p.dx, p.dy, pick(imgEffect_Debuf, g));
        }
        break;
    case EffectType::kBuff: add(sx, sy, pick(imgEffect_Buf, g)); break;
    case EffectType::kSwordGrace:
        screen(sx, sy, pick(imgEffect_SwordGrace, at(Ani_swordGraceArray, g)));
        break;
    case EffectType::kSmokePuff: CopyImage(sx, sy, pick(imgEffect_Bomb, g % 6)); break;
    case EffectType::kTaunt: {
        const Offset p = above(e.row, 10);
        CopyImage(p.dx, p.dy - 5, pick(imgEffect_Taunt, 0));
        // The second picture blinks over the first, three ages on and three off: shown at ages 0
        // to 2, gone at 3 to 5, back at 6.
        if ((g / 3) % 2 == 0) CopyImage(p.dx, p.dy - 5, pick(imgEffect_Taunt, 1));
        break;
    }
    case EffectType::kFollowCall:
    case EffectType::kQuestMark:
    case EffectType::kNpcMark: {
        const Offset p = above(e.row, 20);
        const MediaHandle image = e.type == EffectType::kFollowCall  ? pick(imgEffect_E, 0)
                                  : e.type == EffectType::kQuestMark ? pick(imgEffect_Q, 0)
                                                                     : pick(imgNPCState, 3);
        CopyImage(p.dx, p.dy, image);
        break;
    }
    case EffectType::kOverTime: drawOverTime(e); break;
    case EffectType::kAfterImage: drawAfterImageLook(e); break;
    case EffectType::kFireSparks:
    case EffectType::kColdSparks:
        // Five sparks start one age apart and live for ages 0 to 4. At age 6, sparks 2, 3 and 4
        // are drawn at their own ages 4, 3 and 2; at age 8 the last spark ends.
        for (int i = std::max(0, g - 4); i <= std::min(g, 4); ++i) Effect_DrawRand(sx, sy, i, g - i, e.type);
        break;
    case EffectType::kPain: {
        const Offset p = above(e.row, 12);
        screen(p.dx, p.dy, pick(imgEffect_Pain, at(ActEff_PainInfo, g)));
        break;
    }
    case EffectType::kMana: add(sx, sy, pick(imgEffect_Mana, g)); break;
    case EffectType::kThornBoss: drawThornBoss(e); break;
    default:
        if (e.type >= EffectType::kBuffStart && e.type <= EffectType::kBuffStartLast) drawBuffStart(e);
        break;
    }
}

}  // namespace

// The limit is inclusive: an entry is still drawn at this age and cleared straight after, so a
// limit of 4 means five drawings. A limit of 0 gives a single drawing, which is what unlisted
// types and unlisted appearing looks get.
int Effect_GetLastAge(int type, int value, int heroClass) {
    switch (type) {
    case EffectType::kAppearing:
        switch (value) {
        case AppearingLook::kLevelUp: return 12;
        case AppearingLook::kAppearing: return 14;
        case AppearingLook::kFadeOut:
        case AppearingLook::kFadeIn: return 10;
        case AppearingLook::kClosing: return 12;
        default: return 0;
        }
    case EffectType::kHit:
    case EffectType::kCriticalHit:
    case EffectType::kIce: return 4;
    case EffectType::kMissOrBlock:
    case EffectType::kBuff:
    case EffectType::kSmokePuff:
    case EffectType::kOverTime: return 5;
    case EffectType::kDamage:
    case EffectType::kFireSparks:
    case EffectType::kColdSparks: return 8;
    case EffectType::kHeroDamage:
    case EffectType::kSwordGrace:
    case EffectType::kPain:
    case EffectType::kMana:
    case EffectType::kThornBoss: return 10;
    case EffectType::kFireBall:
    case EffectType::kCold:
    case EffectType::kHoly: return 9;
    case EffectType::kShot:
    case EffectType::kShotSecond: return 2;
    case EffectType::kHammer: return 13;
    case EffectType::kHeal: return 12;
    case EffectType::kCast: return heroClass == kSummonerClass ? 18 : 8;
    case EffectType::kTaunt: return 20;
    case EffectType::kFollowCall:
    case EffectType::kQuestMark:
    // These marks carry their own duration: the value is the last age, not something to draw.
    case EffectType::kNpcMark: return value;
    case EffectType::kAfterImage: return 3;
    default: return type >= EffectType::kBuffStart && type <= EffectType::kBuffStartLast ? 11 : 0;
    }
}

// Works out the body's look before it is drawn, and draws the closing look itself. Without an
// effect row the caller's alpha comes back unchanged.
BodyLook Char_DrawFixedEffects(int row, int alpha) {
    BodyLook look{.alpha = alpha};
    const CharRecord& c = rec(row);
    if (!effectPool.contains(c.effectRow)) return look;
    const EffectRow& r = effectPool[c.effectRow];
    const uint32_t special = r.entry(EffectType::kAppearing);
    if (special != 0) {
        const int g = EffectEntry::Age::get(special);
        switch (EffectEntry::Value::get(special)) {
        case AppearingLook::kAppearing: look.hidden = true; break;
        // Fading moves one step per two ages. Fade-out gives 0 at ages 0 and 1 and reaches 3 at
        // age 6; fade-in runs the other way, from 3 to 0. Both replace the alpha passed in.
        case AppearingLook::kFadeOut: look.alpha = std::min(g / 2, 3); break;
        case AppearingLook::kFadeIn: look.alpha = std::max(3 - g / 2, 0); break;
        case AppearingLook::kClosing:
            // Image 0 is screened an extra time on these ages, which makes the look flicker while
            // its sequence holds on image 5.
            if (g == 5 || g == 7 || g == 9) screen(c.screenX, c.screenY, pick(imgEffect_Closed, 0));
            screen(c.screenX, c.screenY, pick(imgEffect_Closed, at(ActEff_ClosedInfo, g)));
            break;
        default: break;
        }
    }
    look.hitFlash = r.entry(EffectType::kHitFlash) != 0;
    return look;
}

// Drawing is also what ages the entries, so it must run once per character per frame; a second
// call would make the looks run faster.
void Char_DrawEffectEntries(int row) {
    CharRecord& c = rec(row);
    if (!effectPool.contains(c.effectRow)) return;
    // A copy of the row number is kept because the character's own field is cleared at the end.
    const int effectRow = c.effectRow;
    // Word 0 is left out of the walk, so an entry stored there would be neither drawn nor aged.
    for (int index = 1; index < kEffectWords; ++index) {
        const uint32_t word = effectPool[effectRow].entry(index);
        if (word == 0) continue;
        const Entry e{row,
                      c.screenX,
                      c.screenY,
                      static_cast<int>(EffectEntry::Type::get(word)),
                      static_cast<int>(EffectEntry::Age::get(word)),
                      static_cast<int>(EffectEntry::Value::get(word))};
        drawEntry(e);
        if (e.age < Effect_GetLastAge(e.type, e.value, c.heroClass))
            Effect_AddFrame(effectRow, index);
        else
            Effect_Reset(effectRow, index);
    }
    // An emptied row goes back to the pool, and the character must forget its number at the same
    // time, or it could later draw from a row given to someone else.
    if (effectPool[effectRow].count == 0) {
        Effect_Dellocate(effectRow);
        c.effectRow = kNone;
    }
}

// Meant to be called for both layers. The facing decides which of the two calls draws: behind when
// facing up, in front otherwise.
void Char_DrawEffectDefault(int row, int layer) {
    const CharRecord& c = rec(row);
    const int record = c.currentAction;
    if (!actPool.contains(record) || actPool[record].isFree()) return;
    ActRecord& a = actPool[record];
    if (a.actionId == ActionId::Spin) {
        // The spin's whirl sits where the other action effects do: behind a hero facing up.
        if ((layer == EffectLayer::kBehind) == (c.direction == kFacingUp)) Char_DrawEffectWindSword(row);
        return;
    }
    if (a.actionId == ActionId::Stand || a.actionId == ActionId::Walk) return;
    const int e = a.effectIndex;
    if (e < 0 || e >= kActEffRows) return;
    const int count = c.frameCounter;
    // Longer frame sets than the effect row draw nothing past its tenth frame.
    if (count < 1 || count > ActFrame[a.frameSet].frameCount || count > kActEffFrames) return;
    const int n = ActEff_nEffect[e][count - 1];
    // This test must come before the sign is read: N is itself negative and would otherwise be
    // taken for a mirrored effect.
    if (n == N) {
        if (e == kShownOnceEffect) a.effectIndex = kNone;
        return;
    }
    // A negative entry means the mirrored form of the same number: -4 draws number 4 with the
    // mirror flag set. Number 0 therefore has no mirrored form.
    Char_DrawEffect(c.screenX, c.screenY, n < 0 ? -n : n, ActEff_nEffectType[e], c.direction, layer,
                    n < 0 ? 1 : 0, c.heroClass);
}

void Char_DrawEffect(int x, int y, int number, int type, int facing, int layer, int mirrored, int heroClass) {
    if (number == N) return;
    // Exactly one layer passes for a given facing. The test stands before the sounds, so calling
    // once per layer does not play them twice.
    if ((layer == EffectLayer::kInFront) == (facing == kFacingUp)) return;
    if (type == ActEffKind::kCast) {
        if (number == kCastSoundEffect) DoPlaySound(SoundId::MagicCasting);
        if (number == kFlameSoundEffect) DoPlaySound(SoundId::MagicCastingFlame);
    } else if (type == ActEffKind::kShot) {
        if (number == kBowReleaseEffect) DoPlaySound(SoundId::ArrowAttack);
        // Shots have no picture here; their look comes from the effect entries.
        return;
    }
    // A class outside the table falls back to row 0, whose offsets are zero.
    const int cls = heroClass >= 0 && heroClass < kHeroClasses ? heroClass : 0;
    int dx = 0, dy = 0, mirror = 0;
    MediaHandle image;
    // There are no right-facing action pictures: the left one is flipped and moved one tile over.
    // For a cast the hand's x offset changes sign too, so class 1's -1 becomes a tile plus 1.
    if (facing == kFacingRight) {
        dx = kTileSize;
        mirror = 1;
        if (type == ActEffKind::kCast) {
            dx = kTileSize - Effect_nLoc[cls][kFacingLeft].dx;
            dy = Effect_nLoc[cls][kFacingLeft].dy;
            image = pick(imgEffect_Cast, number == 2 ? kCastSideImage : number);
        } else {
            if (mirrored) {
                dx = 29;
                dy = -1;
            }
            image = pick(imgEffect_Act, 3 * number + kFacingLeft);
        }
    } else if (type == ActEffKind::kCast) {
        dx = Effect_nLoc[cls][facing].dx;
        dy = Effect_nLoc[cls][facing].dy;
        image = pick(imgEffect_Cast, number == 2 ? 2 + facing : number);
    } else {
        // Facing down or up, the mirrored form is a real flip with a one-tile shift. Facing left
        // it is just a nudge of the unflipped picture, since a flip would make it point right.
        if (mirrored && facing != kFacingLeft) {
            dx = kTileSize;
            mirror = 1;
        } else if (mirrored) {
            dx = -3;
            dy = -1;
        }
        image = pick(imgEffect_Act, 3 * number + facing);
    }
    // Strikes 0 to 3 are added; other strikes and the casts are screened.
    const int mode =
        type == ActEffKind::kStrike && number >= 0 && number <= 3 ? kGrpBlendAdd : kGrpBlendScreen;
    CopyImageEffect(x + dx, y + dy, image, mirror, kRotateNone, mode);
    if (type == ActEffKind::kStrike && (number == 4 || number == 5)) {
        const int drawn = facing == kFacingRight ? kFacingLeft : facing;
        // The overlay shares the position and flip of the strike below it, so it must come after
        // the offsets are settled. Strike 4 facing left takes image 12 + kFacingLeft + 102.
        CopyImageEx(x + dx, y + dy, pick(imgEffect_Act, 3 * number + drawn + kStrikeOverlayOffset), 1, 0,
                    mirror, kRotateNone);
    }
}

// Forgets the last buff choice, so a later buff start with no matching caster does not show an old
// look.
void EffectDrawing_Reset() {
    BuffEffectType = kNone;
}
