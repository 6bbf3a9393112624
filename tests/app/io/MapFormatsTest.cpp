// The list of formats: every format that reads and writes keeps a map's tree
// and texts, files are matched to formats by suffix, and only regular files
// of a bounded size are read, without touching the open map.
#include "support/ModelTestSupport.h"

#include "io/MapFile.h"
#include "io/MapFormats.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

class MapFormatsTest : public ModelTest {
protected:
    QString Path(const QString& qstrName) const { return dir_.filePath(qstrName); }
    // The map as indented lines: depth in tabs, then the text.
    static WString Outline(Node* pNode, int nDepth = 0)
    {
        // Each node is written before its children, so order and nesting both show in the string:
        // a root "r" with child "a" and grandchild "b" gives "r", tab "a", tab tab "b", each
        // ending in a line feed. Comparing two outlines thus compares texts and tree, but no other
        // node properties.
        WString strOutline = WString(static_cast<std::size_t>(nDepth), u'\t') + Text(pNode) + u'\n';
        for (Node* pChild : pNode->Children())
            strOutline += Outline(pChild, nDepth + 1);
        return strOutline;
    }

    // Created anew with the fixture for each test and removed with it, so file names need to be
    // unique only within one test.
    QTemporaryDir dir_;
};

TEST_F(MapFormatsTest, EveryFormatThatReadsAndWritesKeepsTheTreeAndTexts)
{
    GetDocument()->ReplaceText(Root(), u"Grüße & <Ωμέγα> \"quoted\" 'single'");
    Node* pA = AddChild(Root(), u"日本語 \xD83D\xDE00");
    // "]]>" would end a CDATA section early, and the literal "&amp;" must come back as these five
    // characters, not decoded once too often to "&".
    AddChild(pA, u"a]]>b &amp; c");
    AddChild(AddChild(pA, u"deep"), u"deeper");
    // Comes after a branch three levels deep, so a format that loses track of the depth on the way
    // back up would attach it to the wrong parent.
    AddChild(Root(), u"last");
    const WString strOutline = Outline(Root());

    const MapFormats& formats = MapFormats::Standard();
    int nChecked = 0;
    for (const IMapFormat* pFormat : formats.With(IMapFormat::CanWrite)) {
        if (!pFormat->Abilities().testFlag(IMapFormat::CanRead))
            continue;
        SCOPED_TRACE(pFormat->Id().toStdString());
        const QString qstrFile = Path(pFormat->Id() + QLatin1Char('.') + pFormat->Suffixes().value(0));
        ASSERT_TRUE(model().Export(*pFormat, qstrFile)) << model().LastError().toStdString();
        // A second model does the reading, so the outline compared below can only come from the
        // file and not from the map that was exported.
        Model reader(&preferences_, &template_);
        reader.NewMap();
        ASSERT_TRUE(reader.Import(*pFormat, qstrFile)) << reader.LastError().toStdString();
        EXPECT_EQ(strOutline, Outline(reader.Root()));
        // Imported content counts as unsaved.
        EXPECT_TRUE(reader.IsModified());
        ++nChecked;
    }
    // Keeps the test from passing with the loop having skipped nearly every format.
    EXPECT_GE(nChecked, 3);
}

TEST_F(MapFormatsTest, FilesAreMatchedToFormatsBySuffix)
{
    const MapFormats& formats = MapFormats::Standard();
    ASSERT_TRUE(formats.Native());
    EXPECT_EQ(formats.Native()->Id(), QStringLiteral("vrb"));
    // Upper and lower case match alike, and only the last suffix of the file name counts:
    // "notes.mm.txt" is no match, nor is "mm" without a dot, nor a dot in the folder's name.
    const struct {
        const char* pszFile;
        IMapFormat::Capability capability;
        const char* pszId; // null: none
    } cases[] = {
        {"/home/ann/plan.vrb", IMapFormat::CanRead, "vrb"}, {"PLAN.VRB", IMapFormat::CanWrite, "vrb"},
        {"notes.mm", IMapFormat::CanRead, "freemind"},      {"notes.MM", IMapFormat::CanWrite, "freemind"},
        {"notes.mm.txt", IMapFormat::CanRead, nullptr},     {"mm", IMapFormat::CanRead, nullptr},
        {"folder.mm/notes", IMapFormat::CanRead, nullptr},  {"", IMapFormat::CanRead, nullptr},
    };
    for (const auto& c : cases) {
        const IMapFormat* pFormat = formats.ForFile(QString::fromUtf8(c.pszFile), c.capability);
        if (c.pszId)
            EXPECT_TRUE(pFormat && pFormat->Id() == QLatin1String(c.pszId)) << c.pszFile;
        else
            EXPECT_FALSE(pFormat) << c.pszFile;
    }
    // Compares pointers: looking up by Id, here in different case, and by suffix must lead to the
    // same format object.
    EXPECT_EQ(formats.ById(QStringLiteral("FreeMind")), formats.ForFile(QStringLiteral("a.mm"), IMapFormat::CanRead));
    EXPECT_FALSE(formats.ById(QStringLiteral("nothing")));

    // Import and Export list the foreign formats; Open offers every readable one.
    for (IMapFormat::Capability capability : {IMapFormat::CanRead, IMapFormat::CanWrite}) {
        const std::vector<const IMapFormat*> foreign = formats.Foreign(capability);
        EXPECT_EQ(std::count(foreign.begin(), foreign.end(), formats.Native()), 0);
        // With the count of zero above, this means that the native format is in the full list
        // exactly once for both capabilities, and that Foreign drops nothing else.
        EXPECT_EQ(foreign.size() + 1, formats.With(capability).size());
    }
    const QString qstrFilter = formats.OpenFilter();
    // Pins the order of the suffixes too, with the native one first.
    EXPECT_TRUE(qstrFilter.startsWith(QStringLiteral("All maps (*.vrb *.mm *.md *.markdown *.opml)")))
        << qstrFilter.toStdString();
    for (const IMapFormat* pFormat : formats.With(IMapFormat::CanRead))
        EXPECT_TRUE(qstrFilter.contains(MapFormats::Filter(*pFormat))) << pFormat->Id().toStdString();
}

