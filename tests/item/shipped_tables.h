#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "pack/bundle.h"
#include "pack/content.h"
#include "pack/fixture.h"

// The game's own content, read from the source tree and loaded into the media arena as the game
// loads its bundle. `edit` may add rows that the content does not hold yet.

namespace item_test {

/// The content folder of the source tree.
inline std::filesystem::path shippedContentRoot() {
    // Normal form first: an include path may put a "." among the folders.
    return std::filesystem::path(__FILE__).lexically_normal().parent_path().parent_path().parent_path() /
           "content";
}

inline ::testing::AssertionResult loadShippedTables(const std::function<void(pack::Content&)>& edit = {}) {
    pack::Problems problems;
    pack::Content content = pack::readContent(shippedContentRoot(), problems);
    if (!problems.empty())
        return ::testing::AssertionFailure()
               << problems.list[0].file << ":" << problems.list[0].line << " " << problems.list[0].reason;
    if (edit) edit(content);
    const pack::Bundle bundle = pack::buildBundle(content, problems);
    if (!problems.empty())
        return ::testing::AssertionFailure()
               << problems.list[0].file << ":" << problems.list[0].line << " " << problems.list[0].reason;
    if (!pack::loadIntoArena(content, bundle)) return ::testing::AssertionFailure() << "no arena";
    return ::testing::AssertionSuccess();
}

}  // namespace item_test
