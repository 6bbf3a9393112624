// The thread team that compresses a picture's bands: every part of a job
// runs once, the finishing step runs after all of them, and the next job
// starts only when the one before has ended, with threads or without.
#include "drivers/ThreadTeam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

TEST(ThreadTeamTest, EachJobRunsEveryPartOnceThenFinishesBeforeTheNext)
{
    for (const int nThreads : {0, 1, 4}) {
        SCOPED_TRACE(nThreads);
        ThreadTeam team(nThreads);
        std::vector<std::atomic<int>> runs(37);
        std::atomic<int> nFinished{0};
        std::vector<int> finishedSeen;
        for (int nJob = 0; nJob < 20; ++nJob) {
            const int nParts = 1 + nJob % 37;
            team.Start(
                nParts, [&runs](int nPart) { runs[std::size_t(nPart)]++; },
                [&, nParts] {
                    // Every part of this job has run when it finishes.
                    int nSum = 0;
                    for (int i = 0; i < nParts; ++i)
                        nSum += runs[std::size_t(i)].exchange(0);
                    finishedSeen.push_back(nSum);
                    nFinished++;
                });
        }
        team.Wait();
        EXPECT_EQ(nFinished.load(), 20);
        ASSERT_EQ(finishedSeen.size(), 20u);
        for (int nJob = 0; nJob < 20; ++nJob)
            EXPECT_EQ(finishedSeen[std::size_t(nJob)], 1 + nJob % 37);
    }
}

} // namespace
