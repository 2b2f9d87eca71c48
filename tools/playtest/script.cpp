/*
 * Turns the text of a play script into a list of checked commands and gives scripts named views of
 * the live game state. parseScript reads the source line by line, takes the first word as the
 * command and checks the arguments with the small readers parseInt, parseKey, readInts and
 * restOfLine. One table, kVariables, stands behind both readVariable and variableNames, so a row
 * added there is known to parsing and listing at once. Parsing checks a variable's name by reading
 * it, so the game state must be readable before a script is parsed.
 */
#include "playtest/script.h"

#include <charconv>
#include <sstream>

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_pool.h"
#include "game/character/party.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/data/ids/items.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_pool.h"
#include "game/overlay/equip_drag.h"
#include "game/overlay/overlay.h"
#include "game/overlay/popups.h"
#include "game/save/device_settings.h"
#include "game/shell/frame.h"
#include "game/story/events.h"
#include "game/ui/info_popup.h"
#include "game/ui/list_widget.h"
#include "game/ui/message_box.h"
#include "game/ui/popup_menu.h"
#include "game/world/game_state.h"
#include "game/world/quest_state.h"

namespace playtest {
namespace {

// The getter is a plain function pointer, so a row takes a free function or a lambda without
// captures, and reads the state anew at each call.
struct Variable {
    const char* name;
    int (*read)();
};

/// The class of the hero in party slot 0, or -1.
int leaderClass() {
    // An empty slot holds -1, which must be caught before the row indexes charPool; the other
    // leader getters test in the same order.
    const int row = nPlayerList[0];
    return row == -1 || charPool[row].isFree() ? -1 : charPool[row].heroClass;
}

int leaderHp() {
    const int row = nPlayerList[0];
    return row == -1 || charPool[row].isFree() ? -1 : Char_GetAttribute(row, Attr::Hp);
}

int leaderMp() {
    const int row = nPlayerList[0];
    return row == -1 || charPool[row].isFree() ? -1 : Char_GetAttribute(row, Attr::Mp);
}

int leaderLevel() {
    const int row = nPlayerList[0];
    return row == -1 || charPool[row].isFree() ? -1 : charPool[row].level();
}

/// Items lying in the bags, the money item included.
int bagItems() {
    int n = 0;
    for (const auto& bag : Inven_nItem)
        for (int item : bag) n += item != -1;
    return n;
}

/// Items the hero in party slot 0 wears.
int leaderWorn() {
    const int row = nPlayerList[0];
    // Here -1 tells a missing hero from one who wears nothing, which reads 0.
    if (row == -1 || charPool[row].isFree()) return -1;
    int n = 0;
    for (int item : charPool[row].equipment) n += item != -1;
    return n;
}

/// Items anywhere: in bags, worn or on the map.
int itemsInUse() {
    int n = 0;
    for (const ItemRecord& item : itemPool) n += !item.isFree();
    return n;
}

/// The tile of the hero in party slot 0, or -1.
int leaderX() {
    const int row = nPlayerList[0];
    return row == -1 || charPool[row].isFree() ? -1 : charPool[row].tileX;
}

int leaderY() {
    const int row = nPlayerList[0];
    return row == -1 || charPool[row].isFree() ? -1 : charPool[row].tileY;
}

int questsFinished() {
    int n = 0;
    for (uint32_t word : Quest_nData) n += QuestWord::State::get(word) == QuestState::Finished;
    return n;
}

/// The controlled hero's record, or null.
const CharRecord* selectedHero() {
    // Both ends of the range are tested before the pool is indexed. The answer points into the
    // pool itself, so it must not be kept past a reuse of the row.
    const int row = pSelectedCharacter;
    return row < 0 || row >= static_cast<int>(charPool.size()) || charPool[row].isFree() ? nullptr
                                                                                         : &charPool[row];
}

/// The action in the controlled hero's shortcut slot, or -1 when it holds none.
template <int Slot>
int shortcutSkill() {
    const int row = pSelectedCharacter;
    // selectedHero proves only that the row fits charPool; playerData has its own size, so the row
    // is tested against that too.
    if (!selectedHero() || row >= static_cast<int>(playerData.size())) return -1;
    const uint32_t word = playerData[row].shortcuts[Slot];
    if (word == SCKeyWord::kEmpty || SCKeyWord::Kind::get(word) != SCKeyKind::Action) return -1;
    return Action_GetId(SCKeyWord::Id::get(word));
}

/// The controlled hero's level in the skill under the skill page's cursor: 0 when not learned, -1
/// when the cursor is on no skill.
int cursorSkillLevel() {
    const int row = pSelectedCharacter;
    if (!selectedHero() || Array_nIndex < 0 || Array_nIndex >= static_cast<int>(Array_nList.size()))
        return -1;
    const int entry = Array_nList[Array_nIndex];
    if (entry == -1) return -1;
    const int record = Char_SearchAction(row, SkillEntry::Action::get(static_cast<uint32_t>(entry)));
    return record == -1 ? 0 : actPool[record].level;
}

/// Monsters standing on the map.
int monstersAlive() {
    int n = 0;
    for (const CharRecord& c : charPool) n += c.kind == CharKind::Monster && !c.has(CharState::Dead);
    return n;
}

int questsBegun() {
    int n = 0;
    // Finished quests count as well as running ones: with one running and two finished this gives
    // 3, while questsFinished gives 2.
    for (uint32_t word : Quest_nData) n += QuestWord::State::get(word) != QuestState::NotStarted;
    return n;
}

const Variable kVariables[] = {
    {"nState", [] { return nState; }},
    {"nGameState", [] { return nGameState; }},
    {"Map_nID", [] { return Map_nID; }},
    {"nGameSubState", [] { return nGameSubState; }},
    {"g_nCurrentFrame", [] { return g_nCurrentFrame; }},
    {"Evt_nEvent", [] { return Evt_nEvent; }},
    {"Evt_bSkip", [] { return Evt_bSkip; }},
    {"Msg_nTextID", [] { return Msg_nTextID; }},
    {"pSelectedCharacter", [] { return pSelectedCharacter; }},
    {"partySize", [] { return Party_GetCount(); }},
    {"leaderClass", leaderClass},
    {"leaderLevel", leaderLevel},
    {"leaderHp", leaderHp},
    {"leaderMp", leaderMp},
    {"money", [] { return Inven_GetMoney(); }},
    {"potions", [] { return Inven_GetItemCount(ItemId::HealthPotionSmall); }},
    {"healthPotions", [] { return Inven_GetItemCount(ItemId::HealthPotion); }},
    {"bagItems", bagItems},
    {"leaderWorn", leaderWorn},
    {"itemsInUse", itemsInUse},
    {"questsBegun", questsBegun},
    {"questsFinished", questsFinished},
    {"leaderX", leaderX},
    {"leaderY", leaderY},
    {"overlayOpen", GetUIViewOpen},
    {"overlayTab", [] { return g_uiView.tab; }},
    {"popupOpen", GetOpenPopup},
    {"infoPopup", [] { return Popup_nType; }},
    {"dragFrom", [] { return Equip_Select_Type; }},
    {"cursorSlot", [] { return Cursor_nInfo & 0xFF; }},
    {"helpPage", [] { return g_helpPage; }},
    {"helpControl", [] { return g_helpControl; }},
    {"controlMode", Config_GetControl},
    {"autoSave", Config_GetAutoSave},
    {"soundFx", Config_GetSoundFX},
    {"soundBgm", Config_GetSoundBGM},
    {"padAlpha", Config_GetVPadAlpha},
    {"heroExp", [] { return selectedHero() ? selectedHero()->experience : -1; }},
    {"heroTarget", [] { return selectedHero() ? selectedHero()->target : -1; }},
    {"skillPoints", [] { return selectedHero() ? selectedHero()->skillPoints : -1; }},
    {"skillLevel", cursorSkillLevel},
    {"shortcut0", shortcutSkill<0>},
    {"shortcut1", shortcutSkill<1>},
    {"shortcut2", shortcutSkill<2>},
    {"shortcut3", shortcutSkill<3>},
    {"monstersAlive", monstersAlive},
};

struct KeyName {
    const char* name;
    int code;
};

// Names for the handset codes, so that scripts need not spell -5 for OK.
constexpr KeyName kKeyNames[] = {
    {"up", -1},    {"down", -2},  {"left", -3},  {"right", -4}, {"ok", -5},    {"soft1", -6},
    {"soft2", -7}, {"clear", -8}, {"back", -16}, {"star", '*'}, {"hash", '#'},
};

bool parseInt(const std::string& word, int* out) {
    const char* end = word.data() + word.size();
    // from_chars takes neither leading blanks nor a plus sign and fails on overflow. The end test
    // below refuses trailing characters, but 12a has by then stored 12, so callers must go by the
    // answer.
    auto [at, failure] = std::from_chars(word.data(), end, *out);
    return failure == std::errc{} && at == end;
}

// Names go first, then a single digit as its character, then a plain number: ok gives -5, 5 gives
// 53 (the code of '5'), and 05 gives 5.
bool parseKey(const std::string& word, int* out) {
    for (const KeyName& key : kKeyNames) {
        if (word == key.name) {
            *out = key.code;
            return true;
        }
    }
    if (word.size() == 1 && word[0] >= '0' && word[0] <= '9') {
        *out = word[0];
        return true;
    }
    return parseInt(word, out);
}

/// Reads the command's integer arguments; false when there are not exactly `count`.
bool readInts(std::istringstream& in, int count, int* a, int* b) {
    std::string words[2], extra;
    for (int i = 0; i < count; ++i) {
        if (!(in >> words[i])) return false;
    }
    if (in >> extra) return false;
    // The tests of count come first so that parseInt is not handed the null pointers that callers
    // pass for unused arguments.
    return (count < 1 || parseInt(words[0], a)) && (count < 2 || parseInt(words[1], b));
}

std::string restOfLine(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    // The reader stops at the blank after the command word, so that one goes. Further blanks
    // belong to the text: with two blanks before it, hi is typed with one in front.
    if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    return rest;
}

}  // namespace

std::optional<int> readVariable(const std::string& name) {
    for (const Variable& variable : kVariables) {
        if (name == variable.name) return variable.read();
    }
    return std::nullopt;
}

std::vector<std::string> variableNames() {
    std::vector<std::string> names;
    for (const Variable& variable : kVariables) names.push_back(variable.name);
    return names;
}

std::optional<std::vector<Command>> parseScript(const std::string& source, std::string* error) {
    std::vector<Command> commands;
    std::istringstream lines(source);
    std::string line;
    // Blank lines and comments are numbered too, so the number kept in a command matches the line
    // seen in an editor.
    for (int number = 1; std::getline(lines, line); ++number) {
        // getline cuts at the line feed alone; the carriage return of a CRLF file would otherwise
        // end up in typed text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream in(line);
        std::string word;
        // A # starts a comment only at the head of the line's first word; after a command it
        // counts as an extra argument or as typed text.
        if (!(in >> word) || word[0] == '#') continue;
        Command command{Command::Wait, number};
        bool ok = true;
        if (word == "wait") {
            command.kind = Command::Wait;
            ok = readInts(in, 1, &command.x, nullptr) && command.x >= 0;
        } else if (word == "tap" || word == "press" || word == "move" || word == "release") {
            command.kind = word == "tap"     ? Command::Tap
                           : word == "press" ? Command::Press
                           : word == "move"  ? Command::Move
                                             : Command::Release;
            // Points must lie within 480 by 320, counted from 0, so 479 319 is the last one
            // accepted.
            ok = readInts(in, 2, &command.x, &command.y) && command.x >= 0 && command.x < 480 &&
                 command.y >= 0 && command.y < 320;
        } else if (word == "key") {
            std::string code, ms, extra;
            ok = (in >> code >> ms) && !(in >> extra) && parseKey(code, &command.x) &&
                 parseInt(ms, &command.y) && command.y >= 0;
            command.kind = Command::Key;
        } else if (word == "type") {
            command.kind = Command::Type;
            command.text = restOfLine(in);
            ok = !command.text.empty();
        } else if (word == "enter" || word == "backspace") {
            command.kind = word == "enter" ? Command::Enter : Command::Backspace;
            ok = readInts(in, 0, nullptr, nullptr);
        } else if (word == "shot") {
            command.kind = Command::Shot;
            // The name is a single word, so it cannot hold blanks, and its ending is matched in
            // lower case. Reading into word again only probes for a surplus argument; the command
            // is already chosen.
            ok = static_cast<bool>(in >> command.text) && command.text.ends_with(".png") && !(in >> word);
        } else if (word == "print") {
            command.kind = Command::Print;
            // The name is looked up now, so a misspelt one fails the script before its first
            // command can run; the value read is dropped.
            ok = static_cast<bool>(in >> command.text) && readVariable(command.text).has_value() &&
                 !(in >> word);
        } else if (word == "expect") {
            command.kind = Command::Expect;
            std::string value;
            ok = (in >> command.text >> value) && readVariable(command.text).has_value() &&
                 parseInt(value, &command.value) && !(in >> word);
        } else if (word == "restart") {
            command.kind = Command::Restart;
            ok = readInts(in, 0, nullptr, nullptr);
        } else {
            ok = false;
        }
        // The first bad line ends the parse and drops the commands gathered so far, so a caller
        // never gets part of a script. error is written only here and must not be null then.
        if (!ok) {
            *error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return std::nullopt;
        }
        commands.push_back(command);
    }
    // A script of nothing but comments gives an empty list, which still counts as success.
    return commands;
}

}  // namespace playtest
