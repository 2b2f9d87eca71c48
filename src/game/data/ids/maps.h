#pragma once

/// The maps that the rules single out. Each row of that id has the same name as its key.
namespace MapId {
enum Id : int {
    HeroesRoom = 0,
};
}  // namespace MapId
