/*
 * Checks how the model saves, opens, imports and exports map files, and what is left when that
 * fails. Each test has its own temporary folder, and many use the small map from MakeMap, whose
 * outline is compared as text. A failed read must keep the open map and a failed write the
 * previous file, with the reason in LastError(). Written files are usually read back by a second
 * model, which shares the preferences and the template but not the map. The last tests send a map
 * of 3001 nodes through the formats and count the progress calls.
 */
#include "support/AssertRecorder.h"
#include "support/ModelTestSupport.h"
#include "support/RecordingProgress.h"

#include "formats/FreemindExportImport.h"
#include "io/MapFormats.h"
#include "model/TreeWalk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace Quenmar::Savric;
using Quenmar::Savric::Support::AssertRecorder;
using Quenmar::Savric::Support::RecordingProgress;

namespace {

// The id must be one that the standard formats know: the result is a reference and cannot stand
// for "none".
const IMapFormat& Format(const char* pszId)
{
    const IMapFormat* pFormat = MapFormats::Standard().ById(QLatin1String(pszId));
    EXPECT_TRUE(pFormat) << pszId;
    return *pFormat;
}

// Makes every write beyond nBytes of a file fail (EFBIG), for the process
// and as long as it lives: a write failure that even root meets.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t nBytes)
    {
        // The old limit is kept for the destructor. It also supplies the hard limit, which stays
        // as it is; only the soft limit is lowered, and that can be raised again without
        // privileges.
        getrlimit(RLIMIT_FSIZE, &previous_);
        // A write beyond the limit raises SIGXFSZ, which ends the process by default. When it is
        // ignored, the write returns an error that the code under test can handle.
        pPreviousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = nBytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back first. In the other order there would be a moment with the low limit
        // in force and the signal no longer ignored.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, pPreviousHandler_);
    }
    // A copy would restore the limit and the handler a second time, possibly in the middle of
    // another limit's life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*pPreviousHandler_)(int) = nullptr;
};

// The length matters too: the size limit for the failing writes is derived from it.
const QByteArray oldContent = "the previous file, kept byte for byte";

class ModelFileTest : public Support::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test works without its
        // folder.
        ASSERT_TRUE(folder_.isValid());
    }

    QString Path(const char* pszName) const { return folder_.filePath(QString::fromLatin1(pszName)); }
    QString Write(const char* pszName, const QByteArray& content) const
    {
        const QString qstrPath = Path(pszName);
        // Opening for writing empties an existing file, and the destructor closes it, so the
        // content is on its way to the disk before the caller uses the path.
        QFile file(qstrPath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return qstrPath;
    }
    static QByteArray Read(const QString& qstrPath)
    {
        QFile file(qstrPath);
        // An empty array stands for an unreadable file as well as for an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The root with A (holding B) and C, made by the user.
    void MakeMap()
    {
        model().SetActiveNode(Root());
        ASSERT_TRUE(model().CreateChildNode());
        Type(u"A");
        // The new node A is active, so B goes under it without a further call. For C the root has
        // to be made active again.
        ASSERT_TRUE(model().CreateChildNode());
        Type(u"B");
        model().SetActiveNode(Root());
        ASSERT_TRUE(model().CreateChildNode());
        Type(u"C");
    }
    static WString Outline(Node* pRoot)
    {
        WString strText;
        // With true the text takes in the descendants, indented by one tab for each level,
        // starting from level 0 at the given node.
        pRoot->CollectText(strText, true, 0);
        return strText;
    }
    // A new, empty map: what a failed open or import leaves behind.
    void ExpectNewMap(Model& model) const
    {
        // Leaves this helper when there is no root, before the lines below would follow a null
        // pointer.
        ASSERT_NE(nullptr, model.Root());
        EXPECT_EQ(u"Root Node", Text(model.Root()));
        EXPECT_FALSE(model.Root()->HasChildren());
        EXPECT_EQ(model.Root(), model.ActiveNode());
        EXPECT_FALSE(model.CanUndo());
    }
    // Hidden files are included, so a temporary file left behind by a write is seen even when its
    // name starts with a dot.
    QStringList FolderEntries() const { return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden); }

    // Removes the folder and what is in it when the test ends.
    QTemporaryDir folder_;
};

// The outline of the map from MakeMap; a change in one needs the same change in the other.
const WString outline = u"Root Node\n\tA\n\t\tB\n\tC";

