#pragma once

// The sound project "Velmor.fev": which events exist, grouped, and what each plays. It is a small
// text file of our own, one record a line, fields separated by tabs (event names contain spaces):
//
//     velmor-sound<TAB>1
//     group<TAB>SE<TAB>effects
//     event<TAB>ItemMixLong<TAB>se/item_mix.ogg<TAB>once<TAB>0.8
//     ...
//     group<TAB>BGM<TAB>music
//     event<TAB>BGM_9<TAB>bgm/bgm_9.ogg<TAB>loop<TAB>1
//
// An event line belongs to the group above it; its index in the group is its order there. The
// sample is a WAV or OGG file, relative to the project's folder; several events may share one.
// Lines starting with '#' and empty lines are ignored. Effects play on one of the kit's voices,
// music on its single stream.
//
// The bundle builder makes the file with `writeSoundProject` from the two name lists below, e.g.
//
//     auto project = makeVelmorSoundProject(sampleFileFor);  // (GroupKind, row) -> file name
//     std::string error;
//     if (!writeSoundProject(bundle / kSoundProjectFileName, project, &error)) fail(error);
//
// and `checkVelmorSoundProject` tells whether a project has exactly the events the game asks for.

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kSoundProjectFileName = "Velmor.fev";
inline constexpr const char* kEffectGroupName = "SE";
inline constexpr const char* kTuneGroupName = "BGM";

inline constexpr int kEffectEventCount = 129;
inline constexpr int kTuneEventCount = 16;

/// Effect rows of the ambience loops, the only effects that loop.
inline constexpr int kFirstAmbienceEffect = 118;
inline constexpr int kLastAmbienceEffect = 122;
/// The tune of the title screen.
inline constexpr int kTitleTune = 11;

/// The events of group "SE" in order; the row is the game's effect number.
inline constexpr std::array<const char*, kEffectEventCount> kEffectEventNames = {
    // interface, items and the world
    "ItemMixLong", "ItemMixShort", "MixFail", "MixSuc", "MenuMove", "Menuok", "MenuOP1", "MenuOP2", "Not",
    "Quest", "QuestComplete", "Health", "Item", "Item_Iron", "Door", "Jar", "Book", "Treasure Open",
    "Treasure Lock", "Well",
    // combat and skills
    "Sword_Miss", "Sword_Attack", "Sword_Critical", "TwoHand Sword_Attack", "TwoHand Sword_Critical", "Punch",
    "Punch_Critical", "Magic_Casting", "Magic_Attack", "Magic_Critical", "Non Iron_Defence", "Iron_Defence",
    "Buckler_Defence", "Miss_All", "Buff", "Assault_Male 1", "Assault_Male 2", "Assault_Female 1",
    "Assault_Female 2", "Dot Damage", "GameOver", "LevelUp", "Justice", "Blood Whoosh", "Blood Attack",
    "Blood Attack Critical", "Challenge", "Wheel Wind", "Ad_Defence", "Rage", "Assassination", "Hide",
    "Murderous", "Blind", "Evasion", "Steal", "Magic Casting Flame", "Fireball", "Fireball Damage",
    "Fireball Critical Damage", "Call", "Cold", "HellFire", "Mana", "CoolTime", "Healing", "Paralysis",
    "Sleep", "Hammer", "Fear", "RageGod", "HolyAttack", "Bless", "Grace", "MagicChain", "Guard",
    // an attack and a death for each monster type
    "Monster_Big Animal type-Attack", "Monster_Big Animal type-Death", "Monster_Dark Knight type-Attack",
    "Monster_Dark Knight type-Death", "Monster_Dragon-Attack", "Monster_Dragon-Death",
    "Monster_Fly Worm type-Attack", "Monster_Fly Worm type-Death", "Monster_Ghost type-Attack",
    "Monster_Ghost type-Death", "Monster_Human Wolf type-Attack", "Monster_Human Wolf type-Death",
    "Monster_Human-Attack", "Monster_Human-Death", "Monster_Orc-Attack", "Monster_Orc-Death",
    "Monster_Slime type-Attack", "Monster_Slime type-Death", "Monster_Small Green Human type-Attack",
    "Monster_Small Green Human type-Death", "Monster_Wolf Fox type-Attack", "Monster_Wolf Fox type-Death",
    "Monster_Worm type-Attack", "Monster_Worm type-Death", "Monster_Frog type-Attack",
    "Monster_Frog type-Death", "Monster_Mech type-Attack", "Monster_Mech type-Death",
    "Monster_Golem type-Attack", "Monster_Golem type-Death", "Monster_Pig type-Attack",
    "Monster_Pig type-Death", "Monster_Snake type-Attack", "Monster_Snake type-Death",
    "Monster_Zombie type-Attack", "Monster_Zombie type-Death", "Monster_Rabbit type-Attack",
    "Monster_Rabbit type-Death", "Monster_Demon Knight type-Attack", "Monster_Demon Knight type-Death",
    "Monster_Big Demon type-Attack", "Monster_Big Demon type-Death",
    // ambience loops: cave, plain, dark forest, death forest, desert
    "Ambience_Cave", "Ambience_Plain", "Ambience_Dark Forest", "Ambience_Death Forest", "Ambience_Desert",
    // arrows and bombs
    "Arrow_Attack", "Arrow_Normal", "Arrow_Critical", "Multi_Shot", "Install_Bomb", "Bomb_EX"};

