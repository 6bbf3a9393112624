#pragma once

#include <cstddef>

namespace Quenmar::Savric {

// Memory for blocks of many small objects. Blocks of more than half of
// kLargeBlock bytes are rounded up to whole multiples of it, aligned to it and,
// where the system offers it, backed by large pages: a big map then costs far fewer page faults while it is read and
// far fewer address translation misses whenever it is walked. Single large
// pages are made ready (cleared by the system) ahead, on a thread of their own.
constexpr std::size_t kLargeBlock = std::size_t(2) << 20;

// Null when no memory is left.
void* AllocateBlock(std::size_t nBytes);
// Frees what AllocateBlock gave for the same size.
void FreeBlock(void* pBlock, std::size_t nBytes);
// The bytes held now in blocks that lie outside the heap (large pages).
std::size_t LargeBlockBytes();

} // namespace Quenmar::Savric