// Reading a small file takes room for the file, not for the largest one
// allowed: a process whose address space ends a little above what it uses
// still reads it.
TEST_F(MapFormatsTest, ASmallFileIsReadWithRoomForItsSizeOnly)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
#else
    const QString qstrFile = Path(QStringLiteral("small.vrb"));
    QFile small(qstrFile);
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    ASSERT_EQ(small.write("<map/>"), 6);
    small.close();
    // The limit is set in a child process because it also lowers the hard limit, which an
    // unprivileged process cannot raise again; the tests that follow keep their address space.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::ifstream statm("/proc/self/statm");
        unsigned long nPages = 0;
        // The first field of statm is the total size of the process's address space, in pages.
        statm >> nPages;
        // Leaves 256 MiB above what is mapped now. With 4096-byte pages and 100000 pages in use,
        // that is 409600000 + 268435456 = 678035456 bytes. A buffer for the largest file allowed,
        // 1024 MB, would not fit.
        const rlim_t nLimit = nPages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
        const rlimit limit{nLimit, nLimit};
        QByteArray bytes;
        const bool bRead =
            setrlimit(RLIMIT_AS, &limit) == 0 && MapFile::ReadBytes(qstrFile, bytes) && bytes == "<map/>";
        // _exit skips destructors and exit handlers. A normal return would go on running the test
        // in the child, and its copy of dir_ would delete the folder the parent still uses.
        _exit(bRead ? 0 : 1);
    }
    int nStatus = 0;
    ASSERT_EQ(waitpid(child, &nStatus, 0), child);
    // A child killed by a signal, for instance after an uncaught failed allocation, fails the
    // first condition.
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << nStatus;
#endif
}

TEST_F(MapFormatsTest, OnlyRegularFilesOfBoundedSizeAreReadAndTheMapStays)
{
    AddChild(Root(), u"kept");
    const WString strOutline = Outline(Root());

    // Has the native suffix, as do the pipe and the huge file, so a refusal cannot be due to the
    // name.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.vrb")));
    // Opening a pipe for reading normally waits for a writer. None ever comes here, so a reader
    // that did so before checking the file type would hang the test.
    ASSERT_EQ(0, mkfifo(Path(QStringLiteral("pipe.vrb")).toLocal8Bit().constData(), 0600));
    QFile huge(Path(QStringLiteral("huge.vrb")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte above the limit, the smallest size that must be refused.
    ASSERT_TRUE(huge.resize(MapFile::kMaxBytes + 1)); // sparse: no disk space taken
    huge.close();

    const struct {
        QString qstrFile;
        const char* pszReason;
    } cases[] = {
        {Path(QStringLiteral("folder.vrb")), "folder"},
        {Path(QStringLiteral("pipe.vrb")), "not a regular file"},
        {QStringLiteral("/dev/zero"), "not a regular file"},
        {Path(QStringLiteral("huge.vrb")), "larger than 1024 MB"},
        {Path(QStringLiteral("missing.vrb")), "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qstrFile.toStdString());
        EXPECT_FALSE(model().Open(c.qstrFile));
        EXPECT_TRUE(model().LastError().contains(QLatin1String(c.pszReason))) << model().LastError().toStdString();
        // The format is given explicitly, so its suffix plays no part; Import must refuse each
        // path for the same reason as Open.
        EXPECT_FALSE(model().Import(*MapFormats::Standard().ById(QStringLiteral("freemind")), c.qstrFile));
        EXPECT_TRUE(model().LastError().contains(QLatin1String(c.pszReason))) << model().LastError().toStdString();
        EXPECT_EQ(strOutline, Outline(Root()));
    }
}

// A map file a version-control merge left half-done says so, naming the
// first marker's line; a file broken before any marker keeps its own error.
TEST_F(MapFormatsTest, AMapLeftHalfMergedIsRefusedNamingTheMarker)
{
    AddChild(Root(), u"kept");
    const WString strOutline = Outline(Root());
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.1\">\n"
                            "    <node id=\"1\" text=\"Plan\">\n";
    const struct {
        const char* pszName;
        QByteArray bytes;
        const char* pszReason;
        qint64 nLine;
    } cases[] = {
        {"conflict",
         head + "<<<<<<< HEAD\n        <node id=\"2\" text=\"mine\"/>\n=======\n"
                "        <node id=\"2\" text=\"theirs\"/>\n>>>>>>> other\n    </node>\n</map>\n",
         "version-control conflict marker", 4},
        {"broken before the marker", head + "    <node id=\"2\" text=\"a\"</node>\n<<<<<<< HEAD\n</map>\n", "", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        QFile file(Path(QStringLiteral("merged.vrb")));
        // Opening with WriteOnly empties the file, so the second case leaves nothing of the first.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        EXPECT_FALSE(model().Open(file.fileName()));
        const FormatResult result = model().LastResult();
        EXPECT_EQ(result.nLine, c.nLine);
        // Only whether pszReason is empty matters here: a non-empty one expects the words
        // "conflict marker" in the reason, an empty one expects them to be absent.
        EXPECT_EQ(result.qstrReason.contains(QLatin1String("conflict marker")), *c.pszReason != 0)
            << result.qstrReason.toStdString();
        EXPECT_EQ(strOutline, Outline(Root()));
    }
}

} // namespace
