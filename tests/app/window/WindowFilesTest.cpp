// The file commands as the user runs them: save and open, the modified prompt,
// import and export, PDF, printing, and what a failure shows.
#include "WindowTestSupport.h"

#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace Quenmar::Savric::Support {
namespace {

// Runs the window's file commands through menus, keys, drops and direct load() calls, then checks
// the map tree, the title, the modified flag and the files on disk. Dialogs are answered ahead of
// time: a test queues names and buttons in ModalAnswers in the order the dialogs will appear,
// triggers the command and asserts Done(). BuildPlan() gives a known tree, and SavePlan() leaves
// it unmodified as plan.vrb, which decides whether a later command first asks about changes. PDF
// output is checked with the external programs pdfinfo and pdftoppm.
class Files : public WindowTest {
protected:
    // Root "Plan" with "Work" (child "Mail") and "Home".
    void BuildPlan()
    {
        Type(QStringLiteral("Plan"));
        Key(Qt::Key_Insert);
        Type(QStringLiteral("Work"));
        Key(Qt::Key_Insert);
        Type(QStringLiteral("Mail"));
        Key(Qt::Key_Escape);
        // Mail is drawn right of Work: Left goes back to it.
        Key(Qt::Key_Left);
        // Return adds a sibling of the active node, so with Mail still active Home would end up
        // below Work.
        Key(Qt::Key_Return);
        Type(QStringLiteral("Home"));
        Key(Qt::Key_Escape);
        ASSERT_EQ(Tree(Root()), Plan());
    }
    static QString Plan() { return QStringLiteral("Plan\n\tWork\n\t\tMail\n\tHome"); }
    // Qt returns the title with its [*] placeholder as set, whether or not the map is modified.
    // Comparing titles therefore says nothing about unsaved changes; tests ask IsModified() for
    // that.
    QString Title() { return Window()->windowTitle(); }
    static QString Interop(const char* pszName)
    {
        // The macro has to expand to a string literal, because it is joined to the literal after
        // it at compile time.
        return QStringLiteral(VORBEL_INTEROP_DIR "/freemind/") + QLatin1String(pszName);
    }
    // Saves the plan as plan.vrb through Save As.
    void SavePlan()
    {
        BuildPlan();
        ModalAnswers answers;
        // The map has no file yet, so Ctrl+S asks for a name; the name is given without a suffix
        // and the file is expected with one.
        answers.File(Path("plan"));
        Key(Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(answers.Done());
        ASSERT_TRUE(QFile::exists(Path("plan.vrb")));
    }
    void MapBounds(int& nX, int& nY, int& nWidth, int& nHeight) { ModelOf()->MapBounds(nX, nY, nWidth, nHeight); }
};

// The page size pdfinfo reports, in points.
QSizeF PdfPageSize(const QString& strFile)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {strFile});
    process.waitForFinished(30000);
    const QString strInfo = QString::fromUtf8(process.readAllStandardOutput());
    // "Page size: 1024 x 1024 pts" gives the captures 1024 and 1024. The pattern needs "pts" right
    // after the second number.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(strInfo);
    // If pdfinfo is absent or fails there is no match, and the invalid size (-1 by -1) makes the
    // caller's check fail.
    if (!match.hasMatch())
        return QSizeF();
    return QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
}

// How many pixels of the rendered first page are not white.
int InkedPixels(const QString& strPdf, const QString& strPrefix)
{
    QProcess process;
    // At 9 dots per inch a page of 1024 points becomes 1024 / 72 * 9 = 128 pixels a side, and one
    // of 14,400 points 1,800, so the pixel loop stays short. With -singlefile the picture is named
    // prefix.png, without a page number.
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("9"),
                                               QStringLiteral("-singlefile"), strPdf, strPrefix});
    process.waitForFinished(60000);
    // When no picture was written the image is null with height 0, the loops do not run and the
    // result is 0, which callers treat as a failure.
    QImage page(strPrefix + QStringLiteral(".png"));
    int nInked = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255))
                ++nInked;
    return nInked;
}

