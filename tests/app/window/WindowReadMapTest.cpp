// How a map read from a file first meets the user: its root selected, not
// being edited, so the first keys move about the map and change no text.
#include "WindowTestSupport.h"

#include <QFile>

#include <functional>

namespace Quenmar::Savric::Support {
namespace {

class ReadMap : public WindowTest {
protected:
    // "Plan" with the child "Right" on the right, as each format writes it.
    void WriteMaps()
    {
        Write(QStringLiteral("plan.vrb"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                          "<map version=\"1.1\">\n"
                                          "    <node id=\"1\" text=\"Plan\">\n"
                                          "        <node id=\"2\" text=\"Right\" side=\"right\"/>\n"
                                          "    </node>\n"
                                          "</map>\n");
        Write(QStringLiteral("plan.mm"), "<map version=\"1.0.1\">\n"
                                         "<node TEXT=\"Plan\"><node TEXT=\"Right\" POSITION=\"right\"/></node>\n"
                                         "</map>\n");
    }
    void Write(const QString& strName, const char* pszBytes)
    {
        QFile file(Path(strName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pszBytes);
    }
};

TEST_F(ReadMap, EveryWayOfReadingStartsWithTheRootSelected)
{
    WriteMaps();
    const struct {
        const char* pszWay;
        std::function<void()> read;
    } ways[] = {
        {"File > Open of a map",
         [this] {
             ModalAnswers answers;
             answers.File(Path("plan.vrb"));
             Key(Qt::Key_O, Qt::ControlModifier);
             ASSERT_TRUE(answers.Wait());
         }},
        {"File > Open of a FreeMind map",
         [this] {
             ModalAnswers answers;
             answers.File(Path("plan.mm"));
             Key(Qt::Key_O, Qt::ControlModifier);
             ASSERT_TRUE(answers.Wait());
         }},
        {"File > Import",
         [this] {
             ModalAnswers answers;
             answers.File(Path("plan.mm"));
             Trigger({"&File", "&Import...", "&FreeMind map"});
             ASSERT_TRUE(answers.Wait());
         }},
        {"a map named at start or dropped", [this] { ASSERT_TRUE(Window()->load(Path("plan.vrb"))); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.pszWay);
        // A new map starts editing its root, as a user naming it expects.
        ModelOf()->SetModified(false);
        Key(Qt::Key_N, Qt::ControlModifier);
        ASSERT_EQ(GLWidget::sceneState(), EditingSceneState::Instance());
        way.read();
        ASSERT_EQ(Tree(Root()), QStringLiteral("Plan\n\tRight"));
        EXPECT_EQ(GLWidget::sceneState(), SelectionSceneState::Instance());
        // Neither erases the root's text nor moves a caret in it.
        Key(Qt::Key_Backspace);
        Key(Qt::Key_Delete);
        EXPECT_EQ(Tree(Root()), QStringLiteral("Plan\n\tRight"));
        Key(Qt::Key_Right);
        EXPECT_EQ(Text(Active()), QStringLiteral("Right"));
    }
}

} // namespace
} // namespace Quenmar::Savric::Support
