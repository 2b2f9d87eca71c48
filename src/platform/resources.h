#pragma once

// Read-only resources of the bundle. A name is looked for at the bundle's top level, then in the
// folder of the game language, then in "en"; the top level wins, so a translated resource must not
// also lie there. A resource that is nowhere ends the program with a line naming it.

#include <cstdint>
#include <optional>
#include <vector>

/// One resource between its lookup and its reading; each is read exactly once.
struct ResourceRef {
    int index = -1;
};

/// Finds `name` (a file name with its extension, such as "didedeve.bar"), stores its length in
/// bytes in *size and returns the reference to read it with.
ResourceRef TK_knlGetResourceID(const char* name, int* size);
/// Copies the first `size` bytes of the resource (no more than it has) into buffer and releases
/// the reference. The count copied; 0 for a reference already read.
int TK_knlGetResource(ResourceRef reference, void* buffer, int size);

/// The whole resource, looked for in the same places, or nothing when it is nowhere: for the few
/// resources whose absence the game survives (an image pack that is not made yet).
std::optional<std::vector<uint8_t>> ReadResourceIfPresent(const char* name);

/// Drops every reference not yet read.
void ResetResources();
