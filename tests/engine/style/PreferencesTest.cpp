/*
 * Checks that Preferences answers questions about the current format from a state it merely points
 * to. Without a state the accessors report an assertion and give fixed fallbacks; with one they
 * pass on its present values. Since the state is not copied, it must outlive the preferences,
 * which is why the tests declare it first.
 */
#include "style/Preferences.h"
#include "style/CharFormatState.h"
#include "support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quenmar::Savric;
using Support::AssertRecorder;

namespace {

class FreshState : public CharFormatStateBase {};

} // namespace

TEST(Preferences, WithoutAStateEveryAccessorReportsAndFallsBack)
{
    VorbelPreferences preferences;
    AssertRecorder recorder;
    EXPECT_EQ(preferences.CharFormatState(), nullptr);
    EXPECT_EQ(preferences.CurrentFamily(), nullptr);
    EXPECT_EQ(preferences.CurrentHeight(), 12);
    EXPECT_EQ(preferences.CurrentStyle(), 0);
    EXPECT_EQ(preferences.CurrentColor(), 0xFF000000u);
    EXPECT_EQ(preferences.CurrentBackColor(), 0xFF000000u);
    // Five reports for six calls: CharFormatState() returns its null pointer without reporting.
    EXPECT_EQ(recorder.Expressions(), std::vector<std::string>(5, "pCharFormatState_"));
}

TEST(Preferences, AccessorsReadTheCurrentState)
{
    FreshState first;
    FreshState second;
    first.Set(u"Tahoma", 12, 0, 0xFF000000, 0xFF000000);
    second.Set(u"Verdana", 16, 3, 0xFF00FF00, 0xFF0000FF);
    Preferences preferences;
    preferences.SetCharFormatState(&first);
    // Wrapped in a WString to compare the characters; CurrentFamily() returns a pointer, and
    // comparing that would compare addresses.
    EXPECT_EQ(WString(preferences.CurrentFamily()), u"Tahoma");
    preferences.SetCharFormatState(&second);
    EXPECT_EQ(preferences.CharFormatState(), &second);
    EXPECT_EQ(WString(preferences.CurrentFamily()), u"Verdana");
    EXPECT_EQ(preferences.CurrentHeight(), 16);
    EXPECT_EQ(preferences.CurrentStyle(), 3);
    EXPECT_EQ(preferences.CurrentColor(), 0xFF00FF00u);
    EXPECT_EQ(preferences.CurrentBackColor(), 0xFF0000FFu);

    // The state is observed, not copied.
    second.Set(u"Arial", 20, 0, 0, 0);
    // The height goes from 16 to 20 without another SetCharFormatState.
    EXPECT_EQ(preferences.CurrentHeight(), 20);
}

TEST(Preferences, ANullStateIsRefused)
{
    FreshState state;
    Preferences preferences;
    preferences.SetCharFormatState(&state);
    AssertRecorder recorder;
    // Refusing null keeps the earlier state in place, so the accessors still have one to read.
    preferences.SetCharFormatState(nullptr);
    EXPECT_EQ(recorder.Expressions(), std::vector<std::string>{"pCharFormatState"});
    EXPECT_EQ(preferences.CharFormatState(), &state);
}
