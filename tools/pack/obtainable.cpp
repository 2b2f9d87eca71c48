#include "obtainable.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "game/data/ids/event_commands.h"
#include "game/data/ids/items.h"
#include "game/data/ids/services.h"
#include "game/data/map_records.h"
#include "game/data/tables/drops.h"
#include "game/data/tables/events.h"
#include "game/data/tables/items.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "game/story/shop_bands.h"
#include "map_graph.h"

namespace pack {
namespace {

// The item rules the walk follows, as the game's item and shop code has them.
constexpr int kShopFlag = 0x40, kFixedOptionsFlag = 0x04, kUniqueFlag = 0x20;
constexpr int kLastEquipmentClass = 16;
/// The game never makes a kind of this class (charms): every grant of one gives nothing.
constexpr int kNeverMadeClass = 16;
constexpr int kConsumableCategory = 12;
constexpr int kStallExcludedClass = 23;
/// The highest level limit that a random piece of equipment can have, and that of a unique.
constexpr int kRandomEquipmentTop = 99, kUniqueTop = 100;
/// The class-shop groups in ItemClass_nType: the shop of weapons steps through the classes
/// flagged 32, the shop of armour through those flagged 16.
constexpr int kWeaponShopGroup = 0x20, kArmourShopGroup = 0x10;
/// A drop event's object: a monster (else an NPC), and the monster type that rolls them.
constexpr int kMonsterObject = 0, kBreakableMonster = 1;
/// The monsters whose kill leaves no loot at all: the heart of the Tide and the Heartwood's keeper.
constexpr int kLeavesNoLoot[] = {192, 203};
constexpr int kMaterialClass = 17;
/// A quest of this type collects items, and while it runs its monsters drop them.
constexpr int kCollectQuest = 0;
/// Drop-event outcomes that hand out an item.
constexpr int kDropItem = 0, kDropExtraItem = 1, kDropEquipment = 2, kDropExtraEquipment = 3, kDropMisc = 4;
/// A dialogue answer of this type gives the item its text names.
constexpr int kGiftAnswer = 1;
/// A quest spawn of this type drops the item it names.
constexpr int kQuestSpawnDrops = 0, kQuestSpawnMonster = 1;
/// Quests of these types put their goal items in the bags when they begin: a letter to carry, a
/// phial to use beside the end NPC, a piece to raise to its top value.
constexpr int kCarryQuest = 1, kDeliverQuest = 5, kItemValueQuest = 8;
/// The bonus field beyond the far shore's hub. Its monsters stand ten levels above their row, and
/// each kill there may also leave festival coins and a luck box of a fifth of its level.
constexpr int kFirstBonusMap = 245, kLastBonusMap = 254, kBonusLevels = 10, kLuckBoxLevels = 20;
/// The drop group of the miscellaneous items (drop_groups.tsv).
constexpr int kMiscellaneousGroup = 1;
/// A monster type above this is a boss, whose bonus-field coins and boxes come far more often.
constexpr int kLastPlainType = 3;

/// The cells of one column, padding included.
struct Cells {
    const TableRows& rows;
    const std::vector<int>& values;
    int operator[](int row) const { return values[static_cast<size_t>(row)]; }
    bool authored(int row) const { return !rows.keys[static_cast<size_t>(row)].empty(); }
};

Cells cells(const Content& content, const NumberColumn& of) {
    const TableRows& rows = content.tables.at(std::string(of.table.name));
    return {rows, rows.cells.at(std::string(of.field))};
}

class Walk {
public:
    Walk(const Content& content, const World& world)
        : content_(content),
          world_(world),
          itemClass_(cells(content, ItemData_nClass)),
          type_(cells(content, ItemData_nType)),
          level_(cells(content, ItemData_nLevelLimit)),
          category_(cells(content, ItemClass_nCategory)),
          classType_(cells(content, ItemClass_nType)) {}

