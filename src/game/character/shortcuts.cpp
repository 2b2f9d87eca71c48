/*
 * Fills, searches and draws the shortcut slots of the player rows, and works out service prices
 * and the party's entry tile. A slot is one packed word of kind, id and state; the id is a row of
 * actPool or itemPool, depending on the kind. Writes go through Player_PutSCKey, which marks the
 * slot ready, while removal stores kEmpty. Functions that take a player row check it first and do
 * nothing, or return their empty answer, when it is out of range.
 */
#include "game/character/shortcuts.h"

#include "game/character/actions.h"
#include "game/character/character_pool.h"
#include "game/character/hate.h"
#include "game/character/pools.h"
#include "game/data/ids/items.h"
#include "game/data/registrations.h"
#include "game/data/tables/actions.h"
#include "game/item/inventory.h"
#include "game/item/item_icons.h"
#include "game/item/item_pool.h"
#include "game/item/item_record.h"
#include "game/save/prefs.h"
#include "game/shell/save_slots.h"
#include "game/ui/drawing_kit.h"
#include "runtime/arena_image.h"
#include "runtime/draw.h"
#include "runtime/screen.h"

int S_nKeyCode = 0;

namespace {

constexpr int kSlotBox = 20;
constexpr int kSlotInner = 17;
constexpr int kShadeBlend = 2;
constexpr int kFirstPotion = 293;
constexpr int kLastPotion = 301;

bool isPlayerRow(int row) {
    return row >= 0 && row < kPlayerRows;
}
bool isSlot(int slot) {
    return slot >= 0 && slot < kShortcutSlots;
}
// The state is left out of the comparison, so a slot that is blocked or cooling down is still
// found. An empty word is ruled out first because its all-ones fields would otherwise be read as a
// kind and an id.
bool holds(uint32_t word, int kind, int id) {
    return word != SCKeyWord::kEmpty && static_cast<int>(SCKeyWord::Kind::get(word)) == kind &&
           static_cast<int>(SCKeyWord::Id::get(word)) == id;
}

}  // namespace

void Player_Init(int row) {
    if (!isPlayerRow(row)) return;
    PlayerRecord& p = playerData[row];
    p.shortcuts.fill(SCKeyWord::kEmpty);
    PlayerInfo::FollowerMode::set(p.info, 0);
    PlayerInfo::AssistSwitch::set(p.info, false);
    PlayerInfo::HateLevel::set(p.info, 0);
    PlayerInfo::NamedHero::set(p.info, false);
    PlayerInfo::ClosedSkills::set(p.info, 0);
    Player_InitHate(row);
}

// Only slots 0 to 3 are tried; when they are all taken the call changes nothing.
void Player_AddSCKey(int row, int kind, int id) {
    if (!isPlayerRow(row)) return;
    for (int s = 0; s < kAutoShortcutSlots; ++s) {
        if (playerData[row].shortcuts[s] == SCKeyWord::kEmpty) {
            Player_PutSCKey(row, s, kind, id);
            return;
        }
    }
}

// Replaces the id in every slot that holds it, and the rewritten slots become ready again. A newId
// of -1 leaves them as they are, since Player_PutSCKey refuses it.
void Player_ChangeSCKey(int row, int kind, int oldId, int newId) {
    if (!isPlayerRow(row)) return;
    for (int s = 0; s < kShortcutSlots; ++s)
        if (holds(playerData[row].shortcuts[s], kind, oldId)) Player_PutSCKey(row, s, kind, newId);
}

void Player_RemoveSCKey(int row, int kind, int id) {
    if (!isPlayerRow(row)) return;
    for (uint32_t& word : playerData[row].shortcuts)
        if (holds(word, kind, id)) word = SCKeyWord::kEmpty;
}

int Player_FindSCKey(int row, int kind, int id) {
    if (!isPlayerRow(row)) return kNone;
    for (int s = 0; s < kShortcutSlots; ++s)
        if (holds(playerData[row].shortcuts[s], kind, id)) return s;
    return kNone;
}

int Player_CheckSkill(int row, int slot) {
    // Key 9 asks for slot 5 and no key for -1: neither is a shortcut.
    if (!isPlayerRow(row) || !isSlot(slot)) return 0;
    const uint32_t word = playerData[row].shortcuts[slot];
    if (word == SCKeyWord::kEmpty) return 0;
    return SCKeyWord::Kind::get(word) == SCKeyKind::Action &&
           SCKeyWord::State::get(word) == SCKeyState::kReady;
}

