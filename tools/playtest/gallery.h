#pragma once

#include <string>

namespace playtest {

/// Fills `folder` with everything there is to look at: screens/ holds the screenshots that the
/// played scripts take, each script run from a first launch with an empty save folder; sheets/ the
/// contact sheets of the drawn figures and tile sets with the icon sheets; maps/ a picture of every
/// authored map. Prints a `name value` line for each part and answers 0 when every part was made.
int runGallery(const std::string& folder);

}  // namespace playtest
