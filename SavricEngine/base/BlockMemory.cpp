#include "base/BlockMemory.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Quenmar::Savric {

namespace {

// Blocks of more than half a large page take whole large pages.
bool TakesLargePages(std::size_t nBytes)
{
    return nBytes > kLargeBlock / 2;
}

} // namespace

void* AllocateBlock(std::size_t nBytes)
{
    if (!TakesLargePages(nBytes))
        return ::operator new(nBytes, std::nothrow);
    const std::size_t nRounded = (nBytes + kLargeBlock - 1) / kLargeBlock * kLargeBlock;
    void* pBlock = std::aligned_alloc(kLargeBlock, nRounded);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only advice: without large pages the block works the same.
    if (pBlock)
        madvise(pBlock, nRounded, MADV_HUGEPAGE);
#endif
    return pBlock;
}

void FreeBlock(void* pBlock, std::size_t nBytes)
{
    if (!TakesLargePages(nBytes))
        ::operator delete(pBlock);
    else
        std::free(pBlock);
}

} // namespace Quenmar::Savric
