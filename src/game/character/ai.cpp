/*
 * Picks the next action for one character row each time Char_ProcessAI is called. Repeating
 * skills, lost targets and confusion are dealt with first; then the selected hero obeys the
 * pressed key, the player's side follows or assists, and the remaining rows act as monsters driven
 * by hate. Fighting followers and monsters share Char_ActionAI, which draws a skill or falls back
 * on the ordinary attack, sets it and pays for it. Helpers return 1 when they have settled the
 * turn and 0 when they leave the current action running. ArrTemp_nList and ArrTemp_nCount are
 * shared scratch, so read them before another selection fills them.
 */
#include "game/character/ai.h"

#include <algorithm>

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_creation.h"
#include "game/character/character_pool.h"
#include "game/character/combat_hits.h"
#include "game/character/effects.h"
#include "game/character/experience.h"
#include "game/character/hate.h"
#include "game/character/movement.h"
#include "game/character/party.h"
#include "game/character/pools.h"
#include "game/character/shortcuts.h"
#include "game/character/targeting.h"
#include "game/data/ids/maps.h"
#include "game/data/ids/npcs.h"
#include "game/data/ids/texts.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/texts.h"
#include "game/item/item_use.h"
#include "game/item/map_items.h"
#include "game/online/connection.h"
#include "game/shell/frame.h"
#include "game/shell/sound_cues.h"
#include "game/story/npc_pool.h"
#include "game/story/npc_services.h"
#include "game/story/npc_talk.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/list_widget.h"
#include "game/ui/message_box.h"
#include "game/world/formula.h"
#include "game/world/game_screen.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "game/world/map_grid.h"
#include "game/world/map_warps.h"
#include "runtime/key_layout.h"
#include "runtime/random.h"

int ForceStateChange = 0;

