#pragma once

/// The quests that the rules single out. Each row of that id has the same name as its key.
namespace QuestId {
enum Id : int {};
}  // namespace QuestId