    std::map<int, std::set<std::string>> run() {
        startingGear();
        shops();
        monsterDrops();
        objectDrops();
        questRewards();
        questDrops();
        questHandouts();
        recipeResults();
        eventGrants();
        dialogueGifts();
        bonusFieldDrops();
        luckBoxes();
        treasurePackages();
        return found_;
    }

private:
    bool isItem(int id) const { return ItemData.contains(id) && itemClass_.authored(id); }
    int classOf(int id) const { return itemClass_[id]; }
    bool consumable(int id) const {
        return ItemClass.contains(classOf(id)) && category_[classOf(id)] == kConsumableCategory;
    }
    void give(int id, const char* source) {
        if (isItem(id) && classOf(id) != kNeverMadeClass) found_[id].insert(source);
    }

    void startingGear() {
        for (const auto& gear : kStartingGear)
            for (const int id : gear) give(id, "starting gear");
        for (const int id : {static_cast<int>(ItemId::Satchel12), static_cast<int>(ItemId::HealthPotionSmall),
                             static_cast<int>(ItemId::Money)})
            give(id, "starting gear");
    }

    /// Equipment that a random roll can make at some level.
    void randomEquipment(const char* source) {
        for (int id = 0; id < ItemData.rows; ++id)
            if (classOf(id) >= 0 && classOf(id) <= kLastEquipmentClass && !(type_[id] & kFixedOptionsFlag) &&
                level_[id] <= kRandomEquipmentTop)
                give(id, source);
    }
    void uniques(const char* source) {
        for (int id = 0; id < ItemData.rows; ++id)
            if ((type_[id] & kUniqueFlag) && level_[id] <= kUniqueTop) give(id, source);
    }
    /// The miscellaneous drops: small potions and satchels may come one or two sizes up, and the
    /// first luck box as the box of the finder's level.
    void commonDrops(const char* source) {
        const Cells item = cells(content_, Drop_nItemData), chance = cells(content_, Drop_nProbability);
        for (int row = 0; row < Drop.rows; ++row) {
            if (chance[row] <= 0) continue;
            const int id = item[row];
            give(id, source);
            if (id == ItemId::LuckBox1)
                for (int box = ItemId::LuckBox1; box <= ItemId::LuckBox5; ++box) give(box, source);
            if (id == ItemId::HealthPotionSmall || id == ItemId::ManaPotionSmall || id == ItemId::Satchel3)
                for (const int larger : {id + 1, id + 2}) give(larger, source);
        }
    }

    void shops() {
        const std::set<int> walkable = walkableMaps(content_, world_);
        const Cells who = cells(content_, NPCSpec_nNPCData), what = cells(content_, NPCSpec_nType);
        for (const int map : walkable) {
            const auto authored = world_.maps.find(map);
            if (authored == world_.maps.end()) continue;
            for (const MapObjectEntry& object : laidOutMap(world_, map).objects) {
                if (object.kind != static_cast<int>(MapObjectKind::Npc)) continue;
                for (int row = 0; row < NPCSpec.rows; ++row)
                    if (who.authored(row) && who[row] == object.id) shop(what[row], map);
            }
        }
        // An NPC that a scene brings keeps its services wherever it stands; no class shop's band
        // is known for it.
        const Cells command = cells(content_, EvtData_nCmd), npc = cells(content_, EvtData_nParam1);
        for (int row = 0; row < EvtData.rows; ++row)
            if (command.rows.lineOf(row) && command[row] == EvtCmd::NpcAppear)
                for (int service = 0; service < NPCSpec.rows; ++service)
                    if (who.authored(service) && who[service] == npc[row]) shop(what[service], kNoMap);
    }

    void shop(int service, int map) {
        const auto sold = [&](int id) { return isItem(id) && (type_[id] & kShopFlag); };
        if (service == NpcFunc::ShopWeapons || service == NpcFunc::ShopArmour) {
            const int group = service == NpcFunc::ShopWeapons ? kWeaponShopGroup : kArmourShopGroup;
            for (const ShopBand& band : kShopBands) {
                if (band.map != map) continue;
                for (int id = 0; id < ItemData.rows; ++id)
                    if (sold(id) && ItemClass.contains(classOf(id)) && (classType_[classOf(id)] & group) &&
                        level_[id] >= band.low && level_[id] <= band.high)
                        give(id, "shop stock");
            }
        } else if (service == NpcFunc::ShopConsumables) {
            for (int id = 0; id < ItemData.rows; ++id)
                if (sold(id) && consumable(id)) give(id, "shop stock");
        } else if (service == NpcFunc::Stall) {
            for (int id = 0; id < ItemData.rows; ++id)
                if (sold(id) && consumable(id) && classOf(id) != kStallExcludedClass) give(id, "shop stock");
            // The rest of the stall is equipment of the hero's level and miscellaneous drops.
            randomEquipment("shop stock");
            uniques("shop stock");
            commonDrops("shop stock");
        }
    }