TEST_F(ModelFileTest, SavedMapOpensAgain)
{
    MakeMap();
    const QString qstrFile = Path("map.vrb");
    ASSERT_TRUE(model().Save(qstrFile)) << model().LastError().toStdString();
    EXPECT_TRUE(model().LastError().isEmpty());

    // A second model, so the outline can only come from the file and not from the map that was
    // saved.
    Model reader(&preferences_, &template_);
    reader.NewMap();
    ASSERT_TRUE(reader.Open(qstrFile)) << reader.LastError().toStdString();
    EXPECT_TRUE(reader.LastError().isEmpty());
    EXPECT_EQ(outline, Outline(reader.Root()));
    EXPECT_EQ(reader.Root(), reader.ActiveNode());
    // Reading a file is no edit: there is no step to undo and the map counts as unmodified.
    EXPECT_FALSE(reader.CanUndo());
    EXPECT_FALSE(reader.IsModified());
}

TEST_F(ModelFileTest, FailedOpenNamesTheReasonAndKeepsTheOpenMap)
{
    const struct {
        const char* name;
        QByteArray content; // null: the file does not exist
        const char* reason;
    } cases[] = {
        {"missing.vrb", QByteArray(), "No such file or directory"},
        {"text.vrb", "just some words, no markup", "(line 1)"},
        {"broken.vrb", "<?xml version=\"1.0\"?>\n<map version=\"0.8\">\n<node text=\"A\">\n</map>\n", "(line 4)"},
        {"cut.vrb", "<?xml version=\"1.0\"?>\n<map version=\"0.8\">\n<node id=\"1\" text=\"A\">\n<node text=\"B\">",
         "Premature end of document"},
        {"page.vrb", "<html><body>a web page</body></html>", "not a map file (line 1)"},
        {"folder.vrb", QByteArray(), "folder"},
        {"old.vrb", "<map version=\"0.3\"><node text=\"A\"/></map>", "unsupported map version \"0.3\""},
    };
    MakeMap();
    // Sets the flag by force, so that a failed open which cleared it would be noticed.
    model().SetModified(true);
    for (const auto& c : cases) {
        // Only a default-made QByteArray is null, which marks the rows where no file is written.
        // Of these, missing.vrb stays absent and folder.vrb becomes a directory below.
        const QString qstrFile = c.content.isNull() ? Path(c.name) : Write(c.name, c.content);
        if (QLatin1String(c.name) == QLatin1String("folder.vrb")) {
            ASSERT_TRUE(QDir().mkpath(qstrFile));
        }
        EXPECT_FALSE(model().Open(qstrFile)) << c.name;
        EXPECT_TRUE(model().LastError().contains(QLatin1String(c.reason)))
            << c.name << ": " << model().LastError().toStdString();
        EXPECT_EQ(outline, Outline(Root())) << c.name;
        EXPECT_TRUE(model().IsModified()) << c.name;
    }
}

TEST_F(ModelFileTest, OpenReadsALegacyFileWithTheLegacyReader)
{
    MakeMap();
    const QString qstrFile = Path("legacy.vrb");
    ASSERT_TRUE(model().Export(Format("legacy"), qstrFile)) << model().LastError().toStdString();
    // The suffix is the same for both kinds of file, so it is the version inside that shows the
    // file to be a legacy one.
    ASSERT_TRUE(Read(qstrFile).contains("version=\"0.5\""));

    Model reader(&preferences_, &template_);
    reader.NewMap();
    ASSERT_TRUE(reader.Open(qstrFile)) << reader.LastError().toStdString();
    EXPECT_EQ(outline, Outline(reader.Root()));
    EXPECT_TRUE(reader.LastError().isEmpty());
    EXPECT_FALSE(reader.IsModified());
}

TEST_F(ModelFileTest, BrokenLegacyFileDoesNotOpen)
{
    // Version 0.5 makes this a legacy file, and it ends with both the node and the map still open.
    const QString qstrFile = Write("legacy.vrb", "<?xml version=\"1.0\"?>\n<map version=\"0.5\">\n<node text=\"A\">\n");
    MakeMap();
    EXPECT_FALSE(model().Open(qstrFile));
    EXPECT_FALSE(model().LastError().isEmpty());
    EXPECT_EQ(outline, Outline(Root()));
}