TEST_F(Files, SavedMapOpensAgainAsItWas)
{
    SavePlan();
    EXPECT_EQ(Title(), QStringLiteral("plan.vrb[*] - vorbel"));
    EXPECT_FALSE(ModelOf()->IsModified());

    // The map was just saved, so New goes ahead without a prompt and no answer is queued.
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Tree(Root()), QStringLiteral("Root Node"));
    EXPECT_EQ(Title(), QStringLiteral("untitled.vrb[*] - vorbel"));

    ModalAnswers answers;
    answers.File(Path("plan.vrb"));
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(answers.Done());
    EXPECT_EQ(answers.Titles(), QStringList{"Open File..."});
    EXPECT_EQ(Tree(Root()), Plan());
    EXPECT_EQ(Title(), QStringLiteral("plan.vrb[*] - vorbel"));
    EXPECT_FALSE(ModelOf()->IsModified());

    // Save writes to the same file without asking. (Home is drawn left of the root.)
    Key(Qt::Key_Left);
    ASSERT_EQ(Text(Active()), QStringLiteral("Home"));
    Key(Qt::Key_Delete);
    Key(Qt::Key_S, Qt::ControlModifier);
    // Going through a new map makes the load below read the file, which shows that the deletion
    // reached the disk.
    Key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(Window()->load(Path("plan.vrb")));
    EXPECT_EQ(Tree(Root()), QStringLiteral("Plan\n\tWork\n\t\tMail"));
}

TEST_F(Files, SaveAsAppendsTheSuffixOnlyWhenMissing)
{
    // An existing .vrb counts in either case, so MAP.VRB stays as typed. Another suffix does not
    // count: notes.txt becomes notes.txt.vrb.
    const struct {
        const char* pszTyped;
        const char* pszWritten;
    } cases[] = {{"map", "map.vrb"}, {"MAP.VRB", "MAP.VRB"}, {"notes.txt", "notes.txt.vrb"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszTyped);
        ModalAnswers answers;
        answers.File(Path(QString::fromLatin1(c.pszTyped)));
        Trigger({"&File", "Save &As..."});
        ASSERT_TRUE(answers.Done());
        EXPECT_EQ(answers.Titles(), QStringList{"Save as..."});
        EXPECT_TRUE(QFile::exists(Path(QString::fromLatin1(c.pszWritten))));
        EXPECT_EQ(Window()->currentFileName(), Path(QString::fromLatin1(c.pszWritten)));
    }
}

TEST_F(Files, TheModifiedPromptSavesDiscardsOrCancels)
{
    Type(QStringLiteral("Draft"));
    {
        ModalAnswers answers;
        answers.Button(QMessageBox::Cancel);
        Trigger({"&File", "&New"});
        ASSERT_TRUE(answers.Done());
        EXPECT_EQ(answers.Titles(), QStringList{"vorbel"});
        EXPECT_EQ(answers.Texts(), QStringList{"The document has been modified.\nDo you want to save your changes?"});
        EXPECT_EQ(Tree(Root()), QStringLiteral("Draft"));
    }
    {
        ModalAnswers answers;
        // Saving an untitled map needs a name, so the Save button is followed by the file dialog,
        // and New continues only after both.
        answers.Button(QMessageBox::Save).File(Path("draft"));
        Trigger({"&File", "&New"});
        ASSERT_TRUE(answers.Done());
        EXPECT_EQ(Tree(Root()), QStringLiteral("Root Node"));
        ASSERT_TRUE(Window()->load(Path("draft.vrb")));
        EXPECT_EQ(Tree(Root()), QStringLiteral("Draft"));
    }
    Type(QStringLiteral("Scrap"));
    {
        ModalAnswers answers;
        answers.Button(QMessageBox::Discard);
        Trigger({"&File", "&New"});
        ASSERT_TRUE(answers.Done());
        EXPECT_EQ(Tree(Root()), QStringLiteral("Root Node"));
        EXPECT_EQ(answers.Unexpected(), 0);
    }
    // An unchanged map is replaced without a question.
    ModalAnswers none;
    Trigger({"&File", "&New"});
    // Gives a dialog that would open late the time to show up before the list of texts is checked.
    QTest::qWait(100);
    EXPECT_TRUE(none.Texts().isEmpty());
}

