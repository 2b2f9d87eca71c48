/*
 * Defines the party-wide words, the selection and the player rows, and writes shortcut words and
 * the starting values.
 */
#include "game/character/party_state.h"

uint32_t Party_nLoc = 0;
// The top byte holds 255, the same value PartyState_Reset writes to WorldMapPlace.
uint32_t Party_nInfo = 0xFF000000u;
Pool<uint32_t, 2> Party_nRecipeBook{};
int nSelectedCharacter = -1;
int nSelectedCharIndex = -1;
Pool<PlayerRecord, 6> playerData{};

void Party_SetCurrentLoc(int x, int y) {
    PartyLoc::CurrentX::set(Party_nLoc, x);
    PartyLoc::CurrentY::set(Party_nLoc, y);
}

void Player_PutSCKey(int row, int slot, int kind, int id) {
    if (id == -1 || !playerData.contains(row) || slot < 0 || slot >= kShortcutSlots) return;
    // The state written is 3, so a filled slot can never equal the all-ones kEmpty.
    uint32_t word = 0;
    SCKeyWord::Kind::set(word, kind);
    SCKeyWord::Id::set(word, id);
    SCKeyWord::State::set(word, kShortcutReady);
    playerData[row].shortcuts[slot] = word;
}

void PartyState_Reset() {
    Party_nLoc = 0;
    Party_nInfo = 0;
    PartyInfo::WorldMapPlace::set(Party_nInfo, 255);
    Party_nRecipeBook.fill(0);
    nSelectedCharacter = -1;
    nSelectedCharIndex = -1;
    playerData.fill(PlayerRecord{});
}
