#pragma once

#include <cstdint>

#include "game/character/party_state.h"

// The five shortcut slots and the info word of each player row, the keys that pick a slot, and
// the party's prices and location words.

/// Fields of a player row's info word.
struct PlayerInfo {
    using FollowerMode = BitField<31, 29>;
    using AssistSwitch = BitFlag<28>;
    using HateLevel = BitField<27, 25>;
    using NamedHero = BitFlag<24>;
    using ClosedSkills = BitField<23, 12>;
};

/// Readiness written into a shortcut slot (other values are a condition's answer).
namespace SCKeyState {
inline constexpr int kNoMp = 0;
inline constexpr int kReady = 3;
inline constexpr int kBlocked = 4;
inline constexpr int kCoolingDown = 5;
}  // namespace SCKeyState

/// Slots that automatic adding fills; the last is left for items.
inline constexpr int kAutoShortcutSlots = 4;
/// The number keys of shortcut slots 0-4 in the plain layout.
inline constexpr int kFirstShortcutKey = 4;

/// The key being held and whether one is.
extern int S_nKeyCode;

void Player_Init(int row);
void Player_AddSCKey(int row, int kind, int id);
void Player_ChangeSCKey(int row, int kind, int oldId, int newId);
void Player_RemoveSCKey(int row, int kind, int id);
/// The first slot holding it, or -1.
int Player_FindSCKey(int row, int kind, int id);
int Player_CheckSkill(int row, int slot);
/// The shortcut slot a key selects, or -1.
int SCKey_GetIndexFromKey(int key);
void SCKey_Draw(int x, int y, int row, uint32_t word, int number, int now);
/// The hero-skill part of the info word: the named flag and the class skills it may not learn.
void Player_SetHeroSkillInfo(int row, bool named, int closedSkills);

/// What the party's services cost: 0 healing, 1 reviving.
int Party_GetPrice(int kind);
void Party_SetBegin(int map, int x, int y);