TEST_F(ModelFileTest, FailedWritesKeepThePreviousFile)
{
    MakeMap();
    // The three ways of writing have to keep the same promises, so they run through the same
    // checks, and the name tells which one failed.
    const std::vector<std::pair<const char*, std::function<bool(Model&, const QString&)>>> writers = {
        {"Save", [](Model& m, const QString& qstrFile) { return m.Save(qstrFile); }},
        {"ExportFreeMind", [](Model& m, const QString& qstrFile) { return m.Export(Format("freemind"), qstrFile); }},
        {"ExportLegacy", [](Model& m, const QString& qstrFile) { return m.Export(Format("legacy"), qstrFile); }},
    };
    for (const auto& [name, write] : writers) {
        // Written anew in each pass, because the successful write at the end of the previous pass
        // replaced the content.
        const QString qstrFile = Write("old.vrb", oldContent);
        bool bWritten = true;
        {
            // Only eight bytes more than the old content fit, so a map cannot be written whole.
            // The block ends the limit before the results are checked, as it would hold for every
            // file this process writes.
            FileSizeLimit limit(oldContent.size() + 8);
            bWritten = write(model(), qstrFile);
        }
        EXPECT_FALSE(bWritten) << name;
        EXPECT_FALSE(model().LastError().isEmpty()) << name;
        EXPECT_EQ(oldContent, Read(qstrFile)) << name;
        EXPECT_EQ(QStringList{QStringLiteral("old.vrb")}, FolderEntries()) << name;

        // Here the write fails before there is any file, as the folder does not exist; the limit
        // is no longer in force.
        EXPECT_FALSE(write(model(), Path("no-such-folder/map.vrb"))) << name;
        EXPECT_TRUE(model().LastError().contains(QLatin1String("No such file or directory")))
            << name << ": " << model().LastError().toStdString();

        // Success writes the whole file and clears the reason.
        ASSERT_TRUE(write(model(), qstrFile)) << name;
        EXPECT_TRUE(model().LastError().isEmpty()) << name;
        EXPECT_NE(oldContent, Read(qstrFile)) << name;
        EXPECT_EQ(QStringList{QStringLiteral("old.vrb")}, FolderEntries()) << name;
    }
}

