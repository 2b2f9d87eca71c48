#pragma once

/// The actions that the rules single out. Each row of that id has the same name as its key.
namespace ActionId {
enum Id : int {};
}  // namespace ActionId
