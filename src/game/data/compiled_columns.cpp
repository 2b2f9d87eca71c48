/*
 * Gathers the listed number columns, drawn from six table headers, into one list that callers can
 * walk without naming each column.
 */
#include "game/data/compiled_columns.h"

#include "game/data/tables/drops.h"
#include "game/data/tables/events.h"
#include "game/data/tables/items.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/quests.h"

std::span<NumberColumn* const> compiledColumns() {
    // Static, because the returned span only points at this array and must outlive the call. The
    // columns themselves are not const here, so a caller can set their compiledBytes through the
    // list.
    static NumberColumn* const all[] = {
        &DropMon_nProb,
        &EvtCond_nOption2,
        &EvtData_nParam3,
        &ItemClass_nImage,
        &ItemClass_nCategory,
        &ItemClass_nWearSlot,
        &ItemClass_nCharacterClass,
        &ItemClass_nAttribute,
        &ItemClass_nType,
        &ItemData_nClass,
        &ItemData_nLevelLimit,
        &ItemData_nType,
        &ItemData_nVarVal,
        &ItemData_nImageIndex,
        &ItemData_nPriceExp,
        &ItemData_nPriceIndex,
        &MapInfo_nNotSave,
        &MixInfo_nResult,
        &QuestData_nBeginNPC,
        &QuestData_nExp,
        &QuestF_nOption,
        &QuestF_nRandom,
        &ItemData_nLook,
        &ItemLook_nPart,
        &Monster_nCoat,
    };
    return all;
}