    void monsterDrops() {
        const std::set<int> met = monstersMet(content_, world_);
        if (met.empty()) return;
        const Cells monster = cells(content_, DropMon_nMonster), item = cells(content_, DropMon_nItemData);
        for (int row = 0; row < DropMon.rows; ++row)
            if (met.contains(monster[row]) && monsterDropRolls(content_, row))
                give(item[row], "monster drops");
        // Every monster rolls the drop groups: money, miscellaneous items, equipment and uniques.
        const Cells group = cells(content_, DropGroup_nProbability);
        if (group[0] > 0) give(ItemId::Money, "monster drops");
        if (group[kMiscellaneousGroup] > 0) commonDrops("monster drops");
        if (group[2] > 0) randomEquipment("monster drops");
        if (group[3] > 0) uniques("monster drops");
    }

    /// Chests roll their drop events when opened; of the monsters only the breakable ones do, in
    /// place of the loot every other kill leaves.
    void objectDrops() {
        const Cells outcome = cells(content_, DropEvt_nType), option = cells(content_, DropEvt_nOption),
                    objectType = cells(content_, DropEvt_nObjectType),
                    object = cells(content_, DropEvt_nObject);
        const std::set<int> met = monstersMet(content_, world_);
        const auto rolled = [&](int row) {
            return dropEventRolls(content_, row) &&
                   (objectType[row] != kMonsterObject || met.contains(object[row]));
        };
        for (int row = 0; row < DropEvt.rows; ++row) {
            if (!rolled(row)) continue;
            if (outcome[row] == kDropItem || outcome[row] == kDropExtraItem)
                give(option[row], "object drops");
            if (outcome[row] == kDropEquipment || outcome[row] == kDropExtraEquipment)
                randomEquipment("object drops");
            if (outcome[row] == kDropMisc) commonDrops("object drops");
        }
    }

    void questRewards() {
        const Cells quest = cells(content_, QuestF_nQuestData), item = cells(content_, QuestF_nOption),
                    value = cells(content_, QuestF_nValue);
        const Cells quests = cells(content_, QuestData_nType);
        for (int row = 0; row < QuestF.rows; ++row)
            if (quest.authored(row) && QuestData.contains(quest[row]) && quests.authored(quest[row]) &&
                !(item[row] == 0 && value[row] == 0))
                give(item[row], "quest rewards");
    }

    /// A hunt's spawns may carry the item it asks for.
    void questDrops() {
        const Cells kind = cells(content_, QuestGen_nType), item = cells(content_, QuestGen_nID);
        for (int row = 0; row < QuestGen.rows; ++row)
            if (kind.authored(row) && kind[row] == kQuestSpawnDrops) give(item[row], "quest drops");
    }

    void questHandouts() {
        const Cells type = cells(content_, QuestData_nType), first = cells(content_, QuestData_nCBegin),
                    end = cells(content_, QuestData_nCEnd), goal = cells(content_, QuestC_nOption);
        for (int quest = 0; quest < QuestData.rows; ++quest) {
            if (!type.authored(quest)) continue;
            if (type[quest] != kCarryQuest && type[quest] != kDeliverQuest && type[quest] != kItemValueQuest)
                continue;
            for (int row = first[quest]; row < end[quest] && QuestC.contains(row); ++row)
                give(goal[row], "quest handouts");
        }
    }

