#include "game/data/character_packs.h"

#include "game/data/tables/monsters.h"

const Pool<const char*, 6> CharBodyFileName{
    {"knight.tve", "magician.tve", "healer.tve", "thief.tve", "templer.tve", "ranger.tve"}};

// Rows 45-48 were left without packs at first; they now hold creatures of the desert and the coast:
// four coats each, walking like the others, the wasp flying on one loop like the bat. Rows 37-44
// are the outlaws of the roads and shores (smuggler, smugglers' captain, cutthroat, poacher,
// deserter, wrecker, ash-cultist and hedge bandit), four coats each; their file names stay. Row 50,
// once without a pack, is Ysolde walking, the double the ending walks into the Tide: four coats,
// a walker's frames.
const Pool<const char*, 52> g_StrMonsterFileName{{
    "fly.tve",           "maggot.tve",
    "rat.tve",           "ogre.tve",
    "wolf.tve",          "pig.tve",
    "goblin.tve",        "skeleton.tve",
    "werewolf.tve",      "golem.tve",
    "slime.tve",         "bear.tve",
    "demon_soldier.tve", "demon_soldier_elite.tve",
    "necromancer.tve",   "elf.tve",
    "fairy.tve",         "snake.tve",
    "plant.tve",         "orc.tve",
    "frog.tve",          "armor.tve",
    "zombie.tve",        "ancient_arms.tve",
    "dark_priest.tve",   "imperator.tve",
    "general.tve",       "machine_soldier.tve",
    "ghost.tve",         "toya.tve",
    "vampire.tve",       "thiefs.tve",
    "soldier.tve",       "bat.tve",
    "wyrm.tve",          "devil.tve",
    "dragon.tve",        "npc_gannel.tve",
    "npc_elf.tve",       "npc_stranger.tve",
    "npc_mask.tve",      "npc_knight.tve",
    "npc_linea.tve",     "npc_haken.tve",
    "npc_erad.tve",      "scorpion.tve",
    "mummy.tve",         "crab.tve",
    "wasp.tve",          "boss.tve",
    "ysolde.tve",        "",
}};

// The wight (13), the bone cantor (14), the sentinel (23), the drowned chorister (24), the
// toll-warden (27) and the eight outlaws (37-44) were drawn in four coats, so that those who wear
// them can each keep the coat of their id. Rows 25 and 35 hold the keepers in their armour and
// Keeper Hessa, whose ids wear coats 1-3, so they have four coats too.
const Pool<int, 52> monImgSetCnt{{2, 4, 4, 4, 4, 3, 4, 4, 4, 4, 4, 3, 4, 4, 4, 4, 4, 4,
                                  4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                  4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 1, 4, 0}};

const Pool<int, 52> MonImg_nType{{3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 3, 0,
                                  2, 0, 0, 2, 0, 0, 2, 0, 0, 0, 2, 0, 2, 0, 0, 3, 4, 0,
                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 6, 0, 5}};

bool monsterRowHasCoats(int imageRow) {
    constexpr int kBossStillRow = 49;
    return imageRow >= 0 && imageRow < kMonsterPackRows && imageRow != kBossStillRow &&
           *g_StrMonsterFileName[imageRow];
}

int monsterVariantImages(int imageRow) {
    const int type = MonImg_nType.contains(imageRow) ? MonImg_nType[imageRow] : 0;
    return type >= 2 && type <= 4 ? kShortLoopVariantImages : kMonsterVariantImages;
}

int MonsterCoats::operator[](int id) const {
    return Monster_nCoat[id];
}

const MonsterCoats monImgSetIndex;
