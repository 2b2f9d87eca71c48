#pragma once

/// The events that the rules single out. Each row of that id has the same name as its key.
namespace EventId {
enum Id : int {
    /// A new game starts here, on no map.
    Opening = 0,
    /// The siege's own scene; the hero who is selected leads it as the main hero.
    Siege = 75,
};
}  // namespace EventId
