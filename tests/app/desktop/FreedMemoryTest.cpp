// Freed heap memory goes back to the system: without it, a process that once
// held two maps keeps their high-water mark for good.
#include "desktop/FreedMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

// The second field of statm: resident pages.
double ResidentMiB()
{
    std::ifstream statm("/proc/self/statm");
    double fSize = 0.0, fResident = 0.0;
    statm >> fSize >> fResident;
    return fResident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

TEST(FreedMemory, FreedSmallBlocksInTheMiddleOfTheHeapGoBack)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "only the GNU C library is asked to return memory";
#elif defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's heap keeps freed blocks in quarantine";
#endif
    // Small blocks, like a map's texts and rows, with one kept after them so
    // the heap cannot simply shrink from its end.
    constexpr std::size_t nBlocks = 64 * 1024;
    constexpr std::size_t nBytes = 1000;
    std::vector<std::unique_ptr<char[]>> vBlocks;
    vBlocks.reserve(nBlocks);
    for (std::size_t i = 0; i < nBlocks; ++i) {
        vBlocks.emplace_back(new char[nBytes]);
        std::memset(vBlocks.back().get(), 1, nBytes);
    }
    auto pKept = std::make_unique<char[]>(nBytes);
    std::memset(pKept.get(), 1, nBytes);
    vBlocks.clear();
    const double fHeld = ResidentMiB();
    ReturnFreedMemory();
    const double fReturned = fHeld - ResidentMiB();
    EXPECT_GT(fReturned, 40.0) << "of " << nBlocks * nBytes / (1024.0 * 1024.0) << " MiB freed";
}

} // namespace
