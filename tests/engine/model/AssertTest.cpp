/*
 * Runs a null and a non-null pointer through one checked helper, and compares what the recorder
 * holds afterwards.
 */
#include "support/AssertRecorder.h"

#include <gtest/gtest.h>

using namespace Quenmar::Savric;

namespace {

bool Guarded(const int* pValue)
{
    // A failed check yields false here instead of ending the program, so the caller sees the
    // result.
    if (!SAVRIC_CHECK(pValue))
        return false;
    return true;
}

} // namespace

TEST(AssertionReport, FailedCheckReportsExpressionFileAndLineAndContinues)
{
    Support::AssertRecorder recorder;
    EXPECT_FALSE(Guarded(nullptr));
    // Stops the test on a wrong count, so that Entries()[0] below is not read from an empty list.
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Entries()[0].expression, "pValue");
    EXPECT_EQ(recorder.Entries()[0].file, "AssertTest.cpp");
    EXPECT_GT(recorder.Entries()[0].line, 0);
}

TEST(AssertionReport, PassingCheckReportsNothing)
{
    Support::AssertRecorder recorder;
    int value = 1;
    EXPECT_TRUE(Guarded(&value));
    EXPECT_TRUE(recorder.Empty());
}