/// The events of group "BGM" in order; the row is the game's tune number.
inline constexpr std::array<const char*, kTuneEventCount> kTuneEventNames = {
    "BGM_9",        "BGM_BOSS_01",  "BGM_BOSS_02",  "BGM_CH",       "BGM_DUNGEON_01", "BGM_DUNGEON_02",
    "BGM_FIELD_01", "BGM_FIELD_02", "BGM_FIELD_03", "BGM_FIELD_04", "BGM_SCENARIO",   "BGM_TITLE",
    "BGM_VIL_01",   "BGM_VIL_02",   "BGM_VIL_03",   "BGM_VIL4"};

/// Whether the game's effect `row` must loop (the ambiences) or must not.
constexpr bool effectLoops(int row) {
    return row >= kFirstAmbienceEffect && row <= kLastAmbienceEffect;
}

struct SoundEventEntry {
    std::string name;
    std::string sample;  // relative to the project's folder
    bool loop = false;
    float volume = 1.0f;  // 0 to 1, multiplied with the volume the game sets
};

enum class GroupKind {
    Effects,  // samples played on a voice; a short one is decoded when it first plays
    Music,    // one at a time, on the music stream
};

struct SoundGroupEntry {
    std::string name;
    GroupKind kind = GroupKind::Effects;
    std::vector<SoundEventEntry> events;
};

struct SoundProject {
    std::vector<SoundGroupEntry> groups;

    const SoundGroupEntry* group(std::string_view name) const;
};

/// The project as text.
std::string formatSoundProject(const SoundProject& project);
/// Writes the project file; false with a reason in *error.
bool writeSoundProject(const std::filesystem::path& file, const SoundProject& project, std::string* error);

/// Reads a project from text; nothing, with "line N: reason" in *error, when it is malformed.
std::optional<SoundProject> parseSoundProject(std::string_view text, std::string* error);
std::optional<SoundProject> readSoundProject(const std::filesystem::path& file, std::string* error);

/// The game's project: group "SE" with the 129 effects, then "BGM" with the 16 tunes, in their
/// order, ambiences and tunes looping. `sample` names the file of each row.
SoundProject makeVelmorSoundProject(const std::function<std::string(GroupKind kind, int row)>& sample);
/// Empty when the project holds exactly the game's events in order with the right loop flags, else
/// the first thing that is wrong.
std::string checkVelmorSoundProject(const SoundProject& project);
