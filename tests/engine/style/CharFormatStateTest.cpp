/*
 * Checks the store of a character format: its starting values, setting all five values at once,
 * and refusing a missing family. These tests work on a local state, because the program-wide ones
 * live as long as the process and carry values from test to test. The last test turns to those
 * shared objects and checks that they are distinct and independent.
 */
#include "style/CharFormatState.h"
#include "support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quenmar::Savric;
using Support::AssertRecorder;

namespace {

// A state of its own, so the program-wide ones keep whatever other tests gave them.
class FreshState : public CharFormatStateBase {};

} // namespace

TEST(CharFormatState, StartsWithHeight22AndBlackColours)
{
    FreshState state;
    EXPECT_EQ(state.Family(), u"");
    // Differs from the 12 that Preferences falls back to when it has no state.
    EXPECT_EQ(state.Height(), 22);
    EXPECT_EQ(state.Style(), 0);
    EXPECT_EQ(state.GetColor(), 0xFF000000u);
    EXPECT_EQ(state.BackColor(), 0xFF000000u);
}

TEST(CharFormatState, SetStoresAllFiveValues)
{
    FreshState state;
    // The values differ from the starting ones, so one that was not stored would show. Alpha 0x80
    // must come back unchanged and not be forced to opaque.
    EXPECT_TRUE(state.Set(u"Tahoma", 12, 5, 0xFF102030, 0x80405060));
    EXPECT_EQ(state.Family(), u"Tahoma");
    EXPECT_EQ(state.Height(), 12);
    EXPECT_EQ(state.Style(), 5);
    EXPECT_EQ(state.GetColor(), 0xFF102030u);
    EXPECT_EQ(state.BackColor(), 0x80405060u);
}

TEST(CharFormatState, AMissingFamilyIsRefusedAndKeepsTheOldValues)
{
    struct Case {
        const WChar* pszFamily;
        const char* expression;
    };
    // Null and empty are told apart by the assertion that fails; null has to be tested first,
    // since the second check reads pszFamily[0].
    const Case cases[] = {{nullptr, "pszFamily"}, {u"", "pszFamily[0]!=0x00"}};
    for (const Case& c : cases) {
        FreshState state;
        // Set to values unlike both the defaults and the refused ones, so that a reset or a partly
        // stored call would be noticed.
        state.Set(u"Arial", 14, 1, 0xFF111111, 0xFF222222);
        AssertRecorder recorder;
        EXPECT_FALSE(state.Set(c.pszFamily, 30, 2, 0xFF333333, 0xFF444444)) << c.expression;
        EXPECT_EQ(recorder.Expressions(), std::vector<std::string>{c.expression});
        EXPECT_EQ(state.Family(), u"Arial");
        EXPECT_EQ(state.Height(), 14);
        EXPECT_EQ(state.Style(), 1);
        EXPECT_EQ(state.GetColor(), 0xFF111111u);
        EXPECT_EQ(state.BackColor(), 0xFF222222u);
    }
}

TEST(CharFormatState, EachKindIsOneSharedObject)
{
    // Held as interface pointers so that objects of different classes can be compared by address.
    ICharFormatState* pDefault = &DefaultCharFormatState::Instance();
    ICharFormatState* pNodeLevel = &NodeLevelFormatState::Instance();
    ICharFormatState* pUserSelected = &UserSelectedFormatState::Instance();
    EXPECT_EQ(pDefault, &DefaultCharFormatState::Instance());
    EXPECT_EQ(pNodeLevel, &NodeLevelFormatState::Instance());
    EXPECT_EQ(pUserSelected, &UserSelectedFormatState::Instance());
    EXPECT_NE(pDefault, pNodeLevel);
    EXPECT_NE(pNodeLevel, pUserSelected);
    EXPECT_NE(pDefault, pUserSelected);

    // Filling one leaves the others alone.
    const WString strOtherFamily = NodeLevelFormatState::Instance().Family();
    // This stays in the shared object after the test, so later tests must not count on its
    // starting values.
    EXPECT_TRUE(UserSelectedFormatState::Instance().Set(u"Courier", 9, 0, 0xFF000000, 0xFF000000));
    EXPECT_EQ(UserSelectedFormatState::Instance().Family(), u"Courier");
    EXPECT_EQ(NodeLevelFormatState::Instance().Family(), strOtherFamily);
}
