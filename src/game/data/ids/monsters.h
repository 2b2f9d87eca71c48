#pragma once

/// The monsters that the rules single out. Each row of that id has the same name as its key.
namespace MonsterId {
enum Id : int {};
}  // namespace MonsterId