TEST_F(Files, ClosingAModifiedUntitledMapAndCancellingTheNameKeepsTheWindow)
{
    Type(QStringLiteral("Keep me"));
    ModalAnswers answers;
    // The empty name answers the file dialog without a file. Nothing gets saved, so closing must
    // be refused or the text would be lost.
    answers.Button(QMessageBox::Save).File(QString());
    EXPECT_FALSE(Close());
    ASSERT_TRUE(answers.Done());
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_EQ(Tree(Root()), QStringLiteral("Keep me"));
}

// Files dropped on the view open as maps when some format reads them.
TEST_F(Files, DroppedMapFilesOpenAndOtherFilesAreRefused)
{
    const auto drop = [this](const QString& qstrFile) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(qstrFile)});
        const QPoint centre = View()->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View(), &enter);
        // A platform delivers no drop after a refused enter, so the helper stops here too and
        // reports the refusal.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The enter event went to the view, but the drop is sent to the window, and it is the
        // window's acceptance that is returned.
        QApplication::sendEvent(Window(), &dropped);
        return dropped.isAccepted();
    };
    QFile text(Path("notes.txt"));
    // The file is created empty, so it has no content that a map format could recognise.
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    EXPECT_FALSE(drop(Path("notes.txt")));

    EXPECT_TRUE(drop(Interop("freemind-1.0.0_testmap_small.mm")));
    // Polls while events are processed, since the map may open only after the drop event has
    // returned.
    QTRY_VERIFY(Root()->HasChildren());
    EXPECT_NE(Text(Root()), QStringLiteral("Root Node"));
    EXPECT_EQ(Title(), QStringLiteral("untitled.vrb[*] - vorbel"));
}

TEST_F(Files, ImportingAFreeMindMapAsksFirstAndLeavesItUntitled)
{
    SavePlan();
    // SavePlan() leaves the map unmodified; this edit is what brings up the prompt that the queued
    // Discard answers.
    Type(QStringLiteral("x"));
    ModalAnswers answers;
    answers.Button(QMessageBox::Discard).File(Interop("freemind-1.0.0_testmap_small.mm"));
    Trigger({"&File", "&Import...", "&FreeMind map"});
    ASSERT_TRUE(answers.Done());
    // The order matters: the question about changes comes before the file dialog.
    EXPECT_EQ(answers.Titles(), (QStringList{"vorbel", "Import FreeMind map"}));
    EXPECT_NE(Text(Root()), QStringLiteral("Root Node"));
    EXPECT_TRUE(Root()->HasChildren());
    // The previous file is not the imported map's: Save asks for a name.
    EXPECT_EQ(Title(), QStringLiteral("untitled.vrb[*] - vorbel"));
    ModalAnswers save;
    save.File(QString());
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(save.Done());
    EXPECT_EQ(save.Titles(), QStringList{"Save as..."});
    // The import and the abandoned save must not have touched plan.vrb, so it still holds the plan
    // without the typed x.
    ASSERT_TRUE(Window()->load(Path("plan.vrb")));
    EXPECT_EQ(Tree(Root()), Plan());
}

