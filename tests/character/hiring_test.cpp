#include <set>

#include "game/character/shortcuts.h"
#include "game/data/ids/items.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/heroes.h"
#include "game/item/item_rules.h"
#include "game/ui/list_builders.h"
#include "game/ui/list_widget.h"
#include "game/ui/popup_menu.h"
#include "region_fixture.h"

// Heroes hired from seals on the shipped tables, and the skills their pages offer them.

namespace {

class HiringTest : public FirstRegionTest {
protected:
    static constexpr int kMainLevel = 30;

    static int seal(int dataId, int heroClass) {
        const int item = ItemMan_Produce(dataId, 0, 0);
        if (item != kNone) Item_SetValue(item, heroClass);
        return item;
    }

    /// The class skills the hero may learn, as the closed bits of its info word leave them.
    static std::set<int> openSkills(int row) {
        const int heroClass = charPool[row].heroClass;
        const int closed = PlayerInfo::ClosedSkills::get(playerData[row].info);
        std::set<int> open;
        for (int i = 0; i < Class_nSkillCount[heroClass]; ++i)
            if (!(closed >> i & 1)) open.insert(Class_nSkillIndex[heroClass] + i);
        return open;
    }
};

TEST_F(HiringTest, APlainSealHeroOpensMoreThanItsEssenceSkillsAndHisSkillPageListsThem) {
    for (int heroClass = 0; heroClass < 6; ++heroClass)
        for (int seed = 1; seed <= 8; ++seed) {
            clearTheField();
            RandSeed(seed);
            const int main = newHero(2, 5, 5, kMainLevel);
            const int hired = Char_CreateHero(main, seal(ItemId::ClassCharm, heroClass));
            ASSERT_NE(hired, kNone) << "class " << heroClass << ", seed " << seed;
            const std::set<int> open = openSkills(hired);
            int essence = 0;
            for (const int skill : open) {
                if (ActData_nEssence[skill]) {
                    ++essence;
                    continue;
                }
                // A hero neither named nor gifted opens only the slow-rising skills beside his essence.
                EXPECT_EQ(ActData_nMaxLevel[skill], 15) << "skill " << skill;
            }
            EXPECT_EQ(essence, 2) << "class " << heroClass << ", seed " << seed;
            EXPECT_GT(open.size(), 2u) << "class " << heroClass << ", seed " << seed;

            // The page shows exactly the open skills, each in its cell; with his points he can take a
            // first level of some skill beyond his essence ones.
            pSelectedCharacter = hired;
            Skill_MakeArray(hired, ListType::Skills);
            std::set<int> listed;
            bool learnableBeyondEssence = false;
            for (int cell = 0; cell < 12; ++cell) {
                const int entry = Array_nList[cell];
                if (entry == kNone) continue;
                const int action = SkillEntry::Action::get(static_cast<uint32_t>(entry));
                listed.insert(action);
                EXPECT_EQ(ActData_nOrder[action], cell) << "skill " << action;
                if (!ActData_nEssence[action] && SkillEntry::Learnable::get(static_cast<uint32_t>(entry)))
                    learnableBeyondEssence = true;
            }
            EXPECT_EQ(listed, open) << "class " << heroClass << ", seed " << seed;
            EXPECT_TRUE(learnableBeyondEssence) << "class " << heroClass << ", seed " << seed;
        }
}

}  // namespace
