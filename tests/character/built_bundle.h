#pragma once

// The look tests draw from the bundle that the build packs beside the test programs.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "game/data/compiled_columns.h"
#include "game/data/image_packs.h"
#include "host/files.h"
#include "runtime/media_arena.h"

/// Opens a media arena with `freeSpace` bytes, reads files from the built bundle and binds the
/// columns the program keeps. Call it with ASSERT_NO_FATAL_FAILURE.
inline void useTheBuiltBundle(int32_t freeSpace) {
    ASSERT_TRUE(WV_initializeMediaDataFrom({}, freeSpace));
    const auto exe = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    host::setBundleDir(exe / "bundle");
    setResourceReader(nullptr);
    bindCompiledColumns();
}
