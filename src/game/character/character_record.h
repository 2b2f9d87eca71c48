#pragma once

#include <cstdint>

#include "runtime/bit_field.h"
#include "runtime/pool.h"

// One fighter of the game: a hero, a hired hero waiting at home, a monster, a summoned creature or
// a hero-like enemy. The row of the record in `charPool` is the character's handle everywhere.

enum class CharKind : int {
    Free = -1,
    Player = 0,
    Monster = 1,
};

/// The six stats and, at index 6, the level.
enum class Stat : int {
    Str = 0,
    Dex = 1,
    Vit = 2,
    Int = 3,
    Men = 4,
    Luck = 5,
    Level = 6,
};
inline constexpr int kStatCount = 6;

/// What combat reads. Each is computed from stats, class, items, passive skills and buffs, and
/// cached on the record until something marks it.
enum class Attr : int {
    Attack = 0,
    Defence = 1,  // its own sources plus ShieldDefence
    CriticalChance = 2,
    Evasion = 3,
    MagicCriticalChance = 4,  // also doubles heals
    MagicResist = 5,
    PhysicalDamageBonus = 6,
    MagicDamageBonus = 7,
    MaxHp = 8,
    MaxMp = 9,
    HpRegen = 10,
    MpRegen = 11,
    BlockChance = 12,
    ShieldDefence = 13,
    Hp = 14,
    Mp = 15,
    HpDrain = 16,
    MpDrain = 17,
    DamageReduction = 18,
    DamageReflect = 19,
    FullEvasionChance = 20,
    ExtraHitChance = 21,
    ParryChance = 22,
    DropBonus = 23,
    HitRate = 24,
    HealBonus = 25,
    HealBuffChance = 26,
    Sight = 27,  // in tiles; 1 means blind
    ExtraReach = 28,
    OffHandChance = 29,
    WalkDelay = 30,
    AttackDelay = 31,
    StunOnHitChance = 32,
    HitBuffChance = 33,
    HitExtraDamage = 34,
    HitRushChance = 35,
    SleepStrikerChance = 36,
    CounterBlowChance = 37,
    StunOnCriticalChance = 38,
    CriticalExtraDamage = 39,
    CriticalDamageBonus = 40,
    VanishOnCriticalChance = 41,
    MagicStrikeChance = 42,
    MagicStrikePower = 43,
    EnchantStunChance = 44,
    SummonLinkValue = 45,
    SummonDamageShare = 46,
    HammerDamageBonus = 47,
    HammerStunChance = 48,
    FixedCoolDown = 49,  // seconds, 0 = the table's
    MarkedDamageBonus = 50,
    ActionObjectChance = 51,
    StrikeBackChance = 52,
    ControlLinkValue = 53,
    CriticalStunSeconds = 54,
    CriticalStunChance = 55,
};
inline constexpr int kAttrCount = 56;

/// Timed states; bit n of the state word is set while the character is in state n.
enum class CharState : int {
    Normal = 0,
    Dead = 1,
    Stunned = 2,  // cannot act or move
    Rooted = 3,   // cannot move
    Held = 4,     // counted by the AI masks
    Withdrawn = 5,
    Asleep = 6,
    Invisible = 7,
    Rising = 8,
    Summoned = 9,
    Controlled = 10,
};
inline constexpr int kStateCount = 11;

/// Equipment slots; 6 and 7 are the hands.
namespace Equip {
inline constexpr int kSlots = 8;
inline constexpr int kMainHand = 6;
inline constexpr int kOffHand = 7;
/// The wear slot of an item that cannot be worn.
inline constexpr int kNotWearable = 8;
}  // namespace Equip

/// Learned-action slots with a fixed meaning.
namespace ActSlot {
inline constexpr int kCount = 16;
inline constexpr int kStand = 0;
inline constexpr int kWalk = 1;
inline constexpr int kDefaultAttack = 2;
}  // namespace ActSlot

inline constexpr int kTargetListSize = 6;
inline constexpr int kPathSteps = 30;
inline constexpr int kBuffSlots = 5;
inline constexpr int kAvatarParts = 4;

/// Side of a character: a controlled character changes side.
namespace Side {
inline constexpr int kMonsters = 0;
inline constexpr int kPlayer = 1;
}  // namespace Side

/// Roles in a summon or control link.
enum class LinkRole : int {
    None = 0,
    Linked = 1,  // the summoned or controlled one
    Master = 2,  // the summoner or controller
};

/// A stat word: the base value, and a signed bonus kept as magnitude and sign.
struct StatWord {
    using Main = BitField<11, 0>;
    using BonusMagnitude = BitField<23, 12>;
    using BonusNegative = BitFlag<31>;

    uint32_t word = 0;