TEST_F(Files, ExportsWriteTheMapAndImportBringsItBack)
{
    BuildPlan();
    ModalAnswers answers;
    // Both names are queued at once and used in order: plan for the FreeMind export, legacy for
    // the second one.
    answers.File(Path("plan")).File(Path("legacy"));
    Trigger({"&File", "E&xport...", "&FreeMind map"});
    Trigger({"&File", "E&xport...", "&Vorbel 0.5 map"});
    ASSERT_TRUE(answers.Done());
    EXPECT_EQ(answers.Titles(), (QStringList{"Export FreeMind map", "Export Vorbel 0.5 map"}));
    ASSERT_TRUE(QFile::exists(Path("plan.mm")));
    ASSERT_TRUE(QFile::exists(Path("legacy.vrb")));
    // Exports leave the window's file alone.
    EXPECT_EQ(Title(), QStringLiteral("untitled.vrb[*] - vorbel"));

    for (const auto& [pszMenu, pszFile] :
         {std::pair{"&FreeMind map", "plan.mm"}, std::pair{"&Vorbel 0.5 map", "legacy.vrb"}}) {
        SCOPED_TRACE(pszFile);
        // Clears the flag so that Ctrl+N asks nothing; the import's file dialog is then the only
        // one to answer. The second round needs it again, because the map has been replaced since.
        ModelOf()->SetModified(false);
        ModalAnswers import;
        import.File(Path(QString::fromLatin1(pszFile)));
        // Empties the map first, so that Plan() can only come back from the imported file.
        Key(Qt::Key_N, Qt::ControlModifier);
        Trigger({"&File", "&Import...", pszMenu});
        ASSERT_TRUE(import.Done());
        EXPECT_EQ(Tree(Root()), Plan());
    }
}

