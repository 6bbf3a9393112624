#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Threads that stay for the team's life and share out the parts of one job
// at a time, so that a long series of jobs (the bands of a picture) does not
// start and end threads for each. Where no thread can be started the caller
// runs the parts itself.
class ThreadTeam {
public:
    explicit ThreadTeam(int nThreads);
    // Waits for the job in hand, then ends the threads.
    ~ThreadTeam();
    ThreadTeam(const ThreadTeam&) = delete;
    ThreadTeam& operator=(const ThreadTeam&) = delete;

    // Runs part(0) to part(nParts - 1) on the team's threads, then finish()
    // on the thread that ran the last part, and returns at once (after the
    // job before has ended); without threads, runs them all here before
    // returning.
    void Start(int nParts, std::function<void(int)> part, std::function<void()> finish);
    // Returns once the job started last has ended.
    void Wait();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::function<void(int)> part_;
    std::function<void()> finish_;
    int nParts_ = 0;
    int nNext_ = 0;
    int nUnfinished_ = 0;
    bool bBusy_ = false;
    bool bStopping_ = false;
    std::vector<std::thread> threads_;
};