namespace {

constexpr int kCloneMonster = 203;
// A fixed key code, unlike the direction and action keys, which are looked up in KeySet_nData.
constexpr int kFollowKey = 10;
constexpr int kSpinRepeats = 10;
// Number of "ordinary attack" entries put into a monster's skill draw; see chooseSkill.
constexpr int kMonsterAttackWeight = 30;

// How the AI may use a skill, compared with ActData_nAIType. Types not named here, such as 3, go
// into the weighted random draw. Never and BeforeCombat are passed over by chooseSkill, and the
// rest are taken on their own condition or not at all.
enum AiType : int { Never = 1, BeforeCombat = 2, HealOther = 4, HealAny = 5, LowHp = 6, Summon = 7 };

CharRecord& rec(int row) {
    return charPool[row];
}
int stand(int row) {
    return rec(row).actionSlots[ActSlot::kStand];
}
int attack(int row) {
    return rec(row).actionSlots[ActSlot::kDefaultAttack];
}
int standStill(int row) {
    Char_SetAction(row, stand(row), kNone);
    return 1;
}
bool isMonster(int row) {
    return rec(row).kind == CharKind::Monster;
}
bool isPlayerRow(int row) {
    return row >= 0 && row < kPlayerRows;
}
// Doubling HP in 64 bits avoids both rounding and overflow: 50 of 101 counts as half (100 <= 101),
// 51 does not.
bool halfHpOrLess(int row) {
    return int64_t{Char_GetAttribute(row, Attr::Hp)} * 2 <= Char_GetAttribute(row, Attr::MaxHp);
}
// Monsters spend no MP, but the cool-down starts for everyone. Call it once per chosen action; the
// repeats in repeatSkill do not pay again.
void payFor(int row, int record) {
    if (!isMonster(row)) {
        const ActRecord& a = actPool[record];
        Char_AddAttribute(row, Attr::Mp, -ActData_GetMana(a.actionId, a.level));
    }
    Action_SetTime(row, record);
}

/// The volley, charge and spin repeat themselves before anything else is chosen. -1: not one.
int repeatSkill(int row) {
    CharRecord& c = rec(row);
    const int act = Action_GetId(c.currentAction);
    if (act == ActionId::Volley) {
        // kNone is -1 and would pass the comparison below, so an ended volley has to be caught
        // here or it would start over.
        if (c.repeatCounter == kNone) return 0;
        if (c.repeatCounter <= Action_GetValue1(c.currentAction, 2)) {
            Char_SetAction(row, c.currentAction, c.target);
        } else {
            c.repeatCounter = kNone;
            Char_SetAction(row, stand(row), c.target);
        }
        return 1;
    }
    // A charge is not repeated: its counter is cleared and 0 keeps the rest of the AI from
    // choosing anything in this call.
    if (act == ActionId::Charge) {
        c.repeatCounter = kNone;
        return 0;
    }
    if (act == ActionId::Spin) {
        // The spin goes on while the counter is at most 10. Once it is past that, the counter is
        // cleared and the character strikes whoever stands on the tile in front, or stands still
        // if nobody does.
        if (c.repeatCounter <= kSpinRepeats) {
            Char_SetAction(row, c.currentAction, kNone);
            return 1;
        }
        c.repeatCounter = kNone;
        int x = c.tileX, y = c.tileY;
        Map_GetTileFromDirection(c.direction, x, y);
        const int front = Char_FindTargetOnTile(c.side, c.height, x, y);
        if (front != kNone)
            Char_SetAction(row, attack(row), front);
        else
            standStill(row);
        return 1;
    }
    return -1;
}

// Keeps a valid target about half the time, otherwise draws a new one from the common target list.
// If that list is empty the old target stays, which is why validity is tested again before
// attacking. With nobody to hit, it tries a random step half the time and otherwise stands.
int confused(int row) {
    CharRecord& c = rec(row);
    int target = c.target;
    if (!Char_CheckValid(target) || Rand(0, 100) < 50) {
        Char_SelectCommonTarget(row, 4, 0);
        if (ArrTemp_nCount > 0) target = ArrTemp_nList[Rand(0, ArrTemp_nCount)];
    }
    if (Char_CheckValid(target)) {
        Char_SetAction(row, attack(row), target);
        return 1;
    }
    if (Rand(0, 2) == 0) {
        const int d = Rand(0, 4);
        c.direction = d;
        if (Char_MoveByDir(row, c.tileX, c.tileY, d)) {
            Char_SetAction(row, c.actionSlots[ActSlot::kWalk], kNone);
            return 1;
        }
    }
    return standStill(row);
}

// Key control of the selected hero.
int directionOfKey(int key) {
    if (key == KeySet_nData[kKeyRoleLeft]) return Direction::kLeft;
    if (key == KeySet_nData[kKeyRoleRight]) return Direction::kRight;
    if (key == KeySet_nData[kKeyRoleUp]) return Direction::kUp;
    if (key == KeySet_nData[kKeyRoleDown]) return Direction::kDown;
    return kNone;
}

// Tiles count from 0, so on a map 40 tiles wide the right edge is tileX 39. Anything but left,
// right and up is taken as down.
bool atEdge(const CharRecord& c, int d) {
    switch (d) {
    case Direction::kLeft: return c.tileX == 0;
    case Direction::kRight: return c.tileX == Map_nRowTileCnt - 1;
    case Direction::kUp: return c.tileY == 0;
    default: return c.tileY == Map_nColTileCnt - 1;
    }
}

/// The warps that ask first: into the arena, and between the online town and the bonus hub.
/// True when the warp was one of them; the hero then stands and a question is open.
bool askBeforeWarp(int row, int warp) {
    const int to = Warp_GetMap(warp);
    if (to == MapId::Arena) {
        g_nSelectedNPC = NPCMan_GetNPC(NpcId::ArenaHerald);
        standStill(row);
        g_SaveLCD = 0;
        // The talk state is entered without its entry action: the herald only asks for the fee.
        nGameState = GAMESTATE_NPC_TALK;
        Pause_Begin();
        Msg_SetText(Text::ArenaFeeQuestion, MsgFormat::YesNo);
        NPC_ChangeState(0);
        ForceStateChange = kForcedToField;
        return true;
    }
    // Both warps are matched together with the map being left, so reaching the same maps from
    // elsewhere asks nothing. The way back to the town asks only while offline; with a connection
    // the hero warps at once.
    if (to == MapId::BonusHub && Map_nID == MapId::OnlineTown) {
        standStill(row);
        ChangeGameState(GAMESTATE_FROZEN);
        ResetAliveObject();
        Msg_SetText(Text::LeaveForWarp, MsgFormat::YesNo);
        return true;
    }
    if (to == MapId::OnlineTown && Map_nID == MapId::BonusHub && Net_nState == NetState::Offline) {
        standStill(row);
        ChangeGameState(GAMESTATE_FROZEN);
        Net_nNextTask = NetNextTask::ReturnToTown;
        Msg_SetText(Text::ConnectQuestion, MsgFormat::YesNo);
        return true;
    }
    return false;
}

// Returns 1 even if the map change fails, since the key press has been used up. The sound plays
// only after a successful move, and the hero is turned to the warp's facing before it.
int takeWarp(int row, int warp) {
    if (askBeforeWarp(row, warp)) return 1;
    CharRecord& c = rec(row);
    const int facing = Warp_GetDDir(warp);
    if (facing != c.direction) S_bKeyPressed = 0;
    c.direction = facing;
    if (CharMan_MoveToMap(Warp_GetMap(warp), Warp_GetDX(warp), Warp_GetDY(warp)) != kNone)
        DoPlaySound(Warp_GetSound(warp));
    return 1;
}

int stepByKey(int row, int d) {
    CharRecord& c = rec(row);
    // The direction must be set before the warp search, because Map_FindWarp compares it with the
    // warp's own direction. A hero standing on a warp tile leaves only by pressing that way.
    c.direction = d;
    if (atEdge(c, d)) {
        int x = 0, y = 0;
        const int next = Map_GetNextMap(Map_nID, d, c.tileX, c.tileY, x, y);
        if (next != kNone) {
            CharMan_MoveToMap(next, x, y);
            return 1;
        }
    }
    if (Map_GetWarp(c.tileX, c.tileY)) {
        const int warp = Map_FindWarp();
        if (warp != kNone) return takeWarp(row, warp);
    }
    // Char_CheckState is true when none of the masked states is on. A rooted hero still gets this
    // far, as kNoKeyControl lacks the rooted bit (334 - 326 = 8), so the key turns him but he does
    // not step.
    if (Char_CheckState(row, StateMask::kCannotMove) && Char_MoveByKey(row, d)) {
        Player_InitHate(row);
        Char_SetAction(row, c.actionSlots[ActSlot::kWalk], kNone);
        return 1;
    }
    return standStill(row);
}

int useShortcut(int row, int slot) {
    const uint32_t word = playerData[row].shortcuts[slot];
    if (word == SCKeyWord::kEmpty) return 0;
    const int state = SCKeyWord::State::get(word);
    const int id = SCKeyWord::Id::get(word);
    if (state == SCKeyState::kReady) {
        if (SCKeyWord::Kind::get(word) == SCKeyKind::Action) return Char_DoAction(row, id);
        // An item sets no action, so 0 leaves the hero doing what he was doing.
        Item_Use(id);
        return 0;
    }
    // The state is added to the text id, so the texts from NotEnoughMp on must stay in the order
    // of states 0, 1 and 2. Higher states are ignored without a message.
    if (state <= 2)
        InfoMsg_Create(kInfoBand, InfoKind::kText,
                       TextStr_strText[static_cast<int>(Text::NotEnoughMp) + state], kNone, kNone, kNone);
    return 0;
}

// Items on the hero's own tile come first, then the tile he faces. An empty tile or a character
// there means the ordinary attack; any other object is talked to.
int actionKey(int row) {
    CharRecord& c = rec(row);
    if (Map_GetItem(c.tileX, c.tileY)) {
        Char_PickItemAll(row, c.tileX, c.tileY);
        return 0;
    }
    int x = c.tileX, y = c.tileY;
    Map_GetTileFromDirection(c.direction, x, y);
    // Keeps a hero facing the map edge from looking up an object outside the grid.
    if (!Map_CheckCoord(x, y)) return standStill(row);
    const int object = Map_GetObject(x, y);
    if (object == kNone || Map_GetObjectType(object) == MapObject::kCharacter)
        return Char_DoAction(row, attack(row));
    NPC_TalkTo(Map_GetObjectType(object), Map_GetObjectID(object));
    return standStill(row);
}

int keyControl(int row) {
    if (!S_bKeyPressed) return 0;
    // The press is used up before the state check, so a key hit while stunned or asleep is dropped
    // and not carried out on waking.
    S_bKeyPressed = 0;
    if (!Char_CheckState(row, StateMask::kNoKeyControl)) return 0;
    const int key = S_nKeyCode;
    const int d = directionOfKey(key);
    if (d != kNone) return stepByKey(row, d);
    if (key == kFollowKey) {
        Party_Follow();
        return 0;
    }
    if (key == KeySet_nData[kKeyRoleOk]) return actionKey(row);
    const int slot = SCKey_GetIndexFromKey(key);
    return slot == kNone ? 0 : useShortcut(row, slot);
}

// Party members, summons and monsters.
int assistTarget() {
    for (const int m : nPlayerList) {
        if (m == kNone || !Char_CheckValid(m)) continue;
        if (PlayerInfo::HateLevel::get(playerData[m].info) > 2 && Char_CheckAttacked(m))
            return rec(m).lastAttacker;
    }
    return kNone;
}

int partyMember(int row) {
    CharRecord& c = rec(row);
    const uint32_t info = playerData[row].info;
    const int mode = PlayerInfo::FollowerMode::get(info);
    if (!c.inCombat || mode == kFollowerStaysOut) {
        // Out of combat a follower gets a new order only from its stand action, so a step or
        // strike under way is finished first.
        if (c.currentAction != stand(row)) return 0;
        // The switch's 0 means "assist"; saves keep it that way.
        const int foe = PlayerInfo::AssistSwitch::get(info) ? kNone : assistTarget();
        if (foe != kNone) {
            Char_SetAction(row, attack(row), foe);
            return 1;
        }
        Char_Follow(row);
        return 1;
    }
    // A target that is not hostile, such as an ally being helped, leaves the current action alone
    // and does not end the combat.
    if (c.target != kNone && !Char_IsHostile(row, c.target)) return 0;
    // The follower mode doubles as the aggressive argument: 0 removes the ordinary attack from the
    // skill draw and skips the coin toss before heals.
    if (c.target != kNone && Char_GetDistance(row, c.target) <= Char_GetAttribute(row, Attr::Sight))
        return Char_ActionAI(row, c.target, mode);
    Char_StopCombat(row);
    return 1;
}

int playerSide(int row) {
    CharRecord& c = rec(row);
    if (c.has(CharState::Summoned)) {
        // While the appearing effect still has value 1, the summoned character waits and does not
        // follow yet.
        if (effectPool.contains(c.effectRow) &&
            EffectEntry::Value::get(effectPool[c.effectRow].entry(EffectType::kAppearing)) == 1)
            return 0;
        return Char_FollowSummoner(row);
    }
    if (c.has(CharState::Controlled)) return Char_FollowSummoner(row);
    if (isPlayerRow(row) && CharMan_GetPartyIndex(row) != kNone) return partyMember(row);
    return 0;
}

// Lowers the hate for party members who are not aiming at this monster. With a default value of
// 100, hate of 80 loses 10 and hate of 40 loses 5. The drop is at least 1, so low defaults, where
// the division gives 0, still fade.
void decayHate(int row) {
    for (const int m : nPlayerList) {
        if (!Char_CheckValid(m) || rec(m).target == row) continue;
        const int amount = Char_GetHatePoint(row, m);
        if (amount <= 0) continue;
        const int d = Hate_GetDefaultValue(rec(m).level());
        const int drop = std::max(amount > d / 2 ? d / 10 : d / 20, 1);
        Char_CalculateHatePoint(row, m, static_cast<int>(CalcOp::Subtract), drop);
    }
}

int monsterInCombat(int row) {
    // Hate fades before the victim is chosen, so the choice below uses this turn's values.
    decayHate(row);
    const int victim = Char_GetMaxHateCharacter(row);
    if (victim == kNone) {
        Char_StopCombat(row);
        return 1;
    }
    // A monster with sight 1 does not chase: as soon as the victim is more than one tile away it
    // gives up the fight.
    if (Char_GetAttribute(row, Attr::Sight) == 1 && Char_GetDistance(row, victim) > 1) {
        standStill(row);
        Char_StopCombat(row);
        return 1;
    }
    // 0 means no new action was set, for instance because one is still running. It may go on
    // against the same victim, but when hate now points at someone else the monster turns on them
    // at once.
    if (Char_ActionAI(row, victim, 1) == 0) {
        if (victim == rec(row).target) return 0;
        Char_SetAction(row, attack(row), victim);
    }
    return 1;
}

// Takes the first visible party member in list order within sight and at a matching height, not
// the closest. It only records hate and alerts colleagues; no action is set in this call.
int monsterIdle(int row) {
    const CharRecord& c = rec(row);
    const int sight = Char_GetAttribute(row, Attr::Sight);
    for (const int m : nPlayerList) {
        if (m == kNone || rec(m).isFree() || !Char_CheckState(m, StateMask::kUntargetable)) continue;
        if (Fast_Distance(c.tileX, c.tileY, rec(m).tileX, rec(m).tileY) > sight ||
            !Char_HeightMatches(row, m))
            continue;
        Char_CalculateHatePoint(row, m, static_cast<int>(CalcOp::Replace),
                                Hate_GetDefaultValue(rec(m).level()));
        Char_LinkToColleague(row, m);
        return 0;
    }
    if (c.monsterId == kCloneMonster) return 0;
    Char_Wander(row);
    return 1;
}

int monsterSide(int row) {
    // Monsters of image type 1 just stand, even when they are marked as in combat.
    if (Char_GetImageType(row) == 1) return standStill(row);
    return rec(row).inCombat ? monsterInCombat(row) : monsterIdle(row);
}

// Choosing a skill.
bool chosenAtOnce(int row, int record, int aggressive) {
    const int reach = Char_GetActDistance(row, record);
    switch (ActData_nAIType[actPool[record].actionId]) {
    case HealOther: {
        if (!halfHpOrLess(row)) return false;
        if (aggressive && Rand(0, 100) > 50) return false;
        const int ally = Char_SelectTargetToHeal(row, reach, 1);
        return ally != kNone && halfHpOrLess(ally);
    }
    case HealAny: {
        const int ally = Char_SelectTargetToHeal(row, reach, 0);
        if (ally == kNone || !halfHpOrLess(ally)) return false;
        return !(aggressive && Rand(0, 100) > 50);
    }
    case LowHp:
        // 30 percent or less, without division: with 200 maximum HP, 60 qualifies (600 <= 600) and
        // 61 does not. Even then about one time in ten it is passed over.
        return int64_t{Char_GetAttribute(row, Attr::Hp)} * 10 <=
                   int64_t{Char_GetAttribute(row, Attr::MaxHp)} * 3 &&
               Rand(0, 100) <= 90;
    case Summon: return rec(row).summonRole() == LinkRole::None;
    default: return false;
    }
}

// Monsters are held back only by the cool-down, while others must meet every condition of
// Char_CheckDoAction. Passive skills are never chosen.
bool skipped(int row, int record) {
    const ActRecord& a = actPool[record];
    if (ActData_nPassive[a.actionId]) return true;
    if (isMonster(row)) return g_nCurrentTime < a.readyTime;
    return Char_CheckDoAction(row, record, g_nCurrentTime) != CheckResult::kMet;
}

// Returns a record, or kNone for the ordinary attack. The scratch list starts with `weight` kNone
// entries and usable skills overwrite it from the front. A monster with 2 ready skills draws from
// 30 entries, 2 of them skills; a level 20 hero in an aggressive mode has 20 / 4 + 5 = 10 entries.
int chooseSkill(int row, int aggressive) {
    const CharRecord& c = rec(row);
    int weight = 0;
    if (isMonster(row))
        weight = c.monsterId == kCloneMonster ? 0 : kMonsterAttackWeight;
    else if (aggressive != 0)
        weight = c.level() / 4 + 5;
    // The weight grows with level, so it is capped at the scratch list's size before the list is
    // filled.
    weight = std::min(weight, kScratchListSize);
    for (int i = 0; i < weight; ++i) ArrTemp_nList[i] = kNone;
    int candidates = 0;
    auto consider = [&](int record) {
        if (skipped(row, record)) return kNone;
        const int type = ActData_nAIType[actPool[record].actionId];
        if (type == Never || type == BeforeCombat) return kNone;
        if (chosenAtOnce(row, record, aggressive)) return record;
        // Conditional types that were not chosen stay out of the draw, or a heal could be cast
        // with nobody hurt.
        if (type != HealOther && type != HealAny && type != LowHp && type != Summon &&
            candidates < kScratchListSize)
            ArrTemp_nList[candidates++] = record;
        return kNone;
    };
    // Heroes choose only from skills on their first shortcut slots, so the player decides what
    // followers use. The first skill whose condition holds ends the scan, which makes slot order a
    // priority.
    if (isPlayerRow(row)) {
        for (int s = 0; s < kAutoShortcutSlots; ++s) {
            const uint32_t word = playerData[row].shortcuts[s];
            if (word == SCKeyWord::kEmpty || SCKeyWord::Kind::get(word) != SCKeyKind::Action) continue;
            const int record = SCKeyWord::Id::get(word);
            // A shortcut can name a free record, whose action id of -1 must not be used as a table
            // index.
            if (actPool[record].isFree()) continue;
            if (consider(record) != kNone) return record;
        }
    } else {
        // Learned actions fill the slots without gaps, so the first kNone ends the list.
        for (int s = ActSlot::kDefaultAttack + 1; s < ActSlot::kCount && c.actionSlots[s] != kNone; ++s)
            if (consider(c.actionSlots[s]) != kNone) return c.actionSlots[s];
    }
    if (candidates == 0) return kNone;
    // With weight 0, as for the clone monster, only real skills are in the draw. With more skills
    // than weight, all the kNone entries have been overwritten.
    ArrTemp_nCount = std::max(weight, candidates);
    return ArrTemp_nList[Rand(0, ArrTemp_nCount)];
}

}  // namespace

