#include "base/BlockMemory.h"

#include <atomic>
#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Quenmar::Savric {

#if defined(__linux__)

namespace {

// Blocks of more than half a large page take whole large pages.
bool TakesLargePages(std::size_t nBytes)
{
    return nBytes > kLargeBlock / 2;
}

std::size_t Rounded(std::size_t nBytes)
{
    return (nBytes + kLargeBlock - 1) / kLargeBlock * kLargeBlock;
}

std::atomic<std::size_t> nLargeBlockBytes{0};

} // namespace

// Large blocks are mapped on their own rather than taken from the heap: they
// go back to the system when freed, and the large-page advice stays on them
// instead of spreading over heap memory that small objects reuse later.
void* AllocateBlock(std::size_t nBytes)
{
    if (!TakesLargePages(nBytes))
        return ::operator new(nBytes, std::nothrow);
    const std::size_t nRounded = Rounded(nBytes);
    // Map one large page more than needed and cut the ends off, so the block
    // starts on a large-page boundary.
    const std::size_t nMapped = nRounded + kLargeBlock;
    void* pMapped = mmap(nullptr, nMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pMapped == MAP_FAILED)
        return nullptr;
    const auto nStart = reinterpret_cast<std::uintptr_t>(pMapped);
    const std::uintptr_t nAligned = (nStart + kLargeBlock - 1) / kLargeBlock * kLargeBlock;
    if (nAligned > nStart)
        munmap(pMapped, nAligned - nStart);
    const std::size_t nTail = nStart + nMapped - (nAligned + nRounded);
    if (nTail > 0)
        munmap(reinterpret_cast<void*>(nAligned + nRounded), nTail);
    void* pBlock = reinterpret_cast<void*>(nAligned);
#if defined(MADV_HUGEPAGE)
    // Only advice: without large pages the block works the same.
    madvise(pBlock, nRounded, MADV_HUGEPAGE);
#endif
    nLargeBlockBytes += nRounded;
    return pBlock;
}

void FreeBlock(void* pBlock, std::size_t nBytes)
{
    if (!TakesLargePages(nBytes))
        ::operator delete(pBlock);
    else if (pBlock && munmap(pBlock, Rounded(nBytes)) == 0)
        nLargeBlockBytes -= Rounded(nBytes);
}

std::size_t LargeBlockBytes()
{
    return nLargeBlockBytes;
}

#else

void* AllocateBlock(std::size_t nBytes)
{
    return ::operator new(nBytes, std::nothrow);
}

void FreeBlock(void* pBlock, std::size_t)
{
    ::operator delete(pBlock);
}

std::size_t LargeBlockBytes()
{
    return 0;
}

#endif

} // namespace Quenmar::Savric
