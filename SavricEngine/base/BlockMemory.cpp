#include "base/BlockMemory.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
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

// Maps nRounded bytes (whole large pages) on their own, starting on a
// large-page boundary.
void* MapLargePages(std::size_t nRounded)
{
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
    return pBlock;
}

// Single large pages made ready ahead on a thread of their own. The system
// clears a page when it is first touched, and for the blocks of a large map
// that was about half the time of building it; a page taken from here was
// cleared meanwhile. The thread starts with the first large page asked for,
// so a program that never holds a large map keeps none ready; then up to
// kReady pages stay ready, freed ones among them. It ends when the program
// does, before the objects of the program go; blocks asked for or freed
// after that are mapped and unmapped as without it.
class ReadyPages {
public:
    // Never destroyed: blocks may still be freed while the program ends.
    static ReadyPages& Instance()
    {
        static ReadyPages* pInstance = new ReadyPages;
        return *pInstance;
    }

    ReadyPages()
    {
        // A child made by fork has no page thread: it maps its blocks itself,
        // and the lock is not left taken by a thread it lacks.
        pthread_atfork([] { Instance().mutex_.lock(); }, [] { Instance().mutex_.unlock(); },
                       [] {
                           ReadyPages& pages = Instance();
                           pages.bForked_ = true;
                           pages.mutex_.unlock();
                       });
    }

    // A cleared large page, or null when none is ready yet.
    void* Take()
    {
        void* pPage = nullptr;
        {
            const std::lock_guard lock(mutex_);
            if (bForked_ || bStopped_)
                return nullptr;
            if (!thread_.joinable()) {
                thread_ = std::thread([this] { Run(); });
                std::atexit([] { Instance().Stop(); });
            }
            if (!pages_.empty()) {
                pPage = pages_.back();
                pages_.pop_back();
            }
        }
        wanted_.notify_one();
        return pPage;
    }

    // Keeps a freed large page for the next block if there is room.
    bool Keep(void* pPage)
    {
        const std::lock_guard lock(mutex_);
        if (bForked_ || !thread_.joinable() || pages_.size() >= kReady)
            return false;
        pages_.push_back(pPage);
        return true;
    }

private:
    static constexpr std::size_t kReady = 4;
    static constexpr std::size_t kSmallPage = 4096;

    void Run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wanted_.wait(lock, [this] { return bStopped_ || pages_.size() < kReady; });
            if (bStopped_)
                return;
            lock.unlock();
            auto* pPage = static_cast<volatile unsigned char*>(MapLargePages(kLargeBlock));
            // Touching each small page makes the system clear it (the whole
            // large page at the first touch where it gives one).
            for (std::size_t i = 0; pPage && i < kLargeBlock; i += kSmallPage)
                pPage[i] = 0;
            lock.lock();
            if (!pPage)
                return; // no memory: blocks are mapped when asked for, as without this
            pages_.push_back(const_cast<unsigned char*>(pPage));
        }
    }

    // The ready pages stay mapped: the system takes them with the program.
    void Stop()
    {
        {
            const std::lock_guard lock(mutex_);
            if (bForked_ || !thread_.joinable())
                return;
            bStopped_ = true;
        }
        wanted_.notify_one();
        thread_.join();
    }

    std::mutex mutex_;
    std::condition_variable wanted_;
    std::vector<void*> pages_; // guarded by mutex_, like the two below
    std::thread thread_;
    bool bForked_ = false;
    bool bStopped_ = false;
};

} // namespace

// Large blocks are mapped on their own rather than taken from the heap: they
// go back to the system when freed, and the large-page advice stays on them
// instead of spreading over heap memory that small objects reuse later.
void* AllocateBlock(std::size_t nBytes)
{
    if (!TakesLargePages(nBytes))
        return ::operator new(nBytes, std::nothrow);
    const std::size_t nRounded = Rounded(nBytes);
    void* pBlock = nRounded == kLargeBlock ? ReadyPages::Instance().Take() : nullptr;
    if (!pBlock)
        pBlock = MapLargePages(nRounded);
    if (pBlock)
        nLargeBlockBytes += nRounded;
    return pBlock;
}

void FreeBlock(void* pBlock, std::size_t nBytes)
{
    if (!TakesLargePages(nBytes)) {
        ::operator delete(pBlock);
        return;
    }
    if (!pBlock)
        return;
    const std::size_t nRounded = Rounded(nBytes);
    if ((nRounded == kLargeBlock && ReadyPages::Instance().Keep(pBlock)) || munmap(pBlock, nRounded) == 0)
        nLargeBlockBytes -= nRounded;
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