void Ai_Reset() {
    ForceStateChange = 0;
}

// Looks at the selected character and needs both its tile and its direction to match the warp.
int Map_FindWarp() {
    const int row = pSelectedCharacter;
    if (!charPool.contains(row)) return kNone;
    const CharRecord& c = rec(row);
    for (int i = 0; i < Map_nWarpCount; ++i)
        if (Warp_GetSX(i) == c.tileX && Warp_GetSY(i) == c.tileY && Warp_GetSDir(i) == c.direction) return i;
    return kNone;
}

// Carries out an action the player asked for. Returns 0 and pays nothing when there is no suitable
// target; MP and cool-down are charged only once the action itself is set.
int Char_DoAction(int row, int record) {
    if (Map_nID == MapId::HeroesRoom || Action_GetId(record) == kNone) return 0;
    CharRecord& c = rec(row);
    const int act = actPool[record].actionId;
    const int type = ActData_nTargetType[act];
    const int reach = Char_GetActDistance(row, record);
    int target = kNone;
    if (type == TargetType::kControl || type == TargetType::kMez) {
        target = type == TargetType::kControl ? Char_SelectTargetToControl(row, reach)
                                              : Char_SelectTargetToMez(row, reach);
        if (target == kNone) return 0;
    } else if (type == TargetType::kSingleEnemy) {
        // With CheckControlPad at 1, the ordinary attack ignores the current target and looks for
        // the best one afresh. Otherwise the current target is kept while it is valid and hostile.
        target = CheckControlPad() == 1 && record == attack(row) ? kNone : c.target;
        if (target == kNone || !Char_CheckValid(target) || !Char_IsHostile(row, target))
            target = Char_FindBestTarget(row);
        if (target == kNone) return 0;
        const CharRecord& t = rec(target);
        // Monsters of type 1 can be hit by the ordinary attack only.
        if (t.kind == CharKind::Monster && Monster_nType[t.monsterId] == 1 && record != attack(row)) return 0;
        if (Char_GetDistance(row, target) > reach) {
            // Out of reach, the target is set with the stand action and nothing is paid.
            Char_SetAction(row, stand(row), target);
            return 1;
        }
    } else {
        target = Char_SelectTargetList(row, record);
    }
    Char_SetAction(row, record, target);
    payFor(row, record);
    return 1;
}