    int main() const { return Main::get(word); }
    void setMain(int value) { Main::set(word, value); }
    int bonus() const {
        const int magnitude = BonusMagnitude::get(word);
        return BonusNegative::get(word) ? -magnitude : magnitude;
    }
    void setBonus(int value) {
        BonusMagnitude::set(word, value < 0 ? -value : value);
        BonusNegative::set(word, value < 0);
    }
    int value() const { return main() + bonus(); }
};

/// One buff slot. The first slot's top bit says whether any buff is active at all.
struct BuffSlot {
    using AnyActive = BitFlag<31>;  // first slot only
    using Active = BitFlag<30>;
    using Value = BitField<27, 18>;
    using Unit = BitField<17, 10>;
};

/// The summon and control links of a character.
struct LinkWord {
    using SummonRole = BitField<31, 24>;
    using SummonPartner = BitField<23, 16>;
    using ControlRole = BitField<15, 8>;
    using ControlPartner = BitField<7, 0>;
};

struct CharRecord {
    /// A player's experience toward the next level; a monster's experience when killed.
    int experience = 0;
    /// Hero class 0-5; for monsters the scratch class of their creation.
    int heroClass = 0;
    CharKind kind = CharKind::Free;
    /// Row of the Monster table; 0 for players.
    int monsterId = 0;
    Pool<StatWord, kStatCount> stats;
    /// The level in its low 12 bits.
    StatWord levelWord;
    Pool<int, kAttrCount> attributes;
    /// 1 while the attribute must be recomputed on its next read.
    Pool<int, kAttrCount> recalculate;
    /// Item pool indices.
    Pool<int, Equip::kSlots> equipment = Pool<int, Equip::kSlots>::filled(kNone);
    Flags<CharState> states;
    /// Game-clock end times of the timed states.
    Pool<int, kStateCount> stateEnds;
    int tileX = kNone;
    int tileY = 0;
    int height = 0;
    int screenX = 0;
    int screenY = 0;
    int target = kNone;
    int nextTarget = kNone;
    int inCombat = 0;
    int targetCount = 0;
    Pool<int, kTargetListSize> targetList = Pool<int, kTargetListSize>::filled(kNone);
    /// 0 down, 1 left, 2 up, 3 right.
    int direction = 0;
    /// Learned-action records (`actPool` indices).
    int currentAction = kNone;
    int nextAction = kNone;
    int pendingAction = kNone;
    int frameCounter = 0;
    int activeFramesDone = 0;
    Pool<int, ActSlot::kCount> actionSlots = Pool<int, ActSlot::kCount>::filled(kNone);
    int shownImage = 0;
    int firstImage = 0;
    int reservedImage = kNone;
    /// Tile columns and rows of the path; step 0's column stays -1.
    Pool<int, kPathSteps> pathX;
    Pool<int, kPathSteps> pathY;
    /// The next path step; 0 means no path.
    int pathIndex = 0;
    int destX = 0;
    int destY = 0;
    /// How far the walker stood from the destination when the current path was planned.
    int pathStartDistance = 0;
    int effectRow = kNone;
    Pool<uint32_t, kBuffSlots> buffs;
    Pool<int, kBuffSlots> buffTimers;
    int lastAttacker = kNone;
    /// `CharMan_nProcess` at the last update, so that a large body is updated once per tick.
    int processStamp = 0;
    int skillPoints = 0;
    int animationPhase = 0;
    /// Hits left of a multi-hit skill; -1 when finished.
    int repeatCounter = kNone;
    uint32_t link = 0;
    int side = Side::kMonsters;
    /// The body covers size x size tiles from (tileX, tileY) to the right and down.
    int bodySize = 1;
    int extraImage = kNone;
    int spareImage = kNone;
    int extraFrameOffset = kNone;
    int reserved = 0;
    Pool<int, kAvatarParts> avatarParts = Pool<int, kAvatarParts>::filled(kNone);

    bool isFree() const { return kind == CharKind::Free; }
    int level() const { return levelWord.main(); }
    bool has(CharState state) const { return states.has(state); }

    LinkRole summonRole() const { return static_cast<LinkRole>(LinkWord::SummonRole::get(link)); }
    void setSummonRole(LinkRole role) { LinkWord::SummonRole::set(link, static_cast<int>(role)); }
    int summonPartner() const { return LinkWord::SummonPartner::get(link); }
    void setSummonPartner(int row) { LinkWord::SummonPartner::set(link, row); }
    LinkRole controlRole() const { return static_cast<LinkRole>(LinkWord::ControlRole::get(link)); }
    void setControlRole(LinkRole role) { LinkWord::ControlRole::set(link, static_cast<int>(role)); }
    int controlPartner() const { return LinkWord::ControlPartner::get(link); }
    void setControlPartner(int row) { LinkWord::ControlPartner::set(link, row); }

    bool anyBuff() const { return BuffSlot::AnyActive::get(buffs[0]); }
};
