#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "game/character/character_images.h"
#include "game/character/party.h"
#include "game/data/tables/items.h"
#include "game/item/inventory.h"
#include "game/item/item_rules.h"
#include "game/item/map_items.h"
#include "region_fixture.h"

/// A region's fights with parties: heroes of a level in the plain gear of that level, on an empty
/// field, swinging their default attacks.
class PartyFightTest : public FirstRegionTest {
protected:
    /// An empty 20 x 20 field, with empty bags, nothing on the ground, no party and no image sets
    /// loaded, as a new game has: no fight inherits the gear an earlier one took off (the ground
    /// would free the oldest of it, whose record a new piece has taken, to make room), the heroes
    /// it made or the image sets of its fighters, which fill the image slots until no monster can
    /// be made.
    static void freshField() {
        clearTheField();
        ItemMap_Init();
        CharImg_InitGame();
        Inven_Init();
        Party_Init();
        MapGrid_Reset(20, 20);
    }

    /// Which pieces a hero is dressed in: only the plain kinds, or the best kind of any sort.
    enum class Gear { Plain, Best };

    /// Replaces each piece the hero wears with the kind of its item class of the highest level the
    /// hero may wear, plain (neither fixed, epic nor unique) unless the best of any kind is asked
    /// for, and fills life and mana again.
    static void outfit(int hero, int level, Gear gear = Gear::Plain) {
        constexpr int kSpecialKinds = 4 | 16 | 32;
        for (int slot = 0; slot < Equip::kSlots; ++slot) {
            const int worn = charPool[hero].equipment[slot];
            if (worn == kNone) continue;
            const int itemClass = Item_GetClass(worn);
            int best = kNone;
            for (int id = 0; id < ItemData.rows; ++id)
                if (ItemData_nClass[id] == itemClass &&
                    (gear == Gear::Best || (ItemData_nType[id] & kSpecialKinds) == 0) &&
                    ItemData_nLevelLimit[id] <= level &&
                    (best == kNone || ItemData_nLevelLimit[id] > ItemData_nLevelLimit[best]))
                    best = id;
            if (best == kNone || best == Item_GetItemData(worn)) continue;
            Char_UnwearToInven(hero, slot, kNone, kNone);
            const int item = ItemMan_Produce(best, 0, 0);
            if (item != kNone && !Char_WearItem(hero, item, false)) ItemMan_Dellocate(item);
        }
        Char_SetAttribute(hero, Attr::Hp, Char_GetAttribute(hero, Attr::MaxHp));
        Char_SetAttribute(hero, Attr::Mp, Char_GetAttribute(hero, Attr::MaxMp));
    }

    /// Three heroes of the level in its gear, the class given and the two classes after it but one.
    std::vector<int> party(int heroClass, int level, Gear gear = Gear::Plain) {
        std::vector<int> heroes;
        for (const int member : {heroClass, (heroClass + 2) % 6, (heroClass + 4) % 6}) {
            heroes.push_back(newHero(member, 5, 4 + static_cast<int>(heroes.size()), level));
            outfit(heroes.back(), level, gear);
        }
        return heroes;
    }

    /// As `duel`, for a party that each keeps swinging its default attack at the one monster.
    int brawl(const std::vector<int>& heroes, int monster, int seconds) {
        if (!Char_CheckValid(monster)) {
            ADD_FAILURE() << "the fight has no foe";
            return 0;
        }
        for (int frame = 0; frame < seconds * 20; ++frame) {
            tick();
            ActObjMan_Process();
            if (!Char_CheckValid(monster)) return 1;
            bool standing = false;
            for (const int hero : heroes) {
                if (!Char_CheckValid(hero)) continue;
                standing = true;
                const int attack = charPool[hero].actionSlots[ActSlot::kDefaultAttack];
                if (charPool[hero].currentAction != attack &&
                    Char_CheckDoAction(hero, attack, g_nCurrentTime) == 3)
                    Char_SetAction(hero, attack, monster);
            }
            if (!standing) return -1;
        }
        return 0;
    }
    static constexpr const char* kClassNames[] = {"knight", "magician", "priest",
                                                  "thief",  "templar",  "ranger"};
    /// Stands for "each monster's own level" where a level is asked for.
    static constexpr int kTheirLevel = -1;

    /// For every class, a lone hero of the level in its gear beats each monster.
    void expectALoneHeroBeats(std::initializer_list<int> monsters, int level) {
        for (int heroClass = 0; heroClass < 6; ++heroClass)
            for (const int monsterId : monsters) {
                freshField();
                const int hero = newHero(heroClass, 5, 5, level);
                outfit(hero, level);
                const int monster = spawn(monsterId, 7, 5);
                ASSERT_NE(monster, kNone) << "monster " << monsterId;
                EXPECT_EQ(duel(hero, monster, 90), 1)
                    << kClassNames[heroClass] << " against monster " << monsterId << ": hero "
                    << Char_GetAttribute(hero, Attr::Hp) << ", monster "
                    << Char_GetAttribute(monster, Attr::Hp);
            }
    }

    /// For every class leading, a party of the level (or of each monster's own) beats each monster.
    void expectAPartyBeats(std::span<const int> monsters, int level) {
        for (const int monsterId : monsters)
            for (int heroClass = 0; heroClass < 6; ++heroClass) {
                freshField();
                const std::vector<int> heroes = party(
                    heroClass, level == kTheirLevel ? Monster_nLevel[monsterId] + monsterLevelLift : level);
                const int monster = spawn(monsterId, 7, 5);
                ASSERT_NE(monster, kNone) << "monster " << monsterId;
                EXPECT_EQ(brawl(heroes, monster, 120), 1)
                    << "a party led by a " << kClassNames[heroClass] << " against monster " << monsterId
                    << ": monster " << Char_GetAttribute(monster, Attr::Hp);
            }
    }
    void expectAPartyBeats(std::initializer_list<int> monsters, int level) {
        expectAPartyBeats(std::span<const int>(monsters.begin(), monsters.size()), level);
    }

    /// Default attacks alone are not enough for a boss: over four draws of the dice, parties of its
    /// level mostly fall before it (at most 8 of 24 fights won), and parties of `above` win at least
    /// as often. A party that brings its skills and potions is the one that wins at its level.
    void expectTheBossTakesMoreThanDefaultAttacks(int bossId, int level, int above) {
        int winsAtItsLevel = 0, winsAboveIt = 0;
        for (int heroClass = 0; heroClass < 6; ++heroClass)
            for (const int partyLevel : {level, above})
                for (int seed = 1; seed <= 4; ++seed) {
                    RandSeed(seed);
                    freshField();
                    const std::vector<int> heroes = party(heroClass, partyLevel);
                    const int boss = spawn(bossId, 7, 5);
                    ASSERT_NE(boss, kNone);
                    if (brawl(heroes, boss, 120) == 1) ++(partyLevel == level ? winsAtItsLevel : winsAboveIt);
                }
        EXPECT_LE(winsAtItsLevel, 8) << "of 24 fights";
        EXPECT_GE(winsAboveIt, 8) << "of 24 fights";
    }
};
