// Outlines and pictures through the File menu: the files written are what the
// map shows, and Markdown and OPML bring the map back.
#include "WindowTestSupport.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>

namespace Quenmar::Savric::Support {
namespace {

// Exports a small three-level map through the File menu and checks what comes out: Markdown and
// OPML by importing them again, HTML, PNG and SVG by looking into the written file. SetUp() builds
// the map by typing and stops a test whose tree is not Plan(), the text that imports are compared
// with. File dialogs are answered by queuing names in ModalAnswers before the command runs.
class Exchange : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Type(QStringLiteral("Plan"));
        Key(Qt::Key_Insert);
        Type(QStringLiteral("Work *now*"));
        Key(Qt::Key_Insert);
        Type(QStringLiteral("Mail"));
        Key(Qt::Key_Escape);
        ASSERT_EQ(Tree(Root()), Plan());
    }
    static QString Plan() { return QStringLiteral("Plan\n\tWork *now*\n\t\tMail"); }
};

TEST_F(Exchange, OutlinesWrittenFromTheMenuImportBack)
{
    const struct {
        const char* pszMenu;
        const char* pszFile;
    } kOutlines[] = {{"&Markdown", "plan.md"}, {"&OPML outline", "plan.opml"}};
    for (const auto& outline : kOutlines) {
        SCOPED_TRACE(outline.pszFile);
        ModalAnswers answers;
        // "plan.md" is cut to "plan", so the export has to add the suffix for the file to be
        // found.
        answers.File(Path(QString::fromLatin1(outline.pszFile).section(u'.', 0, 0)));
        Trigger({"&File", "E&xport...", outline.pszMenu});
        ASSERT_TRUE(answers.Done());
        ASSERT_TRUE(QFile::exists(Path(outline.pszFile)));

        ModalAnswers discarding;
        discarding.Button(QMessageBox::Discard);
        // A new map replaces the old tree, so an equal tree afterwards can only come from the
        // import.
        Key(Qt::Key_N, Qt::ControlModifier);
        ASSERT_TRUE(discarding.Done());
        ModalAnswers importing;
        importing.File(Path(outline.pszFile));
        Trigger({"&File", "&Import...", outline.pszMenu});
        ASSERT_TRUE(importing.Done());
        EXPECT_EQ(Tree(Root()), Plan());
    }
    ModalAnswers answers;
    answers.File(Path("plan"));
    Trigger({"&File", "E&xport...", "&HTML page"});
    ASSERT_TRUE(answers.Done());
    QFile html(Path("plan.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    // The asterisks are plain text of the node and must not turn into emphasis.
    EXPECT_TRUE(html.readAll().contains("<li><span>Work *now*</span>"));
}

TEST_F(Exchange, PicturesTakeTheChosenScaleAndBackground)
{
    ModalAnswers answers;
    answers.File(Path("plan")).Then([](QWidget* pWidget) {
        pWidget->findChild<QDoubleSpinBox*>(QStringLiteral("scale"))->setValue(2.0);
        pWidget->findChild<QCheckBox*>(QStringLiteral("transparent"))->setChecked(true);
        static_cast<QDialog*>(pWidget)->accept();
    });
    Trigger({"&File", "E&xport...", "&PNG image"});
    ASSERT_TRUE(answers.Done());
    const QImage image(Path("plan.png"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // Scale 2 on a base of 96 dots per inch gives 192; 0.0254 converts from dots per metre.
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 192, 1);

    ModalAnswers svg;
    svg.File(Path("plan"));
    Trigger({"&File", "E&xport...", "&SVG image"});
    ASSERT_TRUE(svg.Done());
    QFile file(Path("plan.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains(">Work *now*</tspan></text>"));
    // Twice the scale: the PNG is twice as wide as the SVG's user units.
    const int nAt = bytes.indexOf("width=\"") + 7;
    // nAt is just past width=", and the digits run to the next quote: "300" asks for a PNG 598 to
    // 602 pixels wide.
    EXPECT_NEAR(image.width(), 2 * bytes.mid(nAt, bytes.indexOf('"', nAt) - nAt).toInt(), 2);
}

} // namespace
} // namespace Quenmar::Savric::Support
