#pragma once

// Values that rows nobody authored take, chosen so that such a row is never acted on: an all-zero
// row would name quest 0, map 0, NPC 0 or monster 0, or be an event with no conditions, which
// fires at once.

/// No quest has this number (quests are 0-194), so no chain, spawn or lookup ever matches it.
inline constexpr int kNoQuest = 255;
/// No map has this id (maps are 0-254).
inline constexpr int kNoMap = 255;
/// No NPC data row has this id (NPCs are 0-186).
inline constexpr int kNoNpc = 255;
/// No monster has this id (monsters are 0-215).
inline constexpr int kNoMonster = 255;
/// Above every level a monster, a chest or a bonus field can have (levels run to about 110), so
/// that no ambush, which takes any ordinary monster up to ten levels below what set it off, picks
/// a monster nobody authored.
inline constexpr int kUnauthoredMonsterLevel = 127;
/// A scripted quest: never offered by an NPC, never met by itself.
inline constexpr int kScriptedQuestType = 7;
/// A gossip style no NPC has, so that no one speaks an unauthored line.
inline constexpr int kSilentGossipStyle = 15;
/// No dialogue procedure has this number (they are 0-30): an answer row of none.
inline constexpr int kNoDialogue = 255;
/// A dialogue procedure condition that never opens.
inline constexpr int kNeverOpensDialogue = 5;
/// An event condition kind that never holds.
inline constexpr int kNeverCondition = 5;
/// The condition row that unauthored events test: the last one, which stays a never-condition
/// (its own blank kind) while any event is unauthored.
inline constexpr int kNeverConditionRow = 105;
/// No item kind has this data id (kinds are 0-544), so an unauthored fixed-option row belongs to none.
inline constexpr int kNoItemKind = 0xFFFF;
/// The material class. An unauthored item kind of it is never made by chance: equipment drops and
/// luck boxes pick among the equipment classes, unique drops and shops among flagged kinds.
inline constexpr int kUnauthoredItemClass = 17;
