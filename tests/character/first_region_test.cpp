#include <filesystem>

#include "combat_fixture.h"
#include "game/character/attributes.h"
#include "game/character/character_creation.h"
#include "game/character/equipment.h"
#include "game/combat/action_objects.h"
#include "game/data/tables/heroes.h"
#include "game/item/item_creation.h"
#include "pack/bundle.h"
#include "pack/content.h"

namespace {

namespace fs = std::filesystem;

/// The rule tables as they ship: a new hero of each class against the monsters of the first region.
class FirstRegionTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        pack::Problems problems;
        const pack::Content content = pack::readContent(
            fs::path(__FILE__).parent_path().parent_path().parent_path() / "content", problems);
        ASSERT_TRUE(problems.empty())
            << problems.list[0].file << ":" << problems.list[0].line << " " << problems.list[0].reason;
        const pack::Bundle bundle = pack::buildBundle(content, problems);
        ASSERT_TRUE(problems.empty());
        ASSERT_TRUE(pack::loadIntoArena(content, bundle));
        CharMan_Init();
        ItemMan_Init();
        ActMan_Init();
        Hate_Init();
        Effect_Init();
        ActObjMan_Init();
        tSaveVariable[Pref::GameMode] = 7;  // the settings' default
        RandSeed(11);
    }

    /// A level-1 hero as creation makes one: stats of 8, four more in the class's two main stats,
    /// its class actions and its starting gear.
    int newHero(int heroClass, int x, int y) {
        Pool<int, kStatCount> stats{};
        for (int s = 0; s < 6; ++s) stats[s] = 8;
        stats[Class_nStatus1[heroClass]] += 4;
        stats[Class_nStatus2[heroClass]] += 4;
        const int row = CharMan_CreatePlayer(heroClass, stats, 1, false, kNone, kNone);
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

    /// Fights until one side falls or the time runs out; 1 the hero won, -1 it fell, 0 neither.
    int duel(int hero, int monster, int seconds) {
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

constexpr int kFieldRat = 1, kWolf = 3, kOgre = 11;
constexpr const char* kClassNames[] = {"knight", "magician", "priest", "thief", "templar", "ranger"};

TEST_F(FirstRegionTest, ANewHeroOfEachClassWinsTheFirstFights) {
    for (int heroClass = 0; heroClass < 6; ++heroClass)
        for (const int monsterId : {kFieldRat, kWolf}) {
            CharMan_Init();
            ItemMan_Init();
            MapGrid_Reset(20, 20);
            const int hero = newHero(heroClass, 5, 5);
            const int monster = foe(monsterId, 7, 5);
            EXPECT_EQ(duel(hero, monster, 60), 1)
                << kClassNames[heroClass] << " against monster " << monsterId << ": hero "
                << Char_GetAttribute(hero, Attr::Hp) << "/" << Char_GetAttribute(hero, Attr::MaxHp)
                << " attack " << Char_GetAttribute(hero, Attr::Attack) << ", monster "
                << Char_GetAttribute(monster, Attr::Hp) << "/" << Char_GetAttribute(monster, Attr::MaxHp)
                << " attack " << Char_GetAttribute(monster, Attr::Attack);
            EXPECT_GT(Char_GetAttribute(hero, Attr::Hp), 0) << kClassNames[heroClass];
        }
}

TEST_F(FirstRegionTest, TheBossIsTooStrongForANewHero) {
    for (int heroClass = 0; heroClass < 6; ++heroClass) {
        CharMan_Init();
        ItemMan_Init();
        MapGrid_Reset(20, 20);
        const int hero = newHero(heroClass, 5, 5);
        const int boss = foe(kOgre, 7, 5);
        EXPECT_EQ(duel(hero, boss, 120), -1)
            << kClassNames[heroClass] << ": hero " << Char_GetAttribute(hero, Attr::Hp) << ", boss "
            << Char_GetAttribute(boss, Attr::Hp);
    }
}

}  // namespace