TEST_F(ModelFileTest, UnwritableFolderIsNamedAsTheReason)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    QDir(folder_.path()).mkdir(QStringLiteral("locked"));
    const QString qstrLocked = Path("locked");
    // Read and execute without write: the folder can be entered, but no file can be made in it.
    QFile::setPermissions(qstrLocked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(model().Save(qstrLocked + QStringLiteral("/map.vrb")));
    EXPECT_TRUE(model().LastError().contains(QLatin1String("Permission denied"))) << model().LastError().toStdString();
    EXPECT_FALSE(model().Export(Format("freemind"), qstrLocked + QStringLiteral("/map.mm")));
    EXPECT_TRUE(model().LastError().contains(QLatin1String("Permission denied"))) << model().LastError().toStdString();
    // Gives the owner the write permission back before the temporary folder is removed.
    QFile::setPermissions(qstrLocked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(ModelFileTest, FreeMindExportImportsAgain)
{
    MakeMap();
    const QString qstrFile = Path("map.mm");
    ASSERT_TRUE(model().Export(Format("freemind"), qstrFile)) << model().LastError().toStdString();
    EXPECT_TRUE(Read(qstrFile).contains("<map"));

    Model reader(&preferences_, &template_);
    reader.NewMap();
    ASSERT_TRUE(reader.Import(Format("freemind"), qstrFile));
    EXPECT_TRUE(reader.LastError().isEmpty());
    EXPECT_EQ(outline, Outline(reader.Root()));
    // An imported map is in no map file yet: closing asks first.
    EXPECT_TRUE(reader.IsModified());
}

TEST_F(ModelFileTest, RealFreeMindMapImports)
{
    // The macro has to be a string literal, as it is joined with the rest of the path at compile
    // time.
    const QString qstrFile = QStringLiteral(VORBEL_INTEROP_DIR "/freemind/freemind-1.0.0_testmap_small.mm");
    // Tells a missing test file from a failed import.
    ASSERT_TRUE(QFile::exists(qstrFile));
    ASSERT_TRUE(model().Import(Format("freemind"), qstrFile));
    EXPECT_TRUE(model().LastError().isEmpty()) << model().LastError().toStdString();
    EXPECT_TRUE(Root()->HasChildren());
}

// Every text of the map, depth first.
std::vector<WString> AllTexts(Node* pRoot)
{
    std::vector<WString> texts;
    std::vector<Node*> stack{pRoot};
    while (!stack.empty()) {
        Node* pNode = stack.back();
        stack.pop_back();
        WString strText;
        // With false only the node's own text is collected; the loop visits the descendants
        // itself.
        pNode->CollectText(strText, false, 0);
        texts.push_back(strText);
        // The children are pushed in reverse, so the first one lies on top and is taken next. For
        // the map from MakeMap the order is Root Node, A, B, C.
        for (auto it = pNode->Children().rbegin(); it != pNode->Children().rend(); ++it)
            stack.push_back(*it);
    }
    return texts;
}

TEST_F(ModelFileTest, ImportHandsTheFileBytesToTheImporterUnchanged)
{
    // Maps in other encodings (one of them has Windows-1251 bytes and no
    // declaration) must come in as the importer reads the raw file, without
    // replacement characters from a decoding on the way.
    const QDir folder(QStringLiteral(VORBEL_INTEROP_DIR "/freemind"));
    const QStringList names = folder.entryList({QStringLiteral("*.mm")}, QDir::Files, QDir::Name);
    // With an empty list the loop below would pass without checking a single file.
    ASSERT_FALSE(names.isEmpty());
    for (const QString& qstrName : names) {
        const QString qstrPath = folder.filePath(qstrName);
        ASSERT_TRUE(model().Import(Format("freemind"), qstrPath)) << qstrName.toStdString();
        const std::vector<WString> viaModel = AllTexts(Root());

        QFile file(qstrPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray raw = file.readAll();
        Model direct(&preferences_, &template_);
        direct.Clear();
        direct.NewMap();
        // The length is given, so the bytes are not cut at the first zero, which occurs in UTF-16
        // text.
        std::istringstream stream(std::string(raw.constData(), static_cast<std::size_t>(raw.size())));
        // The importer gets the raw bytes without the model's own file reading, and its result is
        // the yardstick for the map that came in through the model.
        ASSERT_TRUE(FreemindExportImport().Import(stream, direct.GetDocument())) << qstrName.toStdString();

        EXPECT_EQ(viaModel, AllTexts(direct.Root())) << qstrName.toStdString();
        for (const WString& strText : viaModel)
            EXPECT_EQ(strText.find(u'\uFFFD'), WString::npos) << qstrName.toStdString();
    }
}

TEST_F(ModelFileTest, ImportThatDoesNotParseFailsAndKeepsTheMap)
{
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"words.mm", "no markup here"},
        {"cut.mm", "<map version=\"0.8.1\"><node TEXT=\"A\"><node TEXT=\"B\">"},
    };
    MakeMap();
    for (const auto& c : cases) {
        EXPECT_FALSE(model().Import(Format("freemind"), Write(c.name, c.content))) << c.name;
        // Only the presence of a line number is checked, not which one it is.
        EXPECT_TRUE(model().LastError().contains(QLatin1String("(line ")))
            << c.name << ": " << model().LastError().toStdString();
        EXPECT_EQ(outline, Outline(Root())) << c.name;
    }
    EXPECT_FALSE(model().Import(Format("legacy"), Write("words.vrb", "no markup here")));
    EXPECT_FALSE(model().LastError().isEmpty());
    EXPECT_EQ(outline, Outline(Root()));
}

TEST_F(ModelFileTest, ImportOfAMissingFileFails)
{
    // MakeMap is not called, so the map from the set-up is the one that has to be there at the
    // end.
    EXPECT_FALSE(model().Import(Format("freemind"), Path("missing.mm")));
    EXPECT_TRUE(model().LastError().contains(QLatin1String("No such file or directory")));
    EXPECT_FALSE(model().Import(Format("legacy"), Path("missing.vrb")));
    EXPECT_TRUE(model().LastError().contains(QLatin1String("No such file or directory")));
    ExpectNewMap(model());
}

TEST_F(ModelFileTest, EmptyFileNamesAreRefused)
{
    // The third field is the source text of the condition that has to fail; it changes along with
    // the condition in the model.
    const std::vector<std::tuple<const char*, std::function<bool(Model&)>, const char*>> operations = {
        {"Open", [](Model& m) { return m.Open(QString()); }, "!qstrFile.isEmpty()"},
        {"Save", [](Model& m) { return m.Save(QString()); }, "!qstrFile.isEmpty()"},
        {"ImportFreeMind", [](Model& m) { return m.Import(Format("freemind"), QString()); }, "!qstrFile.isEmpty()"},
        {"ImportLegacy", [](Model& m) { return m.Import(Format("legacy"), QString()); }, "!qstrFile.isEmpty()"},
        {"ExportFreeMind", [](Model& m) { return m.Export(Format("freemind"), QString()); }, "!qstrFile.isEmpty()"},
        {"ExportLegacy", [](Model& m) { return m.Export(Format("legacy"), QString()); }, "!qstrFile.isEmpty()"},
    };
    MakeMap();
    for (const auto& [name, operation, expression] : operations) {
        AssertRecorder recorder;
        EXPECT_FALSE(operation(model())) << name;
        // Exactly one failed condition is expected, so the operation has to stop at the first
        // check. The recorder is new in each pass and holds nothing from the one before.
        EXPECT_EQ(std::vector<std::string>{expression}, recorder.Expressions()) << name;
        EXPECT_FALSE(model().LastError().isEmpty()) << name;
    }
    // Refused before anything happened: the map is still there.
    EXPECT_EQ(outline, Outline(Root()));
}

} // namespace

