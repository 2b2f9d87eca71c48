#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bundle.h"

// The pictures of the archive that the game draws from its registrations: slot and key marks, menu
// titles, form captions and a few marks over characters. content/art/archive/NAME.fx draws them in
// the effect scripts' format (tools/pack/effects.h) under `pack didedeve.bar`; the shortcut slots'
// skill icons are the skill sheet's icons drawn small. A registration that nothing draws holds one
// clear pixel and is no stand-in.

namespace pack {

/// The archive's file name, as the scripts name their pack.
inline constexpr const char* kArchiveFile = "didedeve.bar";

/// How many leading images of the registration the game's drawing can reach (the set's images
/// after these are never drawn), or 0 for one that nothing draws.
int archiveImagesDrawn(std::string_view registration);

/// The images a script may draw for `entry` of `file`: its drawn count, or -1 when no script draws
/// it (a registration nothing draws, or the skill icons, which come from the skill sheet).
int archiveScriptImages(const std::string& file, const std::string& entry);

/// The drawn images of every drawn registration, by its name. When the content has archive art,
/// a drawn registration without a source or with other counts is a fault; without any, the result
/// is empty and the archive holds counted stand-ins.
std::map<std::string, std::vector<Bytes>> renderArchiveImages(const std::filesystem::path& contentRoot,
                                                              Problems& problems);

/// One clear pixel: what the archive holds where the game draws nothing.
Bytes emptyArchiveImage();

/// Writes a contact sheet of every scripted archive set into `folder`; 1 when the art has faults.
int writeArchiveSheets(const std::filesystem::path& contentRoot, const std::filesystem::path& folder);

}  // namespace pack
