#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "content.h"

// Events are authored as scripts in content/events/, one file an event:
//
//     event 1 first_errand_done
//     when quest word_from_the_inn finished
//     script
//     npc_say npc=innkeeper line=inn_thanks: So Maren sent you, %s.
//     hero_say line=hero_asks_beacon: Dark? Nobody has let a beacon go out in living memory.
//
// A header gives the event's id and key, its settings (solo, repeat, sound N) and the conditions
// it waits for; after `script` come its commands, one a line, with named arguments and the English
// of the line a command shows after ": ". pack lays them out as the event, condition, script and
// line tables that the game reads; docs/content.md lists every command.

namespace pack {

/// The texts of content/events/*.evt by file name.
std::map<std::string, std::string> readEventFiles(const std::filesystem::path& folder);

/// Compiles the scripts into the event tables of `content` and their lines into its English
/// texts. The tables of NPCs, monsters, maps, quests and items must have been read: arguments name
/// their rows by key. Faults are reported at the script's file and line.
void compileEventScripts(Content& content, const std::map<std::string, std::string>& files,
                         Problems& problems);

}  // namespace pack
