#pragma once

/// The quests that the rules single out. Each row of that id has the same name as its key.
namespace QuestId {
enum Id : int {
    /// Met only while a companion travels with the party.
    Recruit = 14,
};
}  // namespace QuestId
