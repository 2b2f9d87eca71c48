#include "game/character/effect_drawing.h"

#include "combat_fixture.h"
#include "game/character/action_effects.h"
#include "game/character/character_drawing.h"

namespace {

// Drawing without pictures: nothing reaches the screen, but the entries age and the records change
// exactly as they do on it.
class EffectDrawingTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        nGameState = GAMESTATE_MENU;  // no bar above allies, which needs the screen
        EffectDrawing_Reset();
    }

    /// How many frames an entry that the selected hero gives is drawn before its row is given back.
    static int framesShown(int row, int type, int value) {
        Char_AddEffect(pSelectedCharacter, row, type, value);
        int frames = 0;
        while (charPool[row].effectRow != kNone && frames < 100) {
            Char_Draw(row);
            ++frames;
        }
        return frames;
    }
};

struct Lifetime {
    int type, value, frames;
    bool onEnemy = false;
};

TEST_F(EffectDrawingTest, EntriesLiveTheirFramesAndFreeTheirRow) {
    const int hero = fighter(1, 5, 5);
    const int wolf = monster(1, 7, 5);
    pSelectedCharacter = hero;
    const Lifetime cases[] = {
        {1, 0, 13},         // level up
        {1, 1, 15},         // appearing
        {16, 0, 13},        // heal
        {6, 40, 9},         // damage
        {7, 80, 11, true},  // critical damage, as the hero sees it dealt
        {28, 5, 6},         // a follow call, as long as its value says
        {20, 0, 12},        // buff start
        {2, 0, 1},          // a hit flash is gone after one drawing
        {37, 0, 1},         // a type with no look is emptied at once
    };
    for (const Lifetime& c : cases)
        EXPECT_EQ(framesShown(c.onEnemy ? wolf : hero, c.type, c.value), c.frames) << c.type;
    EXPECT_EQ(freeEffectRows(), kEffectRows);
}

TEST_F(EffectDrawingTest, EntriesAgeTogetherAndOnlyWhileDrawn) {
    const int hero = fighter(1, 5, 5);
    pSelectedCharacter = hero;
    Char_AddEffect(hero, hero, 3, 0);   // a hit, 5 frames
    Char_AddEffect(hero, hero, 36, 9);  // mana, 11 frames
    for (int i = 0; i < 5; ++i) Char_Draw(hero);
    const EffectRow& r = effectPool[charPool[hero].effectRow];
    EXPECT_EQ(r.count, 1u);
    const uint32_t mana = r.entry(kFirstSharedEntry + 1);
    EXPECT_EQ(static_cast<int>(EffectEntry::Age::get(mana)), 5);
    EXPECT_EQ(static_cast<int>(EffectEntry::Value::get(mana)), 9);
}

TEST_F(EffectDrawingTest, SpecialEntryHidesOrFadesTheBody) {
    const int hero = fighter(1, 5, 5);
    pSelectedCharacter = hero;
    Char_AddEffect(hero, hero, EffectType::kAppearing, 1);
    EXPECT_TRUE(Char_DrawFixedEffects(hero, 0).hidden);
    Char_FreeEffect(hero);

    Char_AddEffect(hero, hero, EffectType::kAppearing, 2);  // fading out
    for (int i = 0; i < 5; ++i) Char_Draw(hero);
    EXPECT_EQ(Char_DrawFixedEffects(hero, 0).alpha, 2);
    for (int i = 0; i < 4; ++i) Char_Draw(hero);
    EXPECT_EQ(Char_DrawFixedEffects(hero, 0).alpha, 3);  // never past 3
    EXPECT_FALSE(Char_DrawFixedEffects(hero, 0).hidden);
}

TEST_F(EffectDrawingTest, EnchantStrikeLookIsShownOnce) {
    const int hero = fighter(1, 5, 5);
    CharRecord& h = charPool[hero];
    const int attack = h.actionSlots[ActSlot::kDefaultAttack];
    h.currentAction = attack;
    actPool[attack].effectIndex = kEnchantStrikeEffect;
    h.frameCounter = 3;  // the strike is on screen
    Char_DrawEffectDefault(hero, EffectLayer::kInFront);
    EXPECT_EQ(actPool[attack].effectIndex, kEnchantStrikeEffect);
    h.frameCounter = 6;  // its row has nothing more to show
    ASSERT_EQ(ActEff_nEffect[kEnchantStrikeEffect][h.frameCounter - 1], kNone);
    Char_DrawEffectDefault(hero, EffectLayer::kInFront);
    EXPECT_EQ(actPool[attack].effectIndex, kNone);
}

TEST_F(EffectDrawingTest, BuffStartLookComesFromThePartysCaster) {
    const int first = fighter(1, 5, 5);
    const int second = fighter(1, 6, 5);
    nPlayerList[0] = first;
    nPlayerList[1] = second;
    pSelectedCharacter = first;
    charPool[second].currentAction = Char_AddAction(second, 71, 1, 0);
    Char_AddEffect(first, first, 20, 0);
    Char_Draw(first);
    EXPECT_EQ(BuffEffectType, 1);

    // Once decided it stays, whatever the party does next, until another buff starts.
    charPool[second].currentAction = charPool[second].actionSlots[ActSlot::kStand];
    for (int i = 0; i < 20; ++i) Char_Draw(first);
    EXPECT_EQ(BuffEffectType, 1);
}

TEST_F(EffectDrawingTest, ShownImageFollowsTheFrameAndFacing) {
    const int hero = fighter(1, 5, 5);
    CharRecord& h = charPool[hero];
    h.firstImage = 1;
    h.currentAction = h.actionSlots[ActSlot::kDefaultAttack];
    h.frameCounter = 2;
    const int frame = Char_GetActionFrame(hero, h.currentAction, 2, 0);
    ASSERT_GT(frame, 0);
    h.direction = Direction::kUp;
    Char_ProcessImg(hero);
    EXPECT_EQ(h.shownImage, 1 + 3 * frame + 2);
    h.direction = Direction::kRight;  // drawn as the left image, mirrored
    Char_ProcessImg(hero);
    EXPECT_EQ(h.shownImage, 1 + 3 * frame + 1);
}

}  // namespace