    void recipeResults() {
        const Cells result = cells(content_, MixInfo_nResult), first = cells(content_, MixInfo_nCount1);
        for (int row = 0; row < MixInfo.rows; ++row)
            if (first[row] > 0) give(result[row], "recipe results");
    }

    void eventGrants() {
        const Cells command = cells(content_, EvtData_nCmd), item = cells(content_, EvtData_nParam3);
        for (int row = 0; row < EvtData.rows; ++row)
            if (command[row] == EvtCmd::GiveItems) give(item[row], "event grants");
    }

    void dialogueGifts() {
        const Cells type = cells(content_, DlgSel_nType);
        const auto english = content_.texts.find("en");
        if (english == content_.texts.end()) return;
        const auto options = english->second.find(DlgSel_strOption.name());
        if (options == english->second.end()) return;
        for (const auto& [row, text] : options->second) {
            if (!DlgSel.contains(row) || type[row] != kGiftAnswer) continue;
            int id = -1;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
            if (error == std::errc{} && end == text.data() + text.size()) give(id, "dialogue gifts");
        }
    }

    /// What a kill on the bonus field leaves besides its loot, as the drop code rolls it: a box when
    /// the miscellaneous roll finds nothing or on the box chance (level squared over 120 for a boss,
    /// over 2400 for others), coins on the coin chance (every boss kill, whose count of level
    /// squared over 2000 to over 1000 may be 0; level squared over 3000 for others). The kills are
    /// those of the maps' spawn points and of the hunts' own spawns there. Besides, every visit to a
    /// bonus map with spawn points lays one to three coins on the ground by them.
    void bonusFieldDrops() {
        const std::set<int> walkable = walkableMaps(content_, world_);
        const Cells level = cells(content_, Monster_nLevel), type = cells(content_, Monster_nType),
                    group = cells(content_, DropGroup_nProbability);
        auto killed = [&](int monster) {
            if (!Monster.contains(monster) || !level.authored(monster)) return;
            const int spawned = level[monster] + kBonusLevels, square = spawned * spawned;
            const bool boss = type[monster] > kLastPlainType;
            const int box = std::min<int>(ItemId::LuckBox1 + spawned / kLuckBoxLevels, ItemId::LuckBox5);
            if (group[kMiscellaneousGroup] > 0 || (boss ? square / 120 : square / 2400) > 0)
                give(box, "bonus field drops");
            if (boss ? square / 1000 > 0 : square / 3000 > 0) give(ItemId::FestivalCoin, "bonus field drops");
        };
        auto bonus = [&](int map) {
            return map >= kFirstBonusMap && map <= kLastBonusMap && walkable.contains(map) &&
                   world_.maps.contains(map);
        };
        for (int map = kFirstBonusMap; map <= kLastBonusMap; ++map) {
            if (!bonus(map)) continue;
            bool spawns = false;
            for (const MapObjectEntry& object : laidOutMap(world_, map).objects)
                if (object.kind == static_cast<int>(MapObjectKind::MonsterSpawn)) {
                    spawns = true;
                    killed(object.id);
                }
            if (spawns) give(ItemId::FestivalCoin, "bonus field ground");
        }
        const Cells kind = cells(content_, QuestGen_nType), id = cells(content_, QuestGen_nID),
                    spawnMap = cells(content_, QuestGen_nMap), quest = cells(content_, QuestGen_nQuest),
                    quests = cells(content_, QuestData_nType);
        for (int row = 0; row < QuestGen.rows; ++row)
            if (kind.authored(row) && kind[row] == kQuestSpawnMonster && bonus(spawnMap[row]) &&
                QuestData.contains(quest[row]) && quests.authored(quest[row]))
                killed(id[row]);
    }

    /// A luck box holds equipment of about its level, a miscellaneous drop or money.
    void luckBoxes() {
        bool any = false;
        for (int box = ItemId::LuckBox1; box <= ItemId::LuckBox5; ++box) any = any || found_.contains(box);
        if (!any) return;
        randomEquipment("luck boxes");
        commonDrops("luck boxes");
        give(ItemId::Money, "luck boxes");
    }

