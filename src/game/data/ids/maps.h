#pragma once

/// The maps that the rules single out. Each row of that id has the same name as its key.
namespace MapId {
enum Id : int {
    HeroesRoom = 0,
    CreationStage = 238,
    OnlineTown = 240,
    Arena = 241,
    Siege = 242,
    SiegeKeep = 243,
    BonusHub = 244,
};
}  // namespace MapId