int SCKey_GetIndexFromKey(int key) {
    // With a non-zero layout the key is looked up among the assigned shortcut roles. Otherwise the
    // number keys map straight: key 4 gives slot 0 and key 8 gives slot 4.
    if (tSaveVariable[Pref::KeyLayout] != 0) {
        for (int s = 0; s < kShortcutSlots; ++s)
            if (KeySet_nData[kKeyRoleShortcut0 + s] == key) return s;
        return kNone;
    }
    if (key >= kFirstShortcutKey && key < kFirstShortcutKey + kShortcutSlots) return key - kFirstShortcutKey;
    return kNone;
}

void SCKey_Draw(int x, int y, int row, uint32_t word, int number, int now) {
    SetColor(kColorBlack);
    UI_DrawCrossRect(x - 1, y - 1, kSlotBox, kSlotBox);
    if (word == SCKeyWord::kEmpty) {
        CopyImage(x, y, imgActBlank);
    } else {
        int state = SCKeyWord::State::get(word);
        const int id = SCKeyWord::Id::get(word);
        int readyTime = 0, coolMs = 0;
        if (SCKeyWord::Kind::get(word) == SCKeyKind::Item) {
            DrawFillRectEx(x, y, kSlotInner, kSlotInner, 251, 245, 212, 255);
            Item_Draw(id, x + 1, y + 1, 0);
            const int data = itemPool.contains(id) ? itemPool[id].dataId() : kNone;
            // Items in this id range share one timer, so using one shows the cool-down on every
            // slot that holds such an item, whatever state its word has.
            if (data >= kFirstPotion && data <= kLastPotion) {
                readyTime = Potion_nTime;
                coolMs = Potion_nCoolTime * 1000;
                if (now < Potion_nTime) state = SCKeyState::kCoolingDown;
            }
        } else if (actPool.contains(id) && !actPool[id].isFree()) {
            CopyImage(x, y, imgActIcon[ActData_nIcon[actPool[id].actionId] & 0x7F]);
            readyTime = actPool[id].readyTime;
            coolMs = Action_GetCoolTime(row, id) * 1000;
        }
        if (state != SCKeyState::kReady) {
            SetColor(kColorBlack);
            // A cooling slot gets only the shrinking bar; any other state that is not ready shades
            // the whole icon.
            if (state != SCKeyState::kCoolingDown)
                FillRectEx(x, y, x + kSlotInner, y + kSlotInner, kShadeBlend);
            // The cool-down is 0 once a fixed cool-down lapses; then there is no bar to draw.
            if (now < readyTime && coolMs > 0) {
                // The bar rises from the bottom edge: with 5000 of 10000 ms left it is 9 pixels
                // high. At the full time 18 is cut to the 17 of the icon. The product is taken in
                // 64 bits so that a long wait cannot overflow.
                int bar = static_cast<int>(int64_t{readyTime - now} * 18 / coolMs);
                if (bar > kSlotInner) bar = kSlotInner;
                FillRectEx(x, y + kSlotInner - bar, x + kSlotInner, y + kSlotInner, kShadeBlend);
            }
        }
    }
    // A number without a picture in imgUI_Num leaves the slot unlabelled.
    if (imgUI_Num.contains(number)) CopyImage(x - 1, y - 1, imgUI_Num[number]);
}

void Player_SetHeroSkillInfo(int row, bool named, int closedSkills) {
    if (!isPlayerRow(row)) return;
    PlayerInfo::NamedHero::set(playerData[row].info, named);
    PlayerInfo::ClosedSkills::set(playerData[row].info, closedSkills);
}

// Healing costs 10 a level for each valid member. Reviving counts dead members only: at level 12
// one costs 120 if the party carries the token with that member's row as its value, and 360 if
// not.
int Party_GetPrice(int kind) {
    int price = 0;
    for (const int row : nPlayerList) {
        if (row == kNone) continue;
        const int level = charPool[row].level();
        if (kind == 0 && Char_CheckValid(row)) {
            price += 10 * level;
        } else if (kind == 1 && charPool[row].has(CharState::Dead)) {
            const bool token = Inven_FindItemByVal(ItemId::FallenHeroToken, row) != kNone;
            price += (token ? 10 : 30) * level;
        }
    }
    return price;
}

// Writes the map and entry tile only; the current tile in the same word is kept. In online play
// the word is not touched.
void Party_SetBegin(int map, int x, int y) {
    if (SaveSlot_nFrom == SlotPurpose::Online) return;
    PartyLoc::Map::set(Party_nLoc, map);
    PartyLoc::EntryX::set(Party_nLoc, x);
    PartyLoc::EntryY::set(Party_nLoc, y);
}
