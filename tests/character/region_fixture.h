#pragma once

#include "combat_fixture.h"
#include "game/character/attributes.h"
#include "game/character/character_creation.h"
#include "game/character/equipment.h"
#include "game/combat/action_objects.h"
#include "game/data/tables/heroes.h"
#include "game/item/item_creation.h"
#include "item/shipped_tables.h"

/// The rule tables as they ship: a new hero of each class against the monsters of the first region.
class FirstRegionTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        ASSERT_TRUE(item_test::loadShippedTables());
        clearTheField();
        monsterLevelLift = 0;
        tSaveVariable[Pref::GameMode] = 7;  // the settings' default
        RandSeed(11);
    }

    /// Empties the pools of characters, items, actions, hate, effects and flying objects.
    static void clearTheField() {
        CharMan_Init();
        ItemMan_Init();
        ActMan_Init();
        Hate_Init();
        Effect_Init();
        ActObjMan_Init();
    }

    /// A hero as creation makes one: stats of 8, four more in the class's two main stats, its class
    /// actions and its starting gear.
    int newHero(int heroClass, int x, int y, int level = 1) {
        Pool<int, kStatCount> stats{};
        for (int s = 0; s < 6; ++s) stats[s] = 8;
        stats[Class_nStatus1[heroClass]] += 4;
        stats[Class_nStatus2[heroClass]] += 4;
        const int row = CharMan_CreatePlayer(heroClass, stats, level, false, kNone, kNone);
        for (int r = 0; r < ClassAct.rows; ++r)
            if (ClassAct_nClass[r] == heroClass && ClassAct_nActData[r] > 1)
                Char_AddAction(row, ClassAct_nActData[r], 1, 0);
        for (const int id : Class_BaseItem[heroClass].records) {
            const int item = ItemMan_Produce(id, 0, 0);
            if (item != kNone && !Char_WearItem(row, item, false)) ItemMan_Dellocate(item);
        }
        Char_SetLocation(row, x, y);
        Char_SetAttribute(row, Attr::Hp, Char_GetAttribute(row, Attr::MaxHp));
        Char_SetAttribute(row, Attr::Mp, Char_GetAttribute(row, Attr::MaxMp));
        return row;
    }

    int foe(int monsterId, int x, int y) {
        const int row = CharMan_Create(CharKind::Monster, kNone);
        CharRecord& c = charPool[row];
        c.monsterId = monsterId;
        c.levelWord.setMain(Monster_nLevel[monsterId]);
        c.side = Side::kMonsters;
        c.processStamp = CharMan_nProcess - 1;
        c.actionSlots[ActSlot::kStand] = SharedAct::kMonsterStand;
        c.actionSlots[ActSlot::kWalk] = SharedAct::kMonsterWalk;
        Char_AddAction(row, Monster_nDefaultAttack[monsterId], 1, 0);
        Char_SetLocation(row, x, y);
        c.currentAction = c.actionSlots[ActSlot::kStand];
        Char_SetAttribute(row, Attr::Hp, Char_GetAttribute(row, Attr::MaxHp));
        return row;
    }

    /// A monster as a spawn point makes one: at its table level, with its look's or its boss row's
    /// skills and its worth in experience.
    static int spawn(int monsterId, int x, int y) {
        return CharMan_CreateMonster(monsterId, Monster_nLevel[monsterId] + monsterLevelLift, x, y, 0, true,
                                     true);
    }
    /// Levels that the ground adds to every monster's own (the far shore's fields add ten).
    static inline int monsterLevelLift = 0;

    /// Fights until one side falls or the time runs out; 1 the hero won, -1 it fell, 0 neither.
    int duel(int hero, int monster, int seconds) {
        // A foe that was never made (the image slots were full) would read as one that fell.
        if (!Char_CheckValid(hero) || !Char_CheckValid(monster)) {
            ADD_FAILURE() << "the duel has no hero or no foe";
            return 0;
        }
        const int attack = charPool[hero].actionSlots[ActSlot::kDefaultAttack];
        Char_SetAction(hero, attack, monster);
        for (int frame = 0; frame < seconds * 20; ++frame) {
            tick();
            ActObjMan_Process();
            if (!Char_CheckValid(monster)) return 1;
            if (!Char_CheckValid(hero)) return -1;
            if (charPool[hero].currentAction != attack &&
                Char_CheckDoAction(hero, attack, g_nCurrentTime) == 3)
                Char_SetAction(hero, attack, monster);
        }
        return 0;
    }
};
