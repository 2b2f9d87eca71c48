/*
 * Follows launched objects from their creation through flight or fuse to their effect and the
 * return of their pool slot. A test places characters with the fixture, launches with
 * ActObjMan_Set or Char_ProcessAction, and then steps ActObjMan_Process by hand or through flyOut,
 * which also moves the shared clock on. The fixture's learned holds the action record of the
 * archer made last, so tests with several archers or actions must mind which one it names. Later
 * tests check that objects, map items and character records stay in step when one of them goes
 * away, ending with a long random fight that must leave the pools as they were.
 */
#include "game/combat/action_objects.h"

#include "combat/action_fixture.h"
#include "game/character/character_images.h"
#include "game/data/ids/items.h"
#include "game/item/item_rules.h"
#include "game/item/map_items.h"

namespace {

// An offset from the object to its aim, the index of the first image of the set, and the rotation
// and image that should come out.
struct ImageCase {
    int dx, dy, base;
    int rotation, image;
};

// The slope is |dy| x 100 / |dx|, so (5, 1) gives 20 and (1, 6) gives 600; a dx of 0 needs its own
// path. One quadrant's images serve all four by rotation. A quarter turn swaps steep and shallow,
// which is why steep is image 1 down and right but image 3 down and left.
TEST_F(ActionObjectTest, ImageFollowsTheFlightsAngle) {
    const int hero = archer(5, 5, ActionId::Arrow);
    const int index = ActObjMan_Set(learned, hero, kNone, 0);
    const ImageCase cases[] = {
        {0, 3, 0, ActObjRotation::kNone, 0},            // straight down
        {0, -3, 0, ActObjRotation::kHalf, 0},           // straight up
        {3, 0, 0, ActObjRotation::kThreeQuarters, 0},   // right
        {-3, 0, 0, ActObjRotation::kQuarter, 0},        // left
        {5, 1, 0, ActObjRotation::kThreeQuarters, 0},   // a slope of 20 is still level
        {1, 6, 0, ActObjRotation::kNone, 0},            // and one above 503 still upright
        {1, 5, 0, ActObjRotation::kNone, 1},            // steep, down and right
        {1, 1, 0, ActObjRotation::kNone, 2},            // diagonal
        {-1, 2, 0, ActObjRotation::kQuarter, 3},        // steep, down and left
        {-2, -1, 4, ActObjRotation::kHalf, 7},          // shallow, up and left, empowered
        {3, -1, 0, ActObjRotation::kThreeQuarters, 1},  // shallow, up and right
    };
    for (const ImageCase& c : cases) {
        // The same object is reused for each case, so rotation and image must both be written
        // every time or a value from the case before would remain.
        ActObj_SetImg(index, c.dx, c.dy, c.base);
        EXPECT_EQ(actobjPool[index].rotation, c.rotation) << c.dx << ", " << c.dy;
        EXPECT_EQ(actobjPool[index].imageIndex, c.image) << c.dx << ", " << c.dy;
    }
}

TEST_F(ActionObjectTest, ArrowFliesToItsTargetAndHitsOnce) {
    const int hero = archer(2, 2, ActionId::Arrow);
    const int wolf = target(8, 2);
    const int index = ActObjMan_Set(learned, hero, wolf, 0);
    ASSERT_NE(index, kNone);
    EXPECT_EQ(actobjPool[index].x, charPool[hero].screenX + 16);
    EXPECT_EQ(actobjPool[index].y, charPool[hero].screenY + 16);
    // The launch point lies 16 pixels below the hero's top edge, so without this the flight would
    // slant and the step along x would not be a plain 10.
    actobjPool[index].y = charPool[wolf].screenY;  // level with its aim

    ActObjMan_Process();
    // An arrow keeps to two steps of 10 pixels a frame, straight at its aim.
    EXPECT_EQ(actobjPool[index].x, charPool[hero].screenX + 36);
    EXPECT_EQ(actobjPool[index].stepX, 10);
    EXPECT_EQ(hp(wolf), 100);

    EXPECT_NE(flyOut(), kNone);
    EXPECT_LT(hp(wolf), 100);
    // The lower bound also rules out a second hit: two would cost at least 2 x 18 = 36.
    EXPECT_GE(hp(wolf), 100 - 22);  // one hit of 20, give or take its tenth
}

// With no distance along x, the step must be worked out without dividing by it, and the whole
// speed goes into y: two steps of 10 make 20 pixels in the frame.
TEST_F(ActionObjectTest, ObjectAlignedWithItsAimMovesStraightAlongY) {
    const int hero = archer(3, 2, ActionId::Arrow);
    const int wolf = target(3, 9);
    const int index = ActObjMan_Set(learned, hero, wolf, 0);
    ActObjRecord& o = actobjPool[index];
    // The launch point is 16 pixels to the right of the hero's own column, which would make the
    // flight slant.
    o.x = charPool[wolf].screenX;  // the aim's column, since no image shifts the middle
    const int y = o.y;
    ActObjMan_Process();
    EXPECT_EQ(o.x, charPool[wolf].screenX);
    EXPECT_EQ(o.y, y + 20);
    EXPECT_EQ(o.stepX, 0);
    EXPECT_EQ(o.stepY, 10);
}

TEST_F(ActionObjectTest, TargetThatFallsInFlightTakesNoHit) {
    const int hero = archer(2, 2, ActionId::Arrow);
    const int wolf = target(9, 2);
    ActObjMan_Set(learned, hero, wolf, 0);
    // One frame passes before the target falls, so the arrow is already under way. The next frame
    // must drop it without running its units.
    ActObjMan_Process();
    charPool[wolf].states.set(CharState::Dead);
    ActObjMan_Process();
    EXPECT_EQ(liveObjects(), 0);
    EXPECT_EQ(hp(wolf), 100);
}

TEST_F(ActionObjectTest, FastFireBallStillArrives) {
    // A fire ball speeds up as it flies; from 218 pixels off it would reach 20 pixels a step just
    // as it leapt over the small zone around its aim, and then swing about it for ever.
    const int hero = archer(1, 5, ActionId::FireBall);
    const int wolf = target(12, 5, 1000);
    ActObjRecord& o = actobjPool[ActObjMan_Set(learned, hero, wolf, 0)];
    o.x = charPool[wolf].screenX - 218;
    o.y = charPool[wolf].screenY;
    // The frame limit in flyOut turns an endless flight into kNone, so a fire ball circling its
    // aim fails here instead of hanging the run.
    EXPECT_NE(flyOut(), kNone);
    EXPECT_LT(hp(wolf), 1000);
}

TEST_F(ActionObjectTest, ArrowLandsOnlyWithinNinePixelsOfItsAim) {
    // Ten pixels a step is slow enough for the nine-pixel zone: 20 pixels off, the arrow takes
    // two steps onto its aim and lands in the next frame, not at the end of the first.
    const int hero = archer(1, 5, ActionId::Arrow);
    const int wolf = target(12, 5);
    ActObjRecord& o = actobjPool[ActObjMan_Set(learned, hero, wolf, 0)];
    int ax = 0, ay = 0;
    // The aim is the middle of the body, not its screen corner; the distance has to be measured
    // from there for the 20 pixels to be exact.
    Char_GetPixel(wolf, ax, ay, 0, 0, 0, 0, CharAnchor::kCentre);
    o.x = ax - 20;
    o.y = ay;
    ActObjMan_Process();
    EXPECT_EQ(o.x, ax);
    EXPECT_NE(o.state, -1);
    ActObjMan_Process();
    EXPECT_EQ(o.state, -1);
}

TEST_F(ActionObjectTest, EleventhObjectIsLost) {
    const int hero = archer(2, 2, ActionId::Arrow);
    const int wolf = target(12, 2);
    // Nothing is processed between the launches, so no slot comes free: they fill in order from 0,
    // and one more is refused without displacing any.
    for (int i = 0; i < kActObjPoolSize; ++i) EXPECT_EQ(ActObjMan_Set(learned, hero, wolf, 0), i);
    EXPECT_EQ(ActObjMan_Set(learned, hero, wolf, 0), kNone);
}

TEST_F(ActionObjectTest, EmpoweredArrowStuns) {
    const int hero = archer(2, 2, ActionId::Arrow);
    // Must be set before the launch, since the object already carries its empowered image when
    // ActObjMan_Set returns.
    Char_SetAttribute(hero, Attr::ActionObjectChance, 100);
    const int wolf = target(6, 2);
    const int index = ActObjMan_Set(learned, hero, wolf, 0);
    EXPECT_GE(actobjPool[index].imageIndex, kEmpoweredImageBase);
    ASSERT_NE(flyOut(), kNone);
    EXPECT_TRUE(charPool[wolf].has(CharState::Stunned));
}

// The splash is a square of two cells each way around the target at (8, 5): columns 6 to 10 and
// rows 3 to 7. The second hero stands inside it at (9, 5) and is spared as a friend of the archer.
TEST_F(ActionObjectTest, IceArrowSplashesEnemiesAroundItsTarget) {
    const int hero = archer(2, 5, ActionId::IceArrow);
    const int wolf = target(8, 5);
    const int near = target(10, 7);        // two cells off on both axes: inside
    const int far = target(11, 5);         // three cells off: outside
    const int big = target(7, 3, 100, 2);  // a 2 x 2 body covering four cells of the square
    const int friendHero = fighter(1, 9, 5);
    ActObjMan_Set(learned, hero, wolf, 0);
    ASSERT_NE(flyOut(), kNone);

    // Each takes 5 + 20 x 150 / 100 = 35, give or take its tenth, once.
    for (const int victim : {wolf, near, big}) {
        EXPECT_LE(hp(victim), 100 - 31) << victim;
        // A body counted once for each of its cells would lose at least 4 x 31 HP, so this bound
        // shows that the large one is hit once.
        EXPECT_GE(hp(victim), 100 - 39) << victim;
        EXPECT_TRUE(charPool[victim].has(CharState::Rooted)) << victim;
    }
    EXPECT_EQ(hp(far), 100);
    EXPECT_EQ(hp(friendHero), 100);
}

// Laying the bomb creates two things that must end together, an object that keeps the time and an
// item on the hero's tile. The blast reaches two cells each way: (7, 6) is inside, (8, 5) is not.
TEST_F(ActionObjectTest, BombExplodesAfterItsFuseAndTakesItsItem) {
    const int hero = archer(5, 5, ActionId::Bomb);
    const int near = target(7, 6);
    const int big = target(3, 3, 100, 2);
    const int far = target(8, 5);
    CharRecord& h = charPool[hero];
    h.currentAction = learned;
    Char_ProcessAction(hero);
    ASSERT_EQ(liveObjects(), 1);
    ASSERT_EQ(ItemMap_GetCount(5, 5), 1);
    // Taken now because the blast clears the map entry, and the item's row is needed afterwards to
    // see that it was freed.
    const int bombItem = ItemMapEntry::item(ItemMap_nInfo[0]);
    EXPECT_EQ(Item_GetItemData(bombItem), ItemId::Bomb);

    // A pause of ten seconds does not count toward the fuse.
    ActObjMan_AddPauseTime(10000);
    // By the clock alone 3050 ms have gone by, but the pause has pushed the blast back by 10000.
    // Two frames are run because the blast comes in the second frame after the fuse ends; one
    // would prove nothing. At 13050 ms it is due.
    g_nCurrentTime += 3000 + 50;
    ActObjMan_Process();
    ActObjMan_Process();
    EXPECT_EQ(hp(near), 100);
    g_nCurrentTime += 10000;
    ActObjMan_Process();  // step 0
    EXPECT_EQ(hp(near), 100);
    ActObjMan_Process();  // step 1: the blast
    for (const int victim : {near, big}) {
        EXPECT_LE(hp(victim), 100 - 18) << victim;
        EXPECT_GE(hp(victim), 100 - 22) << victim;
        EXPECT_TRUE(charPool[victim].has(CharState::Stunned)) << victim;
    }
    EXPECT_EQ(hp(far), 100);
    EXPECT_EQ(hp(hero), 100);
    // The item has to vanish from the tile's count, from the map's own mark and from the item
    // pool; missing one would leave a ghost item or a leaked row.
    EXPECT_EQ(ItemMap_GetCount(5, 5), 0);
    EXPECT_FALSE(Map_GetItem(5, 5));
    EXPECT_TRUE(itemPool[bombItem].isFree());
    // It lingers for its blast's drawing, then goes.
    for (int i = 0; i < 8; ++i) ActObjMan_Process();
    EXPECT_EQ(liveObjects(), 1);
    // Eight frames after the blast the object still holds its slot; the ninth gives it back.
    ActObjMan_Process();
    EXPECT_EQ(liveObjects(), 0);
}

TEST_F(ActionObjectTest, FreeingTheBombersRecordTakesItsBombAway) {
    const int hero = archer(5, 5, ActionId::Bomb);
    const int other = archer(9, 9, ActionId::Arrow);
    const int wolf = target(12, 12);
    // Looked up by its action because learned was overwritten when the second archer was made.
    charPool[hero].currentAction = Char_SearchAction(hero, ActionId::Bomb);
    Char_ProcessAction(hero);
    ActObjMan_Set(learned, other, wolf, 0);
    ASSERT_EQ(liveObjects(), 2);

    CharMan_Dellocate(hero);
    // Only the leaving hero's object goes. The other archer's arrow must survive, so the clearing
    // has to go by owner.
    EXPECT_EQ(liveObjects(), 1);
    EXPECT_EQ(ItemMap_GetCount(5, 5), 0);
    EXPECT_FALSE(Map_GetItem(5, 5));
}

// The object is what later removes the item, so an item laid without one would stay on the map.
// Here learned is still the bomb, since adding the arrow directly does not change it.
TEST_F(ActionObjectTest, BombWithAFullPoolLaysNoItem) {
    const int hero = archer(5, 5, ActionId::Bomb);
    const int arrows = Char_AddAction(hero, ActionId::Arrow, 1, 0);
    const int wolf = target(12, 12);
    for (int i = 0; i < kActObjPoolSize; ++i) ActObjMan_Set(arrows, hero, wolf, 0);
    charPool[hero].currentAction = learned;
    Char_ProcessAction(hero);
    EXPECT_EQ(ItemMap_GetCount(5, 5), 0);
}

// Learning the action again at level 2 can give the hero another record while an arrow is in
// flight. The arrow reads its action through that record, so it must be moved to the one now in
// use.
TEST_F(ActionObjectTest, UpgradedSkillKeepsItsObjectsPointingAtTheLiveRecord) {
    const int hero = archer(2, 2, ActionId::Arrow);
    const int wolf = target(12, 2);
    const int index = ActObjMan_Set(learned, hero, wolf, 0);
    const int upgraded = Char_AddAction(hero, ActionId::Arrow, 2, 0);
    ASSERT_NE(upgraded, kNone);
    EXPECT_EQ(actobjPool[index].record, upgraded);
}

TEST_F(ActionObjectTest, LongBrawlLeavesEveryPoolAsItFoundIt) {
    nGameState = GAMESTATE_MENU;  // drawing without the bars above allies, which need the screen
    // The counts are taken before anybody is recruited, so everything that the fight uses has to
    // be given back to match them.
    const int usedItems = ItemMan_CountUsed();
    const int freeRecords = freeActionRecords();
    // A fixed seed makes the run repeatable, which the minimum counts at the end depend on.
    RandSeed(11);
    const int specials[] = {ActionId::Arrow,  ActionId::FireBall, ActionId::Bomb,    ActionId::Volley,
                            ActionId::Charge, ActionId::Spin,     ActionId::IceArrow};
    auto recruit = [&](int x, int y) {
        const int row = fighter(1, x, y);
        for (const int act : specials) Char_AddAction(row, act, 1, 0);
        return row;
    };
    auto freeCell = [](int& x, int& y) {
        for (int tries = 0; tries < 50; ++tries) {
            // Rand leaves out its upper bound, as its use below as an index into seven actions and
            // three heroes requires, so this gives 0 to 19.
            x = Rand(0, 20);
            y = Rand(0, 20);
            if (Map_GetObject(x, y) == kNone) return true;
        }
        // After 50 taken cells x and y still hold the last one tried, so callers must heed the
        // result before placing anybody.
        return false;
    };
    auto remove = [](int row) {
        // The map cells are cleared first, while the record still holds its tile and size; freeing
        // the row does not do it for the caller.
        for (int dy = 0; dy < charPool[row].bodySize; ++dy)
            for (int dx = 0; dx < charPool[row].bodySize; ++dx)
                Map_ResetObject(charPool[row].tileX + dx, charPool[row].tileY + dy);
        CharMan_Dellocate(row);
    };
    int kills = 0, mostObjects = 0, bombs = 0;
    int heroes[3] = {recruit(2, 2), recruit(10, 10), recruit(17, 3)};
    for (int frame = 0; frame < 3000; ++frame) {
        int monsters = 0;
        for (int row = kFirstMonsterRow; row < kCharPoolSize; ++row) monsters += !charPool[row].isFree();
        int x = 0, y = 0;
        if (monsters < 8 && freeCell(x, y)) target(x, y, 60);
        for (int& hero : heroes) {
            CharRecord& h = charPool[hero];
            // Healing each frame keeps the heroes fighting through the whole run.
            Char_SetAttribute(hero, Attr::Hp, 100);
            const int foe = kFirstMonsterRow + Rand(0, kCharPoolSize - kFirstMonsterRow);
            // Heroes act on even frames only, and the random row may be empty, so many turns pass
            // without an action.
            if (frame % 2 != 0 || !Char_CheckValid(foe)) continue;
            h.currentAction = Char_SearchAction(hero, specials[Rand(0, 7)]);
            h.target = foe;
            Char_ResetTargetList(hero);
            h.targetList[0] = foe;
            h.targetCount = 1;
            h.direction = Rand(0, 4);
            // Random counters enter the action at different stages, so its units meet states that
            // a tidy sequence would not bring about.
            h.repeatCounter = Rand(0, 3);
            h.activeFramesDone = Rand(0, 2);
            Char_ProcessAction(hero);
        }
        ActObjMan_Process();
        for (int row = 0; row < kCharPoolSize; ++row) {
            if (charPool[row].isFree()) continue;
            if (Char_GetAttribute(row, Attr::Hp) < 1) {
                // The fallen leave after the objects have moved, which takes targets away from
                // objects still in flight. The row is free from here on, so the loop skips placing
                // and drawing it.
                remove(row);
                ++kills;
                continue;
            }
            Char_ProcessLoc(row);
            Char_Draw(row);
        }
        ActObjMan_Draw();
        mostObjects = std::max(mostObjects, liveObjects());
        // Adds up over frames, so a bomb that stays in this state for several of them counts more
        // than once.
        for (int i = 0; i < kActObjPoolSize; ++i) bombs += ActObjMan_IsBomb(i) && actobjPool[i].state == 2;
        // Now and then a hero leaves in the middle of it all, and another takes its place.
        if (frame % 250 == 249 && freeCell(x, y)) {
            // A reference, so that the newcomer's row replaces the old one in heroes. This comes
            // round at frames 249, 499 and so on, twelve times at most, and may catch the hero
            // with objects still out.
            int& leaving = heroes[Rand(0, 3)];
            remove(leaving);
            leaving = recruit(x, y);
        }
        g_nCurrentTime += 50;
    }
    for (int row = 0; row < kCharPoolSize; ++row)
        if (!charPool[row].isFree()) remove(row);
    // One more frame lets objects whose characters are gone give back their slots before the
    // counts.
    ActObjMan_Process();

    EXPECT_GT(kills, 100);
    // The pool must have been full at some point, so the refusal of further objects was part of
    // the fight as well.
    EXPECT_EQ(mostObjects, kActObjPoolSize);
    EXPECT_GT(bombs, 10);  // went off
    EXPECT_EQ(liveObjects(), 0);
    EXPECT_EQ(ItemMan_CountUsed(), usedItems);
    for (int entry = 0; entry < kMapItemCount; ++entry) EXPECT_EQ(ItemMap_nInfo[entry], ItemMapEntry::kFree);
    EXPECT_EQ(freeActionRecords(), freeRecords);
    // With every character removed, these pools are compared with their full size rather than with
    // an earlier count.
    EXPECT_EQ(freeEffectRows(), kEffectRows);
    EXPECT_EQ(freeHateEntries(), kHateEntries);
    EXPECT_EQ(freeRows(), kCharPoolSize);
}

}  // namespace
