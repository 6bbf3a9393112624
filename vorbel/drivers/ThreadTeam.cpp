/*
 * Shares out a job's part numbers from a counter under the mutex, so a thread that is done early
 * takes another part. Start publishes the job and wakes the threads; the one that ends the last
 * part runs finish and then clears bBusy_, which releases Wait.
 */
#include "drivers/ThreadTeam.h"

#include <algorithm>
#include <system_error>

ThreadTeam::ThreadTeam(int nThreads)
{
    threads_.reserve(std::size_t(std::max(0, nThreads)));
    try {
        for (int i = 0; i < nThreads; ++i)
            threads_.emplace_back(&ThreadTeam::Work, this);
    } catch (const std::system_error&) {
        // The team works with the threads it got, or none.
    }
}

ThreadTeam::~ThreadTeam()
{
    // Work looks at bStopping_ before it takes a part, so stopping without this wait would drop
    // parts not yet begun.
    Wait();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        bStopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void ThreadTeam::Start(int nParts, std::function<void(int)> part, std::function<void()> finish)
{
    Wait();
    if (threads_.empty() || nParts <= 0) {
        for (int i = 0; i < nParts; ++i)
            part(i);
        finish();
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        part_ = std::move(part);
        finish_ = std::move(finish);
        nParts_ = nParts;
        nNext_ = 0;
        nUnfinished_ = nParts;
        bBusy_ = true;
    }
    wake_.notify_all();
}

void ThreadTeam::Wait()
{
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return !bBusy_; });
}

void ThreadTeam::Work()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return bStopping_ || nNext_ < nParts_; });
        if (bStopping_)
            return;
        const int nPart = nNext_++;
        lock.unlock();
        // The job stays put until it has ended.
        part_(nPart);
        lock.lock();
        // Counts parts ended, not handed out: others may still be running when the last number is
        // taken. bBusy_ stays set through finish_, so neither callback may wait for the team from
        // one of its threads.
        if (--nUnfinished_ > 0)
            continue;
        lock.unlock();
        finish_();
        lock.lock();
        bBusy_ = false;
        done_.notify_all();
    }
}
