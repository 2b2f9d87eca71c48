/*
 * Hands out blocks of one static buffer, with BlockChain keeping the headers inside it.
 * WV_initializeHeapManager must run before the first allocation, as it writes the first header.
 */
#include "runtime/heap.h"

#include <cstring>

#include "runtime/block_chain.h"

alignas(8) uint8_t WV_heap_buffer[kHeapSize];
int32_t WV_heap_head = 0;

namespace {

BlockChain heapChain() {
    return BlockChain(std::span<uint8_t>(WV_heap_buffer, kHeapSize));
}

}  // namespace

void WV_initializeHeapManager() {
    WV_heap_head = 0;
    heapChain().makeFreeTail(WV_heap_head, -1, kHeapSize);
}

void* WV_alloc(int32_t n) {
    // Checked before rounding, so n + 3 cannot overflow; 5 bytes become 8.
    if (n < 0 || n > kHeapSize) return nullptr;
    const int32_t at = heapChain().allocate((n + 3) & ~3);
    // The chain gives the header's offset; the caller's memory starts behind the header.
    return at < 0 ? nullptr : WV_heap_buffer + at + kMediaHeaderSize;
}

int32_t* MallocInt(int32_t n) {
    if (n < 0 || n > kHeapSize / 4) return nullptr;
    return static_cast<int32_t*>(WV_alloc(4 * n));
}

void MemSetInt(void* memory, int value, int32_t n) {
    if (memory && n > 0) std::memset(memory, value, static_cast<size_t>(n));
}
