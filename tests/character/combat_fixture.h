/*
 * Builds small, repeatable fights: before each test it loads a few table cells and resets the map,
 * clock, keys and selection, all of which are globals shared with the game code. A test then
 * places combatants with `fighter` and `monster`, both of which finish in `arm` so that their
 * numbers are fixed, and moves time on with `tick` or `run`. The free-record counters read the
 * game's pools directly, so a test can compare a count taken before a fight with one taken after
 * it.
 */
#pragma once

#include "character_fixture.h"
#include "game/character/actions.h"
#include "game/character/ai.h"
#include "game/character/attributes.h"
#include "game/character/character_update.h"
#include "game/character/combat_hits.h"
#include "game/character/effects.h"
#include "game/character/experience.h"
#include "game/character/hate.h"
#include "game/character/movement.h"
#include "game/character/party.h"
#include "game/character/party_state.h"
#include "game/character/shortcuts.h"
#include "game/character/targeting.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/monsters.h"
#include "game/world/camera.h"
#include "game/world/field_tick.h"
#include "runtime/key_layout.h"

// Fighters on an open 20 x 20 map with the three basic actions: standing, walking and a melee
// attack whose one unit deals the attacker's attack power.
class CombatTest : public CharacterTest {
protected:
    // Also the ActData row filled in by `kBasicActions`, which spells it as a literal 7, so the
    // two must change together.
    static constexpr int kAttack = 7;
    static constexpr int kMonsterId = 12;

    void SetUp() override {
        load(kBasicActions(), {{"ActUnit_strValueExp1", 0, "100"}});
        MapGrid_Reset(20, 20);
        // Tiles 0 to 19 on both axes span the whole 20 x 20 grid, so these bounds must follow the
        // size given to `MapGrid_Reset`.
        Process_nBeginTileX = Process_nBeginTileY = 0;
        Process_nEndTileX = Process_nEndTileY = 19;
        // The clock is a global that `tick` advances, so each test has to start it again from the
        // same value.
        g_nCurrentTime = 1000;
        KeySet_Create(0);
        S_bKeyPressed = 0;
        // No hero is selected at the start; a test that needs one handled ahead of the others must
        // select it.
        pSelectedCharacter = kNone;
        Save_nMainPlayer = 0;
        FieldTick_Reset();
    }

    /// The basic actions followed by a test's own cells, which win where both set one.
    static std::vector<pack::CellEdit> withBasicActions(std::initializer_list<pack::CellEdit> cells) {
        std::vector<pack::CellEdit> all(kBasicActions());
        // Appended after the basic cells, since a test's value for a cell set in both places has
        // to come later in the list.
        for (const pack::CellEdit& cell : cells) all.push_back(cell);
        return all;
    }

    static std::initializer_list<pack::CellEdit> kBasicActions() {
        // Static, because an initializer_list does not own its elements: with a local one the
        // returned list would point at an array that is already gone.
        static const std::initializer_list<pack::CellEdit> cells{
            {ActData, 0, "nFrameIndex", 0},
            {ActData, 0, "nAfterAction", 1},
            {ActData, 0, "nDistance", 1},
            {ActData, 0, "nCastType", -1},
            {ActData, 0, "nCastParam", -1},
            {ActData, 1, "nFrameIndex", 1},
            {ActData, 1, "nAfterAction", 2},
            {ActData, 1, "nCastType", -1},
            {ActData, 1, "nCastParam", -1},
            {ActData, 7, "nFrameIndex", 3},
            {ActData, 7, "nTargetType", 2},
            {ActData, 7, "nAfterAction", 2},
            {ActData, 7, "nDistance", 1},
            {ActData, 7, "nUnitCount", 1},
            {ActData, 7, "nCastType", -1},
            {ActData, 7, "nCastParam", -1},
            {ActUnit, 0, "nType", 1},
            {ActUnit, 0, "nOption1", 9},
            {ActUnit, 0, "nOption2", 0},
            {Monster, kMonsterId, "nDefaultAttack", kAttack},
            {Monster, kMonsterId, "nImageIndex", 2},
        };
        return cells;
    }

