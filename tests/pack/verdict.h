#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pack/content.h"

namespace pack_test {

/// What a check said of one case of a table: nothing when `reason` is empty, else exactly one
/// problem whose reason holds `reason`. Returns that problem for the case's further expectations,
/// or null when there is none to look at.
inline const pack::Problem* expectVerdict(const pack::Problems& found, const char* reason,
                                          const std::string& what) {
    if (!*reason) {
        EXPECT_TRUE(found.empty()) << what << ": " << found.list[0].reason;
        return nullptr;
    }
    EXPECT_EQ(found.list.size(), 1u) << what << (found.empty() ? "" : ": " + found.list[0].reason);
    if (found.list.size() != 1) return nullptr;
    EXPECT_NE(found.list[0].reason.find(reason), std::string::npos) << what << ": " << found.list[0].reason;
    return &found.list[0];
}

}  // namespace pack_test
