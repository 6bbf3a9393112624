// The pools behind the factory: objects stay where they were made while the
// pool grows into large blocks, are destroyed once each in the order made, and
// the large blocks go back to the system with the pool (or wait, cleared,
// for the next pool).
#include "model/ObjectPool.h"
#include "base/BlockMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

using namespace Quenmar::Savric;

namespace {

struct Tracked {
    explicit Tracked(int nValue, std::vector<int>* pDestroyed) : nValue_(nValue), pDestroyed_(pDestroyed) {}
    ~Tracked() { pDestroyed_->push_back(nValue_); }
    int nValue_;
    std::vector<int>* pDestroyed_;
    char padding_[200] = {};
};

TEST(ObjectPool, KeepsObjectsInPlaceAcrossLargeBlocksAndDestroysThemInOrder)
{
    std::vector<int> vDestroyed;
    const std::size_t nBefore = LargeBlockBytes();
    const int nCount = 150000; // several blocks of the largest size
    {
        ObjectPool<Tracked> pool;
        std::vector<Tracked*> vMade;
        for (int i = 0; i < nCount; ++i)
            vMade.push_back(pool.Make(i, &vDestroyed));
        EXPECT_GT(LargeBlockBytes(), nBefore);
        EXPECT_EQ(0u, LargeBlockBytes() % kLargeBlock);
        for (int i = 0; i < nCount; ++i)
            ASSERT_EQ(i, vMade[static_cast<std::size_t>(i)]->nValue_);
        EXPECT_TRUE(pool.Destroy(vMade[7]));
        EXPECT_FALSE(pool.Destroy(vMade[7])); // destroyed before
        EXPECT_EQ(std::size_t(nCount - 1), pool.Size());
        std::vector<int> vOtherDestroyed;
        ObjectPool<Tracked> other;
        EXPECT_FALSE(pool.Destroy(other.Make(-1, &vOtherDestroyed))); // not this pool's
    }
    EXPECT_EQ(nBefore, LargeBlockBytes());
    ASSERT_EQ(std::size_t(nCount), vDestroyed.size());
    EXPECT_EQ(7, vDestroyed[0]);
    for (int i = 1; i < nCount; ++i)
        ASSERT_EQ(i < 8 ? i - 1 : i, vDestroyed[static_cast<std::size_t>(i)]);
}

// Two pools grown side by side, so their blocks lie between each other's:
// every object, taken in a random order, is destroyed by its own pool alone,
// first and last slots of each block included.
TEST(ObjectPool, DestroysEachObjectByItsOwnPoolWhereverItsBlockLies)
{
    std::vector<int> vDestroyed;
    ObjectPool<Tracked> first;
    ObjectPool<Tracked> second;
    std::vector<std::pair<Tracked*, bool>> vMade; // and whether the first pool made it
    for (int i = 0; i < 40000; ++i) {
        vMade.emplace_back(first.Make(i, &vDestroyed), true);
        vMade.emplace_back(second.Make(i, &vDestroyed), false);
    }
    std::mt19937 random(5);
    std::shuffle(vMade.begin(), vMade.end(), random);
    for (const auto& [pObject, bFirst] : vMade) {
        ObjectPool<Tracked>& own = bFirst ? first : second;
        ObjectPool<Tracked>& other = bFirst ? second : first;
        ASSERT_FALSE(other.Destroy(pObject));
        ASSERT_TRUE(own.Destroy(pObject));
        ASSERT_FALSE(own.Destroy(pObject));
    }
    EXPECT_EQ(0u, first.Size());
    EXPECT_EQ(0u, second.Size());
    EXPECT_EQ(vMade.size(), vDestroyed.size());
}

TEST(ObjectPool, NewObjectsTakeTheSlotsOfDestroyedOnesSoMemoryStaysFlat)
{
    std::vector<int> vDestroyed;
    {
        ObjectPool<Tracked> pool;
        std::vector<Tracked*> vMade;
        for (int i = 0; i < 100; ++i)
            vMade.push_back(pool.Make(i, &vDestroyed));
        const std::size_t nHeld = LargeBlockBytes();
        for (int nCycle = 0; nCycle < 3; ++nCycle) {
            for (int i = 10; i < 90; ++i)
                ASSERT_TRUE(pool.Destroy(vMade[static_cast<std::size_t>(i)]));
            for (int i = 10; i < 90; ++i) {
                Tracked* pNew = pool.Make(1000 + i, &vDestroyed);
                // The free slots are the destroyed ones, the last destroyed first.
                ASSERT_EQ(vMade[static_cast<std::size_t>(99 - i)], pNew);
                vMade[static_cast<std::size_t>(99 - i)] = pNew;
            }
            EXPECT_EQ(100u, pool.Size());
            EXPECT_EQ(nHeld, LargeBlockBytes());
        }
        vDestroyed.clear();
    }
    // Clearing destroys each live object once, the reused slots too.
    ASSERT_EQ(100u, vDestroyed.size());
    std::sort(vDestroyed.begin(), vDestroyed.end());
    EXPECT_EQ(std::adjacent_find(vDestroyed.begin(), vDestroyed.end()), vDestroyed.end());
}

// A pool that grew by doubling, or into large pages it fills only in part,
// held up to twice what its objects need; growing by an eighth of what is
// held keeps the empty room small at every size.
TEST(ObjectPool, EmptyRoomStaysSmallAtEverySize)
{
    struct NodeSized {
        char bytes[424];
    };
    for (std::size_t nCount : {1000u, 3000u, 10000u, 30000u, 100000u}) {
        ObjectPool<NodeSized> pool;
        for (std::size_t i = 0; i < nCount; ++i)
            ASSERT_NE(nullptr, pool.Make());
        const double fRatio = static_cast<double>(pool.HeldBytes()) / static_cast<double>(nCount * sizeof(NodeSized));
        EXPECT_GE(fRatio, 1.0) << nCount;
        EXPECT_LT(fRatio, 1.15) << nCount;
    }
}

TEST(BlockMemory, LargeBlocksAreAlignedWritableAndReturned)
{
    const std::size_t nBefore = LargeBlockBytes();
    for (std::size_t nBytes : {kLargeBlock / 2 + 1, kLargeBlock, 3 * kLargeBlock - 5}) {
        auto* pBlock = static_cast<unsigned char*>(AllocateBlock(nBytes));
        ASSERT_NE(nullptr, pBlock);
        EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(pBlock) % kLargeBlock);
        pBlock[0] = 1;
        pBlock[nBytes - 1] = 2;
        EXPECT_GE(LargeBlockBytes(), nBefore + nBytes);
        FreeBlock(pBlock, nBytes);
        EXPECT_EQ(nBefore, LargeBlockBytes());
    }
    // Small blocks come from the heap.
    auto* pSmall = static_cast<unsigned char*>(AllocateBlock(64));
    ASSERT_NE(nullptr, pSmall);
    pSmall[63] = 1;
    EXPECT_EQ(nBefore, LargeBlockBytes());
    FreeBlock(pSmall, 64);
}