TEST_F(Files, FailedOperationsWarnNameTheFileAndChangeNothingElse)
{
    SavePlan();
    QFile junk(Path("junk.vrb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is no map");
    junk.close();

    // Open: a warning, and the open map and its name stay.
    const QString qstrTitle = Title();
    {
        ModalAnswers answers;
        answers.Button(QMessageBox::Ok);
        // load() gets the path directly, so the warning is the only dialog to answer.
        EXPECT_FALSE(Window()->load(Path("junk.vrb")));
        ASSERT_TRUE(answers.Done());
        EXPECT_EQ(answers.Titles(), QStringList{"vorbel"});
        // The file, then the reason on a line of its own.
        const QStringList lines = answers.Texts().value(0).split(QLatin1Char('\n'));
        // Stops the test here if the reason line is absent, because lines[1] is read below.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0].contains(QStringLiteral("junk.vrb")));
        EXPECT_TRUE(lines[1].contains(QStringLiteral("(line 1)"))) << lines[1].toStdString();
        EXPECT_EQ(Tree(Root()), Plan());
        EXPECT_EQ(Title(), qstrTitle);
    }

    // Save: the file became a folder; the name stays.
    ASSERT_TRUE(Window()->load(Path("plan.vrb")));
    ASSERT_TRUE(QFile::remove(Path("plan.vrb")));
    // A folder under the same name blocks the write even for a user whom file permissions do not
    // stop.
    ASSERT_TRUE(QDir(dir_).mkdir(QStringLiteral("plan.vrb")));
    // The last child is Home. Deleting it gives Save a change to write and leaves Plan, Work and
    // Mail, the tree expected in the checks that follow.
    ModelOf()->SetActiveNode(Root()->Children().back());
    GLWidget::setSceneState(SelectionSceneState::Instance(), ModelOf());
    Key(Qt::Key_Delete);
    {
        ModalAnswers answers;
        answers.Button(QMessageBox::Ok);
        Key(Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(answers.Done());
        EXPECT_TRUE(answers.Texts().value(0).contains(QStringLiteral("plan.vrb")));
        EXPECT_EQ(Title(), QStringLiteral("plan.vrb[*] - vorbel"));
        // A failed save must keep the map modified, otherwise it could later be replaced or closed
        // without a question.
        EXPECT_TRUE(ModelOf()->IsModified());
    }

    // Save As, the exports and the PDF export into names that are folders.
    for (const char* pszFolder : {"taken.vrb", "taken.mm", "taken.pdf"})
        ASSERT_TRUE(QDir(dir_).mkdir(QString::fromLatin1(pszFolder)));
    // Each command is given the name "taken" and adds its own suffix, which leads it to one of the
    // folders. Two of them write .vrb and so meet the same folder.
    const struct {
        QStringList menu;
        const char* pszNamed;
    } failing[] = {{{"&File", "Save &As..."}, "taken.vrb"},
                   {{"&File", "E&xport...", "&FreeMind map"}, "taken.mm"},
                   {{"&File", "E&xport...", "&Vorbel 0.5 map"}, "taken.vrb"},
                   {{"&File", "&Export PDF..."}, "taken.pdf"}};
    for (const auto& c : failing) {
        SCOPED_TRACE(c.menu.join(QLatin1Char('/')).toStdString());
        ModalAnswers answers;
        // The name answers the file dialog, then OK closes the warning that follows the failed
        // write.
        answers.File(Path("taken")).Button(QMessageBox::Ok);
        Trigger(c.menu);
        ASSERT_TRUE(answers.Done());
        EXPECT_TRUE(answers.Texts().value(0).contains(QString::fromLatin1(c.pszNamed)));
        EXPECT_EQ(Title(), QStringLiteral("plan.vrb[*] - vorbel"));
        EXPECT_EQ(Tree(Root()), QStringLiteral("Plan\n\tWork\n\t\tMail"));
    }
    // Names that start with a dot are listed only with QDir::Hidden; without it this check would
    // pass even with temporary files left over.
    EXPECT_TRUE(QDir(dir_).entryList({QStringLiteral(".vorbel-*")}, QDir::Files | QDir::Hidden).isEmpty());

    // Import of a file that is no map: a warning, and the map stays.
    ModelOf()->SetModified(false);
    ModalAnswers answers;
    answers.File(Path("junk.vrb")).Button(QMessageBox::Ok);
    Trigger({"&File", "&Import...", "&Vorbel 0.5 map"});
    ASSERT_TRUE(answers.Done());
    EXPECT_TRUE(answers.Texts().value(0).contains(QStringLiteral("junk.vrb")));
    EXPECT_EQ(Tree(Root()), QStringLiteral("Plan\n\tWork\n\t\tMail"));
    EXPECT_EQ(Title(), QStringLiteral("plan.vrb[*] - vorbel"));
}

TEST_F(Files, PdfOfASmallMapIsOneSquarePageAndTheMapStaysPut)
{
    BuildPlan();
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    MapBounds(nX, nY, nWidth, nHeight);
    // The page is at least 1024 points wide, so the exact size below holds only for a map narrower
    // than that.
    ASSERT_LT(nWidth, 1024);
    ModalAnswers answers;
    answers.File(Path("plan"));
    Key(Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(answers.Done());
    EXPECT_EQ(answers.Titles(), QStringList{"Export PDF document"});
    ASSERT_TRUE(QFile::exists(Path("plan.pdf")));
    EXPECT_EQ(PdfPageSize(Path("plan.pdf")), QSizeF(1024, 1024));
    EXPECT_GT(InkedPixels(Path("plan.pdf"), Path("page")), 0);

    // Measured again after the export: a map left shifted or resized by drawing it onto the page
    // would give another rectangle.
    int nX2 = 0, nY2 = 0, nWidth2 = 0, nHeight2 = 0;
    MapBounds(nX2, nY2, nWidth2, nHeight2);
    EXPECT_EQ(QRect(nX2, nY2, nWidth2, nHeight2), QRect(nX, nY, nWidth, nHeight));
}

// The PDF is written beside the target and moved over it once complete: the
// old file keeps its permissions and nothing temporary is left behind.
TEST_F(Files, PdfExportReplacesTheOldPdfWholeAndLeavesNothingBehind)
{
    BuildPlan();
    QFile old(Path("plan.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("not yet a PDF");
    old.close();
    // Read and write for the owner, read for the group, nothing for others. That differs from the
    // usual rw-r--r-- of a new file, so permissions that were not carried over show up.
    const QFileDevice::Permissions permissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(old.setPermissions(permissions));

    ModalAnswers answers;
    answers.File(Path("plan"));
    Trigger({"&File", "&Export PDF..."});
    ASSERT_TRUE(answers.Done());
    EXPECT_EQ(PdfPageSize(Path("plan.pdf")), QSizeF(1024, 1024));
    // Qt also reports the rights of the current user, in the 0x0700 digit. The mask 0x7077 drops
    // that digit and keeps owner, group and others, here 0x6040.
    EXPECT_EQ(QFileInfo(Path("plan.pdf")).permissions() & 0x7077, permissions);
    EXPECT_EQ(QDir(dir_).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plan.pdf")});
}

// Beyond 14,400 points on a side common viewers refuse a page: a tall map is
// scaled down to fit, all of it still on the page.
TEST_F(Files, PdfOfAHugeMapStaysWithinTheViewerLimit)
{
    QString strLines;
    for (int i = 0; i < 400; ++i)
        strLines += QStringLiteral("item %1\n").arg(i);
    // The lines have no tabs, so they become 400 nodes side by side below the root; the line break
    // at the end adds none.
    QApplication::clipboard()->setText(strLines);
    // The window starts in text editing. Escape selects the root, so that the paste makes nodes
    // instead of adding text to it.
    Key(Qt::Key_Escape);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Root()->Children().size(), 400u);
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    MapBounds(nX, nY, nWidth, nHeight);
    // Only a map taller than the limit has to be scaled down, so a lower one would prove nothing.
    ASSERT_GT(nHeight, 14400);

    ModalAnswers answers;
    answers.File(Path("huge.pdf"));
    Trigger({"&File", "&Export PDF..."});
    ASSERT_TRUE(answers.Done());
    const QSizeF page = PdfPageSize(Path("huge.pdf"));
    EXPECT_LE(page.width(), 14400.0);
    EXPECT_NEAR(page.height(), 14400.0, 1.0);
    // Both sides must shrink by the same factor. A map 20,000 high and under 1024 wide gives 1024
    // / 20000 = 0.051, a page about 737 by 14,400. Cutting only the height would give 0.071,
    // outside the tolerance.
    EXPECT_NEAR(page.width() / page.height(), std::max(nWidth, 1024) / double(nHeight), 0.01);
    EXPECT_GT(InkedPixels(Path("huge.pdf"), Path("huge")), 0);
    QApplication::clipboard()->clear();
}

TEST_F(Files, PrintPreviewShowsTheMapAndPrintAsksFirst)
{
    BuildPlan();
    // Stays -1 if the dialog holds no preview widget, so the check for one page fails in that case
    // too.
    int nPages = -1;
    ModalAnswers answers;
    answers.Then([&nPages](QWidget* pWidget) {
        if (auto* pPreview = pWidget->findChild<QPrintPreviewWidget*>()) {
            // Makes the preview draw its pages now; the count is read right after it, before the
            // dialog is closed.
            pPreview->updatePreview();
            nPages = pPreview->pageCount();
        }
        static_cast<QDialog*>(pWidget)->reject();
    });
    // The second step is for the print dialog. Rejecting it means that nothing reaches a printer.
    answers.Then([](QWidget* pWidget) {
        EXPECT_EQ(pWidget->windowTitle(), QStringLiteral("Print Document"));
        static_cast<QDialog*>(pWidget)->reject();
    });
    Trigger({"&File", "Print Pre&view..."});
    Trigger({"&File", "&Print..."});
    ASSERT_TRUE(answers.Done());
    EXPECT_EQ(nPages, 1);
    // Neither drawing the preview nor giving up the print may change the map.
    EXPECT_EQ(Tree(Root()), Plan());
}

} // namespace
} // namespace Quenmar::Savric::Support