    /// Pins the attributes a fight reads, so that each test states its own numbers.
    static void arm(int row, int hp, int attack, int sight = 6) {
        // With regeneration, chances and bonuses at zero, no roll or recovery of this kind blurs
        // the numbers a test states.
        for (Attr a : {Attr::Defence,
                       Attr::Evasion,
                       Attr::CriticalChance,
                       Attr::MagicCriticalChance,
                       Attr::MagicResist,
                       Attr::PhysicalDamageBonus,
                       Attr::MagicDamageBonus,
                       Attr::HpRegen,
                       Attr::MpRegen,
                       Attr::BlockChance,
                       Attr::ShieldDefence,
                       Attr::ParryChance,
                       Attr::FullEvasionChance,
                       Attr::ExtraReach,
                       Attr::OffHandChance,
                       Attr::WalkDelay,
                       Attr::AttackDelay,
                       Attr::FixedCoolDown,
                       Attr::MaxMp,
                       Attr::Mp,
                       Attr::DamageReduction,
                       Attr::StrikeBackChance})
            Char_SetAttribute(row, a, 0);
        // Clears the tail of the enum by range, so an attribute added after HpDrain is covered at
        // once, while one added before it must be named in the list above. HitRate and Sight are
        // skipped because they get their own values below.
        for (int a = static_cast<int>(Attr::HpDrain); a < kAttrCount; ++a)
            if (a != static_cast<int>(Attr::HitRate) && a != static_cast<int>(Attr::Sight))
                Char_SetAttribute(row, static_cast<Attr>(a), 0);
        Char_SetAttribute(row, Attr::HitRate, 100);
        Char_SetAttribute(row, Attr::Sight, sight);
        // The maximum goes first, so that current life is written when its limit already equals
        // it.
        Char_SetAttribute(row, Attr::MaxHp, hp);
        Char_SetAttribute(row, Attr::Hp, hp);
        Char_SetAttribute(row, Attr::Attack, attack);
    }

    /// A hero of class 0 at (x, y) with the melee attack.
    int fighter(int level, int x, int y, int hp = 100, int attack = 20) {
        const int row = hero(0, level);
        Char_SetLocation(row, x, y);
        Char_AddAction(row, kAttack, 1, 0);
        // Comes last, to overwrite whatever attributes the hero was given for its class and level.
        arm(row, hp, attack);
        return row;
    }

    // Fills the pool record by hand, including the action slots. The row takes its id from
    // `kMonsterId`, but life and attack come from the arguments through `arm`.
    int monster(int level, int x, int y, int hp = 30, int attack = 5, int size = 1) {
        const int row = CharMan_Create(CharKind::Monster, kNone);
        CharRecord& c = charPool[row];
        c.monsterId = kMonsterId;
        c.bodySize = size;
        c.levelWord.setMain(level);
        c.side = Side::kMonsters;
        // One behind the current pass number, so the new row does not look as if this pass had
        // already handled it.
        c.processStamp = CharMan_nProcess - 1;
        c.actionSlots[ActSlot::kStand] = SharedAct::kMonsterStand;
        c.actionSlots[ActSlot::kWalk] = SharedAct::kMonsterWalk;
        Char_AddAction(row, kAttack, 1, 0);
        Char_SetLocation(row, x, y);
        // Reads the slot filled above, so the stand action must be assigned before this line.
        c.currentAction = c.actionSlots[ActSlot::kStand];
        arm(row, hp, attack);
        return row;
    }

    /// One field tick, as the game runs it: the selected hero first, then everyone on the map once.
    static void tick() {
        ProcessCharacter();
        // Moves on only after the pass, so the first tick runs at 1000 and the second at 1050;
        // twenty ticks add 1000.
        g_nCurrentTime += 50;
    }

    static void run(int frames) {
        for (int i = 0; i < frames; ++i) tick();
    }

    static int freeActionRecords() {
        int n = 0;
        for (int r = 0; r < kCharacterActRecords; ++r) n += actPool[r].isFree();
        return n;
    }
    // A row counts as free when its `count` is zero, whatever its other fields still hold.
    static int freeEffectRows() {
        int n = 0;
        for (const EffectRow& r : effectPool) n += r.count == 0;
        return n;
    }
    static int freeHateEntries() {
        int n = 0;
        for (const uint32_t e : Hate_nInfo) n += e == HateEntry::kFree;
        return n;
    }
};
