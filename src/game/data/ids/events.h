#pragma once

/// The events that the rules single out. Each row of that id has the same name as its key.
namespace EventId {
enum Id : int {};
}  // namespace EventId
