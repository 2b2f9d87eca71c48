/*
 * Looks a resource up by name, loads the whole file at once and parks its bytes in `pending` until
 * the matching read copies them out. A reference is the slot's index there, and a slot emptied by
 * a read is filled again by a later lookup, so a reference must not be used after its read. The
 * optional lookup bypasses the slots and hands the bytes straight to its caller.
 */
#include "platform/resources.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/files.h"
#include "platform/kernel.h"

namespace {

/// Resources found and not yet read, by reference index.
std::vector<std::optional<std::vector<uint8_t>>> pending;

/// A name is one file name: a path would reach outside the bundle's folders.
bool isPlainName(const char* name) {
    return name[0] != '\0' && std::strchr(name, '/') == nullptr && std::strcmp(name, ".") != 0 &&
           std::strcmp(name, "..") != 0;
}

std::optional<std::vector<uint8_t>> find(const char* name) {
    const std::filesystem::path bundle = host::bundleDir();
    const char* folders[] = {nullptr, LangFolderName(GetLangConfig_iPhone()), "en"};
    for (const char* folder : folders) {
        const std::filesystem::path file = folder == nullptr ? bundle / name : bundle / folder / name;
        if (auto bytes = host::readWholeFile(file)) return bytes;
    }
    return std::nullopt;
}

[[noreturn]] void missing(const char* name) {
    std::fprintf(stderr, "velmor: the resource \"%s\" is missing from %s\n", name, host::bundleDir().c_str());
    std::exit(EXIT_FAILURE);
}

// Takes the lowest empty slot before growing the vector: with slots 0 and 2 full and 1 already
// read, the new bytes get index 1.
ResourceRef keep(std::vector<uint8_t> bytes) {
    for (size_t i = 0; i < pending.size(); ++i) {
        if (!pending[i]) {
            pending[i] = std::move(bytes);
            return {static_cast<int>(i)};
        }
    }
    pending.push_back(std::move(bytes));
    return {static_cast<int>(pending.size() - 1)};
}

}  // namespace

ResourceRef TK_knlGetResourceID(const char* name, int* size) {
    if (name == nullptr) missing("(no name)");
    auto bytes = isPlainName(name) ? find(name) : std::nullopt;
    if (!bytes) missing(name);
    // Capped at the largest int, so the reported length can't turn negative.
    if (size != nullptr) *size = static_cast<int>(std::min<size_t>(bytes->size(), 0x7FFFFFFF));
    return keep(std::move(*bytes));
}

std::optional<std::vector<uint8_t>> ReadResourceIfPresent(const char* name) {
    if (name == nullptr || !isPlainName(name)) return std::nullopt;
    return find(name);
}

// The slot is emptied even when `size` is shorter than the resource or `buffer` is null, so the
// rest can't be fetched by a second call.
int TK_knlGetResource(ResourceRef reference, void* buffer, int size) {
    if (reference.index < 0 || static_cast<size_t>(reference.index) >= pending.size()) return 0;
    auto& bytes = pending[static_cast<size_t>(reference.index)];
    if (!bytes) return 0;
    const size_t n = std::min(bytes->size(), static_cast<size_t>(std::max(size, 0)));
    if (n > 0 && buffer != nullptr) std::memcpy(buffer, bytes->data(), n);
    bytes.reset();
    return buffer != nullptr ? static_cast<int>(n) : 0;
}

void ResetResources() {
    pending.clear();
}
