#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "game/character/actions.h"
#include "game/character/character_images.h"
#include "game/character/party.h"
#include "game/data/tables/items.h"
#include "game/item/inventory.h"
#include "game/item/item_rules.h"
#include "game/item/item_use.h"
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

    /// Three heroes of the level in its gear, the class given and the two classes after it but one,
    /// formed as a party as `roadParty` forms one.
    std::vector<int> party(int heroClass, int level, Gear gear = Gear::Plain) {
        return roadParty(heroClass, level, 3, gear);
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

    /// A party as it walks the roads: `size` heroes of the level in its gear, the class given
    /// first, formed as a party. A formed party is what the monsters see and size themselves by:
    /// an idle monster notices a member in its sight, and ordinary monsters bring more life and
    /// harder blows against a larger party.
    std::vector<int> roadParty(int heroClass, int level, int size, Gear gear = Gear::Plain) {
        std::vector<int> heroes;
        for (int member = 0; member < size; ++member) {
            heroes.push_back(newHero((heroClass + 2 * member) % 6, 5, 4 + member, level));
            outfit(heroes.back(), level, gear);
            Party_Add(heroes.back());
        }
        Save_nMainPlayer = heroes.front();
        return heroes;
    }

    /// What a party carries into a fight: `count` potions of one kind, drunk through the game's
    /// own use of the item whenever a hero is under half its life and the cool-down allows.
    struct Drinks {
        int kind = kNone;
        int count = 0;
    };

    /// As `brawl`, for a party against several foes: each hero swings its default attack at the
    /// first foe still standing. 1 every foe fell, -1 the party did, 0 neither.
    int melee(const std::vector<int>& heroes, const std::vector<int>& foes, int seconds) {
        return melee(heroes, foes, seconds, Drinks{});
    }
    int melee(const std::vector<int>& heroes, const std::vector<int>& foes, int seconds, Drinks drinks) {
        for (const int foe : foes)
            if (!Char_CheckValid(foe)) {
                ADD_FAILURE() << "the fight is short of a foe";
                return 0;
            }
        int stack = kNone;
        if (drinks.count > 0) {
            stack = ItemMan_Produce(drinks.kind, 0, 0);
            if (stack == kNone) {
                ADD_FAILURE() << "no potion " << drinks.kind << " could be made";
                return 0;
            }
            Item_SetCumCount(stack, drinks.count);
        }
        Potion_nTime = 0;
        auto result = [&](int won) {
            if (Item_IsIndex(stack)) ItemMan_Dellocate(stack);
            return won;
        };
        for (int frame = 0; frame < seconds * 20; ++frame) {
            tick();
            ActObjMan_Process();
            int target = kNone;
            for (const int foe : foes)
                if (Char_CheckValid(foe)) {
                    target = foe;
                    break;
                }
            if (target == kNone) return result(1);
            bool standing = false, hurt = false;
            for (const int hero : heroes) {
                if (!Char_CheckValid(hero)) continue;
                standing = true;
                hurt = hurt || Char_GetAttribute(hero, Attr::Hp) * 2 < Char_GetAttribute(hero, Attr::MaxHp);
                const int attack = charPool[hero].actionSlots[ActSlot::kDefaultAttack];
                if (charPool[hero].currentAction != attack &&
                    Char_CheckDoAction(hero, attack, g_nCurrentTime) == 3)
                    Char_SetAction(hero, attack, target);
            }
            if (!standing) return result(-1);
            if (hurt && Item_IsIndex(stack) && g_nCurrentTime >= Potion_nTime) Item_Use(stack);
        }
        return result(0);
    }

    /// One map of a road: the level a party that follows the story walks it at, and the kinds of
    /// monster its spawn points bring.
    struct RoadMap {
        const char* name;
        int level;
        std::vector<int> monsters;
    };

    /// Monsters come in twos where their points lie close or they wander together. For every class
    /// leading and two draws of the dice, against a pair of each kind of the map: a party of three
    /// of the map's level wins at least 11 fights of 12 and, where the story may still have only
    /// two heroes on the road (`pairs`), a party of two at least 7. Those are the worst figures on
    /// Greenmantle's road at the levels its quests bring (but for the mantle bears at its edge),
    /// which a party walks without grinding.
    void expectTheRoadIsWalkable(std::span<const RoadMap> road, bool pairs, Gear gear = Gear::Plain) {
        for (const RoadMap& map : road)
            for (const int monsterId : map.monsters)
                for (const int size : {3, 2}) {
                    if (size == 2 && !pairs) continue;
                    int wins = 0;
                    for (int heroClass = 0; heroClass < 6; ++heroClass)
                        for (int seed = 1; seed <= 2; ++seed) {
                            RandSeed(seed);
                            freshField();
                            const std::vector<int> heroes = roadParty(heroClass, map.level, size, gear);
                            const std::vector<int> pair{spawn(monsterId, 8, 4), spawn(monsterId, 8, 6)};
                            if (melee(heroes, pair, 120) == 1) ++wins;
                        }
                    EXPECT_GE(wins, size == 3 ? 11 : 7)
                        << "of 12: a party of " << size << " of level " << map.level << " on " << map.name
                        << " against two of monster " << monsterId;
                }
    }

    /// Where a map's spawn points cluster, three monsters set upon the party at once. For every
    /// class leading and two draws of the dice, a party of three of the map's level wins at least
    /// nine fights of twelve against the three kinds given for it, standing together.
    void expectAPartyBeatsThreeAtOnce(std::span<const RoadMap> threes, Gear gear = Gear::Plain) {
        for (const RoadMap& three : threes) {
            int wins = 0;
            for (int heroClass = 0; heroClass < 6; ++heroClass)
                for (int seed = 1; seed <= 2; ++seed) {
                    RandSeed(seed);
                    freshField();
                    const std::vector<int> heroes = roadParty(heroClass, three.level, 3, gear);
                    std::vector<int> foes;
                    for (size_t i = 0; i < three.monsters.size(); ++i)
                        foes.push_back(spawn(three.monsters[i], 8, 4 + static_cast<int>(i)));
                    wins += melee(heroes, foes, 180) == 1;
                }
            EXPECT_GE(wins, 9) << "of 12: a party of level " << three.level << " against " << three.name;
        }
    }

    /// One fight on a fresh field with the dice set to `seed`: `size` heroes led by the class, of
    /// the level, in its gear (plain unless asked), against the monster at (8, 5) for four minutes;
    /// true when the heroes win.
    bool beatsBoss(int bossId, int heroClass, int level, int size, Drinks drinks, int seed,
                   Gear gear = Gear::Plain) {
        RandSeed(seed);
        freshField();
        return melee(roadParty(heroClass, level, size, gear), {spawn(bossId, 8, 5)}, 240, drinks) == 1;
    }

    /// A chapter's boss against parties of three of the level the story brings to it: over four
    /// draws of the dice for each class leading, those that fight on default attacks alone win at
    /// most a third of the fights, those that bring ten of the drink given at least two thirds;
    /// a lone hero of the level the boss fights at, with the same drinks, never wins.
    void expectTheBossCallsForPotions(int bossId, int level, Drinks drinks, Gear gear = Gear::Plain) {
        int bare = 0, drinking = 0, alone = 0;
        const int itsLevel = Monster_nLevel[bossId] + monsterLevelLift;
        for (int heroClass = 0; heroClass < 6; ++heroClass)
            for (int seed = 1; seed <= 4; ++seed) {
                bare += beatsBoss(bossId, heroClass, level, 3, Drinks{}, seed, gear);
                drinking += beatsBoss(bossId, heroClass, level, 3, drinks, seed, gear);
                alone += beatsBoss(bossId, heroClass, itsLevel, 1, drinks, seed, gear);
            }
        EXPECT_LE(bare, 8) << "of 24 fights on default attacks alone against monster " << bossId;
        EXPECT_GE(drinking, 16) << "of 24 fights with drinks against monster " << bossId;
        EXPECT_EQ(alone, 0) << "of 24 fights of a lone hero against monster " << bossId;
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
