#pragma once

#include <string_view>

#include "runtime/pool.h"

/// Major, minor and patch, one digit each on the title page.
extern Pool<int, 3> g_nApplicationVersion;

/// The version of this build, as "major.minor.patch".
inline constexpr std::string_view kApplicationVersion = "1.1.7";

/// Splits a version text at its full stops into three numbers; missing parts are 0.
void SplitApplicationVersion(std::string_view text, Pool<int, 3>& version);
void GerApplicationVersion(Pool<int, 3>& version);