// Both directions tell a steadily growing part of a known whole, between one
// start and one finish, also when they fail.
TEST_F(ModelFileTest, SavingAndOpeningTellTheirProgress)
{
    // The first ten nodes go under the root and the other 2990 under its first child; with the
    // root that makes 3001.
    for (int i = 0; i < 3000; ++i)
        AddChild(i < 10 ? Root() : Root()->FirstChild(), u"some text");
    RecordingProgress saving;
    model().SetProgress(&saving);
    const QString qstrFile = Path("big.vrb");
    ASSERT_TRUE(model().Save(qstrFile)) << model().LastError().toStdString();
    EXPECT_EQ(saving.nStarts, 1);
    EXPECT_EQ(saving.nFinishes, 1);
    // The division gives 11 in whole numbers, so about one advance for every 256 nodes is enough.
    EXPECT_GE(saving.nAdvances, 3000 / 256);
    // Both are counts, so the sum is zero only when each of them is.
    EXPECT_EQ(saving.nWrong + saving.nOutside, 0);

    RecordingProgress opening;
    model().SetProgress(&opening);
    ASSERT_TRUE(model().Open(qstrFile)) << model().LastError().toStdString();
    EXPECT_GE(opening.nAdvances, 3000 / 256);
    EXPECT_FALSE(model().Open(Path("missing.vrb")));
    // The second start and finish come from the open that failed: even a missing file has to close
    // what it began.
    EXPECT_EQ(opening.nStarts, 2);
    EXPECT_EQ(opening.nFinishes, 2);
    EXPECT_EQ(opening.nWrong + opening.nOutside, 0);
}

// Every format, the pictures included, tells a steadily growing part of the
// whole while it writes, up to about the whole; every one that reads does so
// too.
TEST_F(ModelFileTest, EveryFormatTellsItsProgressBothWays)
{
    constexpr int nNodes = 3000;
    for (int i = 0; i < nNodes; ++i)
        AddChild(i < 10 ? Root() : Root()->FirstChild(), u"some text");
    // The formats are taken from the list, so a newly added one that can write is tested without a
    // change here.
    for (const IMapFormat* pFormat : MapFormats::Standard().With(IMapFormat::CanWrite)) {
        SCOPED_TRACE(pFormat->Id().toStdString());
        const QString qstrFile = Path("map.") + pFormat->Suffixes().front();
        RecordingProgress writing;
        model().SetProgress(&writing);
        ASSERT_TRUE(model().Export(*pFormat, qstrFile)) << model().LastError().toStdString();
        EXPECT_EQ(writing.nStarts, 1);
        EXPECT_EQ(writing.nFinishes, 1);
        // Only two advances are asked for, fewer than for reading, as this has to hold for each
        // format that writes.
        EXPECT_GE(writing.nAdvances, 2);
        EXPECT_TRUE(writing.NearlyWhole()) << writing.nToldDone << " of " << writing.nToldTotal;
        EXPECT_EQ(writing.nWrong + writing.nOutside, 0);
        // A format that can only be written has nothing to read back, so its pass ends here.
        if (!pFormat->Abilities().testFlag(IMapFormat::CanRead))
            continue;

        RecordingProgress reading;
        model().SetProgress(&reading);
        // The import replaces the map, so the next format writes what this one read. The node
        // count below also makes sure that it starts from a full map.
        ASSERT_TRUE(model().Import(*pFormat, qstrFile)) << model().LastError().toStdString();
        EXPECT_GE(reading.nAdvances, nNodes / 256);
        EXPECT_TRUE(reading.NearlyWhole()) << reading.nToldDone << " of " << reading.nToldTotal;
        EXPECT_EQ(reading.nWrong + reading.nOutside, 0);
        std::size_t nRead = 0;
        // Descend at each node takes the walk through the whole tree, so none is left out of the
        // count.
        WalkTree(model().Root(), [&nRead](Node*, int) {
            ++nRead;
            return WalkStep::Descend;
        });
        // The added nodes and the root.
        EXPECT_EQ(nRead, std::size_t(nNodes + 1));
    }
}
