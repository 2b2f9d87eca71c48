#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Whole small files of the Documents folder, read with their real length and replaced whole or not
// at all.

/// The file's bytes, or nothing when it is missing or cannot be read to its end.
std::optional<std::vector<uint8_t>> ReadDocumentFile(const char* name);

/// Writes the bytes to a temporary file beside `name`, checks that all of them reached storage and
/// then renames it over `name`. On any failure the old file stays as it was and the answer is false.
bool ReplaceDocumentFile(const char* name, std::span<const uint8_t> bytes);
