#pragma once

/// The item kinds that the rules single out. Each row of that id has the same name as its key.
namespace ItemId {
enum Id : int {
    Money = 292,
    RewardSeal = 312,
};
}  // namespace ItemId
