#pragma once

#include <cstdint>

// A small fixed heap that holds the save buffer. It never frees; a block's header links are offsets
// into the buffer.

inline constexpr int kHeapSize = 4096;

alignas(8) extern uint8_t WV_heap_buffer[kHeapSize];
/// Offset of the first block header in WV_heap_buffer; always 0.
extern int32_t WV_heap_head;

/// Makes the whole buffer one free block.
void WV_initializeHeapManager();
/// At least n bytes, rounded up to 4, first fit; null when nothing fits. The bytes are not cleared.
void* WV_alloc(int32_t n);
/// n 32-bit words.
int32_t* MallocInt(int32_t n);
/// Fills n bytes with the low byte of value.
void MemSetInt(void* memory, int value, int32_t n);
