#pragma once

/// The NPCs that the rules single out. Each row of that id has the same name as its key.
namespace NpcId {
enum Id : int {};
}  // namespace NpcId
