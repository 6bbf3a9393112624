// Typed and input-method text in the scene states.
#include "StateTestSupport.h"
#include "support/AssertRecorder.h"

namespace Quenmar::Savric::Support {
namespace {

using TypedText = SceneStateTest;

TEST_F(TypedText, ControlCodesAreSkippedLineBreaksAndPrintablesKept)
{
    // The cases reach both ends of printable ASCII: space and "~" are kept, while their neighbours
    // 0x1f and 0x7f are skipped. Characters beyond ASCII pass unchanged.
    const struct {
        const char16_t* pszTyped;
        const char16_t* pszExpected;
    } cases[] = {
        {u"a\tb", u"ab"},
        {u"a\nb", u"a\nb"},
        {u"a\rb", u"a\nb"}, // a typed break is kept as LF
        {u"\x1b"
         u"x\x7f",
         u"x"},
        {u"\x01\x1f ~", u" ~"},
        {u"\u00e9\u4e2d", u"\u00e9\u4e2d"},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf16(c.pszTyped);
        SCOPED_TRACE(typed.toStdString());
        // A new map for each case, so that no text of the case before is left over; editing is
        // entered afterwards to work on the new root.
        model_.NewMap();
        Enter(EditingSceneState::Instance());
        EditingSceneState::Instance()->InputText(typed, &model_, false);
        EXPECT_EQ(Text(Root()), QString::fromUtf16(c.pszExpected));
    }
}

TEST_F(TypedText, OnlySkippedUnitsTypeNothingAndAnswerFalse)
{
    Enter(EditingSceneState::Instance());
    // The old text still stands, so a node's text is replaced only once something typeable
    // arrives, not when typing begins.
    EXPECT_FALSE(EditingSceneState::Instance()->InputText(QStringLiteral("\t\b"), &model_, false));
    EXPECT_EQ(Text(Root()), QStringLiteral("Root Node"));
}

TEST_F(TypedText, NavigationTakesNoText)
{
    Enter(NavigationSceneState::Instance());
    // True although nothing was typed: navigation swallows the text, so the answer does not tell
    // whether a node changed.
    EXPECT_TRUE(NavigationSceneState::Instance()->InputText(QStringLiteral("zz"), &model_, false));
    EXPECT_EQ(Text(Root()), QStringLiteral("Root Node"));
    EXPECT_EQ(Current(), NavigationSceneState::Instance());
}

TEST_F(TypedText, TextOnASelectedNodeStartsEditing)
{
    Enter(SelectionSceneState::Instance());
    // The whole string goes on to editing, not just its first character, and replaces the root's
    // text.
    EXPECT_TRUE(SelectionSceneState::Instance()->InputText(QStringLiteral("new"), &model_, false));
    EXPECT_EQ(Current(), EditingSceneState::Instance());
    EXPECT_EQ(Text(Root()), QStringLiteral("new"));
}

// A composing input method shows a provisional character; an empty
// composition takes it back without a trace in the history.
TEST_F(TypedText, EmptyCompositionTakesBackTheProvisionalCharacter)
{
    Enter(EditingSceneState::Instance());
    Type(QStringLiteral("a"));
    // Counted after the "a", so that a trace left by the composition would show as a difference.
    const auto nUndoable = model_.GetDocument()->History().UndoCount();
    // The last argument marks the text as still being composed: "k" is shown behind the "a" but
    // can be taken back.
    EXPECT_TRUE(EditingSceneState::Instance()->InputText(QStringLiteral("k"), &model_, true));
    EXPECT_EQ(Text(Root()), QStringLiteral("ak"));
    EXPECT_TRUE(EditingSceneState::Instance()->InputText(QString(), &model_, true));
    EXPECT_EQ(Text(Root()), QStringLiteral("a"));
    EXPECT_EQ(model_.GetDocument()->History().UndoCount(), nUndoable);
}

TEST_F(TypedText, MissingModelIsReported)
{
    AssertRecorder recorder;
    EXPECT_FALSE(NavigationSceneState::Instance()->InputText(QStringLiteral("a"), nullptr, false));
    EXPECT_FALSE(SelectionSceneState::Instance()->InputText(QStringLiteral("a"), nullptr, false));
    EXPECT_FALSE(EditingSceneState::Instance()->InputText(QStringLiteral("a"), nullptr, false));
    // One report from each of the three states, none of which goes on without a model.
    EXPECT_EQ(recorder.Count(), 3u);
    EXPECT_TRUE(recorder.Has("pModel"));
}

TEST_F(TypedText, EveryStateChangeIsAnnounced)
{
    std::vector<const SceneState*> vStates;
    // Connected before the first Enter, as a signal reaches only the connections that exist when
    // it is sent.
    QObject::connect(&model_, &Model::sceneStateChanged,
                     [&vStates](const SceneState* pState) { vStates.push_back(pState); });
    Enter(NavigationSceneState::Instance());
    // Escape leads from navigation to selection, the typed "q" to editing and the second Escape
    // back to selection. With the Enter above that makes four announcements, one a change and in
    // this order.
    Press(Qt::Key_Escape);
    Type(QStringLiteral("q"));
    Press(Qt::Key_Escape);
    EXPECT_EQ(vStates,
              (std::vector<const SceneState*>{NavigationSceneState::Instance(), SelectionSceneState::Instance(),
                                              EditingSceneState::Instance(), SelectionSceneState::Instance()}));
}

} // namespace
} // namespace Quenmar::Savric::Support
