#pragma once

#include <filesystem>

#include "bundle.h"

namespace pack {

/// Every content/art/pictures/NAME.svg (and <language>/NAME.svg) becomes NAME.png at the drawing's
/// own size; a picture the game asks for that nobody has drawn gets a marked stand-in.
void buildPictures(const std::filesystem::path& contentRoot, Bundle& bundle, Problems& problems);

}  // namespace pack