// Applies every BeforeCombat skill in a single call, without playing them one after another and
// without MP or cool-down.
void Char_DoBeforeCombat(int row) {
    CharRecord& c = rec(row);
    for (int s = ActSlot::kDefaultAttack + 1; s < ActSlot::kCount && c.actionSlots[s] != kNone; ++s) {
        const int record = c.actionSlots[s];
        if (ActData_nAIType[actPool[record].actionId] != BeforeCombat) continue;
        // Char_ProcessAction is given only the row, so the record and its targets must be in place
        // first. Each pass overwrites the last, and standStill finally replaces the leftover
        // action.
        c.currentAction = record;
        Char_SelectTargetList(row, record);
        Char_ProcessAction(row);
    }
    standStill(row);
}

// The order of the tests is the priority. Confusion comes before key control, so a selected hero
// loses control while it lasts.
int Char_ProcessAI(int row) {
    if (nGameState == GAMESTATE_EVENT) return 0;
    CharRecord& c = rec(row);
    const int repeated = repeatSkill(row);
    if (repeated != -1) return repeated;
    // A target that is gone, or a hostile one that turned invisible, is dropped by standing still
    // with no target. Invisible allies may stay targeted.
    if (c.target != kNone && (!Char_CheckValid(c.target) ||
                              (Char_IsHostile(row, c.target) && rec(c.target).has(CharState::Invisible))))
        return standStill(row);
    if (c.has(CharState::Withdrawn)) return confused(row);
    if (row == pSelectedCharacter) return keyControl(row);
    if (c.side == Side::kPlayer) return playerSide(row);
    return monsterSide(row);
}