    /// A treasure package opens to fourth ether stones and both dusts.
    void treasurePackages() {
        if (!found_.contains(ItemId::TreasurePackage)) return;
        for (const int id : {static_cast<int>(ItemId::EtherStone4), static_cast<int>(ItemId::MagicDust),
                             static_cast<int>(ItemId::SpiritDust)})
            give(id, "treasure packages");
    }

    const Content& content_;
    const World& world_;
    const Cells itemClass_, type_, level_, category_, classType_;
    std::map<int, std::set<std::string>> found_;
};

}  // namespace

bool monsterDropRolls(const Content& content, int row) {
    const Cells monster = cells(content, DropMon_nMonster), item = cells(content, DropMon_nItemData),
                chance = cells(content, DropMon_nProb), itemClass = cells(content, ItemData_nClass),
                monsterType = cells(content, Monster_nType);
    if (!monster.authored(row) || chance[row] <= 0 || !Monster.contains(monster[row]) ||
        !monsterType.authored(monster[row]))
        return false;
    const int kind = item[row];
    if (ItemData.contains(kind) && itemClass[kind] == kMaterialClass) {
        const Cells type = cells(content, QuestData_nType), first = cells(content, QuestData_nCBegin),
                    end = cells(content, QuestData_nCEnd), goal = cells(content, QuestC_nOption);
        for (int quest = 0; quest < QuestData.rows; ++quest) {
            if (!type.authored(quest) || type[quest] != kCollectQuest) continue;
            for (int goalRow = first[quest]; goalRow < end[quest] && QuestC.contains(goalRow); ++goalRow)
                if (goal[goalRow] == kind) return true;
        }
        return false;
    }
    return monsterType[monster[row]] != kBreakableMonster &&
           std::find(std::begin(kLeavesNoLoot), std::end(kLeavesNoLoot), monster[row]) ==
               std::end(kLeavesNoLoot);
}

bool dropEventRolls(const Content& content, int row) {
    const Cells outcome = cells(content, DropEvt_nType), chance = cells(content, DropEvt_nProb),
                objectType = cells(content, DropEvt_nObjectType), object = cells(content, DropEvt_nObject),
                monsterType = cells(content, Monster_nType);
    if (!outcome.authored(row) || chance[row] <= 0) return false;
    if (objectType[row] != kMonsterObject) return true;
    return Monster.contains(object[row]) && monsterType[object[row]] == kBreakableMonster;
}

std::set<int> monstersMet(const Content& content, const World& world) {
    std::set<int> met;
    const std::set<int> walkable = walkableMaps(content, world);
    for (const int map : walkable) {
        if (!world.maps.contains(map)) continue;
        for (const MapObjectEntry& object : laidOutMap(world, map).objects)
            if (object.kind == static_cast<int>(MapObjectKind::MonsterSpawn)) met.insert(object.id);
    }
    // A hunt spawns its monsters on its map while the quest runs.
    const Cells kind = cells(content, QuestGen_nType), id = cells(content, QuestGen_nID),
                spawnMap = cells(content, QuestGen_nMap), quest = cells(content, QuestGen_nQuest);
    const Cells quests = cells(content, QuestData_nType);
    for (int row = 0; row < QuestGen.rows; ++row)
        if (kind.authored(row) && kind[row] == kQuestSpawnMonster && walkable.contains(spawnMap[row]) &&
            QuestData.contains(quest[row]) && quests.authored(quest[row]))
            met.insert(id[row]);
    // And a scene brings its own.
    const Cells command = cells(content, EvtData_nCmd), monster = cells(content, EvtData_nParam1);
    for (int row = 0; row < EvtData.rows; ++row)
        if (command.rows.lineOf(row) && command[row] == EvtCmd::MonsterAppear) met.insert(monster[row]);
    // Padding rows are no monsters.
    const TableRows& monsters = content.tables.at(std::string(Monster.name));
    std::erase_if(met, [&](int row) {
        return !Monster.contains(row) || monsters.keys[static_cast<size_t>(row)].empty();
    });
    return met;
}

std::map<int, std::set<std::string>> obtainableItems(const Content& content, const World& world) {
    return Walk(content, world).run();
}

}  // namespace pack