// Single large pages come ready from a thread of their own, and freed ones
// go back among them: however fast blocks are taken and freed, no page is
// handed out twice, and each keeps what is written into it.
TEST(BlockMemory, LargePagesTakenAndFreedInARowAreEachHandedOutOnce)
{
    constexpr std::size_t kBlocks = 24;
    constexpr std::size_t kWords = kLargeBlock / sizeof(std::uint64_t);
    const std::size_t nBefore = LargeBlockBytes();
    for (int nRound = 0; nRound < 3; ++nRound) {
        std::vector<std::uint64_t*> vBlocks;
        for (std::size_t i = 0; i < kBlocks; ++i) {
            auto* pBlock = static_cast<std::uint64_t*>(AllocateBlock(kLargeBlock));
            ASSERT_NE(nullptr, pBlock);
            EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(pBlock) % kLargeBlock);
            std::fill(pBlock, pBlock + kWords, i);
            vBlocks.push_back(pBlock);
        }
        EXPECT_EQ(nBefore + kBlocks * kLargeBlock, LargeBlockBytes());
        for (std::size_t i = 0; i < kBlocks; ++i)
            EXPECT_EQ(kWords, std::size_t(std::count(vBlocks[i], vBlocks[i] + kWords, i))) << nRound << " " << i;
        // Half of them freed at once, then taken again, then all freed.
        for (std::size_t i = 0; i < kBlocks; i += 2)
            FreeBlock(vBlocks[i], kLargeBlock);
        for (std::size_t i = 0; i < kBlocks; i += 2) {
            vBlocks[i] = static_cast<std::uint64_t*>(AllocateBlock(kLargeBlock));
            ASSERT_NE(nullptr, vBlocks[i]);
            std::fill(vBlocks[i], vBlocks[i] + kWords, i);
        }
        for (std::size_t i = 0; i < kBlocks; ++i) {
            EXPECT_EQ(kWords, std::size_t(std::count(vBlocks[i], vBlocks[i] + kWords, i))) << nRound << " " << i;
            FreeBlock(vBlocks[i], kLargeBlock);
        }
        EXPECT_EQ(nBefore, LargeBlockBytes());
    }
}

int ThreadCount()
{
    return int(
        std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator()));
}

// The program ends with no thread of the pages left running (a thread that
// outlives main can hold the exit up), and blocks taken and freed after
// that still work. Checked in a program of its own, from an exit handler
// that runs after the memory's own.
TEST(BlockMemoryDeathTest, ThePageThreadEndsBeforeTheProgramDoes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit([] {
                void* pBlock = AllocateBlock(kLargeBlock);
                const bool bWorks = pBlock != nullptr;
                FreeBlock(pBlock, kLargeBlock);
                _exit(ThreadCount() == 1 && bWorks ? 0 : 3);
            });
            const int nBefore = ThreadCount();
            FreeBlock(AllocateBlock(kLargeBlock), kLargeBlock);
            for (int i = 0; i < 500 && ThreadCount() == nBefore; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (ThreadCount() != nBefore + 1)
                _exit(4);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