int Char_ActionAI(int row, int target, int aggressive) {
    int skill = Char_CheckState(row, StateMask::kNoLearnedAction) ? chooseSkill(row, aggressive) : kNone;
    CharRecord& c = rec(row);
    if (skill == kNone) {
        // The clone monster pauses after each ordinary attack and about half of the other times
        // when it has no skill to use.
        if (c.monsterId == kCloneMonster && isMonster(row) &&
            (c.currentAction == attack(row) || Rand(0, 100) < 50))
            return standStill(row);
        // The ordinary attack starts only from standing or walking, so it never cuts off a running
        // action. A chosen skill is not held back by this.
        if (c.currentAction != stand(row) && c.currentAction != c.actionSlots[ActSlot::kWalk]) return 0;
        skill = attack(row);
    }
    const int act = actPool[skill].actionId;
    if (ActData_nTargetType[act] != TargetType::kSingleEnemy) {
        target = Char_SelectTargetList(row, skill);
        // Gives up before paying when the selection found neither a single target nor a list,
        // unless the action needs no target.
        if (target == kNone && c.targetCount == 0 && ActData_nTargetType[act] != TargetType::kNone) return 0;
    }
    Char_SetAction(row, skill, target);
    payFor(row, skill);
    return 1;
}

// Calls same-side characters in the square within this character's sight into the fight, with hate
// for half the target's level: a level 20 target counts as level 10. The alerted ones do not pass
// the call on.
void Char_LinkToColleague(int row, int target) {
    const CharRecord& c = rec(row);
    const int sight = Char_GetAttribute(row, Attr::Sight);
    const int amount = Hate_GetDefaultValue(rec(target).level() / 2);
    for (int i = 0; i < kCharPoolSize; ++i) {
        if (i == row || rec(i).isFree() || rec(i).side != c.side) continue;
        if (std::abs(rec(i).tileX - c.tileX) > sight || std::abs(rec(i).tileY - c.tileY) > sight) continue;
        // Anyone who already hates the target is skipped, since Replace would overwrite the hate
        // built up so far.
        if (Char_GetHatePoint(i, target) != 0) continue;
        Char_CalculateHatePoint(i, target, static_cast<int>(CalcOp::Replace), amount);
        rec(i).inCombat = 1;
    }
}
