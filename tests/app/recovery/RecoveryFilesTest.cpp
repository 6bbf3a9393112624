// The recovery copies on disk: their description, the folders of running and
// ended programs, and the backups kept before a save.
#include "support/AppTestSupport.h"

#include "files/RecoveryInfo.h"
#include "recovery/BackupStore.h"
#include "recovery/RecoveryStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace Quenmar::Savric::Support {
namespace {

// Exercises the recovery description format, the store of recovery copies and the store of backups
// against real files in temporary folders. Several RecoveryStore objects on one root play the part
// of several programs: while an object lives its program counts as running, and destroying it
// leaves its copies for others to find. FindLeftBehind takes hold of such copies until
// ReleaseLeftBehind, so the order of these calls decides who is offered what. The backup tests
// call Keep before or after changing a map file and then look at what the store lists.
bool WriteFile(const QString& strPath, const QByteArray& bytes)
{
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, so the callers compare with contents that are not
// empty.
QByteArray ReadFile(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(RecoveryInfo, ReadsBackWhatItWrote)
{
    // The 345 milliseconds matter: a format that stored whole seconds would fail the comparison of
    // the times.
    const QDateTime taken = QDateTime::fromString(QStringLiteral("2026-12-20T17:01:02.345Z"), Qt::ISODateWithMs);
    // An empty name, then quotes and a non-ASCII letter, then backslashes and a line break:
    // characters that need escaping or encoding in JSON.
    for (const QString& strName :
         {QString(), QStringLiteral("/home/ann/Pläne \"neu\"/map.vrb"), QStringLiteral("C:\\maps\\a\nb.vrb")}) {
        RecoveryInfo info;
        QString strError;
        ASSERT_TRUE(RecoveryInfoFormat::Read(RecoveryInfoFormat::Write({strName, taken}), &info, &strError))
            << strError.toStdString();
        EXPECT_EQ(info.strFileName, strName);
        EXPECT_EQ(info.taken, taken);
    }
}

TEST(RecoveryInfo, RefusesWhatItDidNotWriteWithAReason)
{
    // The cases fail at different stages: text that does not parse, a version that is absent or
    // not 1, and a field that is absent, of the wrong type or no valid time. The last is one byte
    // over the limit and must be refused for its size.
    const struct {
        QByteArray bytes;
        const char* pszReason;
    } cases[] = {
        {"", "damaged"},
        {"{\"version\":1,\"file\":\"a\"", "damaged"},
        {"[1]", "unknown version"},
        {"{\"version\":2,\"file\":\"a\",\"taken\":\"2026-12-20T17:01:02.345Z\"}", "unknown version"},
        {"{\"version\":1,\"taken\":\"2026-12-20T17:01:02.345Z\"}", "lacks"},
        {"{\"version\":1,\"file\":7,\"taken\":\"2026-12-20T17:01:02.345Z\"}", "lacks"},
        {"{\"version\":1,\"file\":\"a\",\"taken\":\"yesterday\"}", "lacks"},
        {QByteArray(RecoveryInfoFormat::MaxBytes + 1, ' '), "larger than 64 KiB"},
    };
    for (const auto& c : cases) {
        // Cut to 80 bytes, or the oversized case would fill the trace with more than 64 KiB of
        // spaces.
        SCOPED_TRACE(c.bytes.left(80).toStdString());
        QString strError;
        RecoveryInfo info;
        EXPECT_FALSE(RecoveryInfoFormat::Read(c.bytes, &info, &strError));
        EXPECT_TRUE(strError.contains(QLatin1String(c.pszReason))) << strError.toStdString();
    }
}

class RecoveryFolders : public AppTest {
protected:
    // A complete copy in the slot, taken at the given time.
    static void Put(const RecoveryCopy& slot, const QString& strFileName, const QString& strTaken)
    {
        const QDateTime taken = QDateTime::fromString(strTaken, Qt::ISODate);
        ASSERT_TRUE(WriteFile(slot.strMapPath, "<map/>"));
        ASSERT_TRUE(WriteFile(slot.strInfoPath, RecoveryInfoFormat::Write({strFileName, taken})));
    }
    // File names identify the copies, so comparing the lists checks their order as well as their
    // number.
    static QStringList Names(const std::vector<RecoveryCopy>& vCopies)
    {
        QStringList names;
        for (const RecoveryCopy& copy : vCopies)
            names.push_back(copy.info.strFileName);
        return names;
    }
    QString Root() const { return dir_.path(); }
    QTemporaryDir dir_;
};

TEST_F(RecoveryFolders, CopiesOfAnEndedProgramAreFoundNewestFirst)
{
    {
        // Leaving this block destroys the store, which stands for the program ending; the files it
        // wrote stay behind.
        RecoveryStore ended(Root());
        ASSERT_TRUE(ended.IsValid());
        // The older copy is written first, so a list in order of writing would come out wrong
        // below.
        Put(ended.NewSlot(), QStringLiteral("/maps/old.vrb"), QStringLiteral("2026-12-20T10:00:00Z"));
        Put(ended.NewSlot(), QString(), QStringLiteral("2026-12-20T12:00:00Z"));
    }
    RecoveryStore store(Root());
    std::vector<RecoveryCopy> vCopies = store.FindLeftBehind();
    // The copy of 12:00 comes before that of 10:00. An empty file name does not keep a copy from
    // being offered.
    EXPECT_EQ(Names(vCopies), (QStringList{QString(), QStringLiteral("/maps/old.vrb")}));
    // Kept for later: offered again at the next start.
    store.ReleaseLeftBehind();
    vCopies = store.FindLeftBehind();
    ASSERT_EQ(vCopies.size(), 2u);
    // Restored: moved into this program's folder, so nobody else offers it.
    const RecoveryCopy slot = store.NewSlot();
    // vCopies[0] is the newer copy, the one without a file name. Moving it empties its old place,
    // so only vCopies[1] is left in the ended program's folder.
    ASSERT_TRUE(RecoveryStore::Move(vCopies[0], slot));
    EXPECT_EQ(ReadFile(slot.strMapPath), QByteArray("<map/>"));
    EXPECT_TRUE(slot.strMapPath.startsWith(store.Folder()));
    // Discarded: gone.
    RecoveryStore::Remove(vCopies[1]);
    store.ReleaseLeftBehind();
    EXPECT_TRUE(store.FindLeftBehind().empty());
    // The ended program's folder held nothing more and is gone as well.
    EXPECT_EQ(QDir(Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(store.Folder()).fileName()});
}

TEST_F(RecoveryFolders, ARunningProgramsCopiesAreNeverOffered)
{
    // Stays alive to the end of the test, so its copy must not turn up in any of the searches
    // below.
    RecoveryStore running(Root());
    Put(running.NewSlot(), QStringLiteral("/maps/busy.vrb"), QStringLiteral("2026-12-20T10:00:00Z"));
    RecoveryStore other(Root());
    EXPECT_TRUE(other.FindLeftBehind().empty());
    // A store does not offer its own copies either.
    EXPECT_TRUE(running.FindLeftBehind().empty());
    // Nor copies another starting program is offering at the same moment.
    {
        RecoveryStore ended(Root());
        Put(ended.NewSlot(), QStringLiteral("/maps/left.vrb"), QStringLiteral("2026-12-20T11:00:00Z"));
    }
    // From here until ReleaseLeftBehind the copy is held by other, which is why third finds
    // nothing in between.
    EXPECT_EQ(Names(other.FindLeftBehind()), QStringList{QStringLiteral("/maps/left.vrb")});
    RecoveryStore third(Root());
    EXPECT_TRUE(third.FindLeftBehind().empty());
    other.ReleaseLeftBehind();
    EXPECT_EQ(Names(third.FindLeftBehind()), QStringList{QStringLiteral("/maps/left.vrb")});
}

TEST_F(RecoveryFolders, IncompleteCopiesAreNotOfferedAndTheirFoldersAreCleared)
{
    {
        // Three slots that each miss one thing: the description, the map, or a description that
        // can be read.
        RecoveryStore ended(Root());
        const RecoveryCopy noInfo = ended.NewSlot();
        ASSERT_TRUE(WriteFile(noInfo.strMapPath, "<map/>"));
        const RecoveryCopy noMap = ended.NewSlot();
        ASSERT_TRUE(
            WriteFile(noMap.strInfoPath, RecoveryInfoFormat::Write({QString(), QDateTime::currentDateTimeUtc()})));
        const RecoveryCopy badInfo = ended.NewSlot();
        ASSERT_TRUE(WriteFile(badInfo.strMapPath, "<map/>"));
        ASSERT_TRUE(WriteFile(badInfo.strInfoPath, "{oops"));
    }
    // One folder holds all three slots. The store made next adds its own, so a single folder at
    // the end means that this one was removed.
    ASSERT_EQ(QDir(Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    RecoveryStore store(Root());
    EXPECT_TRUE(store.FindLeftBehind().empty());
    store.ReleaseLeftBehind();
    EXPECT_EQ(QDir(Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(store.Folder()).fileName()});
}

class Backups : public AppTest {
protected:
    QString Path(const QString& strName) const { return QDir(dir_.path()).filePath(strName); }
    QTemporaryDir dir_;
    // Declared after dir_, whose path its initializer needs; members are initialized in the order
    // of declaration. The folder "state/backups" does not exist yet, so making it is left to the
    // store.
    BackupStore store_{QDir(dir_.path()).filePath(QStringLiteral("state/backups"))};
};

TEST_F(Backups, TheNewestVersionsAreKeptPerFile)
{
    const QString strMap = Path(QStringLiteral("plan.vrb"));
    // The same file name in another folder: backups have to be told apart by the full path, or the
    // two maps would push out each other's versions.
    const QString strOther = Path(QStringLiteral("sub/plan.vrb"));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("sub"))));
    QString strError;
    // Nothing to keep before the first save.
    EXPECT_TRUE(store_.Keep(strMap, 3, &strError));
    EXPECT_TRUE(store_.BackupsOf(strMap).isEmpty());
    // With a limit of 3, the fourth round drops version 1 and the fifth drops version 2. That
    // leaves 5, 4 and 3, newest first.
    for (int n = 1; n <= 5; ++n) {
        ASSERT_TRUE(WriteFile(strMap, QByteArray::number(n)));
        ASSERT_TRUE(store_.Keep(strMap, 3, &strError)) << strError.toStdString();
    }
    ASSERT_TRUE(WriteFile(strOther, "other"));
    ASSERT_TRUE(store_.Keep(strOther, 3, &strError));
    const QStringList vBackups = store_.BackupsOf(strMap);
    ASSERT_EQ(vBackups.size(), 3);
    EXPECT_EQ(ReadFile(vBackups[0]), QByteArray("5"));
    EXPECT_EQ(ReadFile(vBackups[2]), QByteArray("3"));
    // OriginalOf is static, so the path of the map has to be recoverable from the backup alone.
    EXPECT_EQ(BackupStore::OriginalOf(vBackups[0]), strMap);
    ASSERT_EQ(store_.BackupsOf(strOther).size(), 1);
    EXPECT_EQ(BackupStore::OriginalOf(store_.BackupsOf(strOther)[0]), strOther);
    // None kept at all when the count is 0.
    EXPECT_TRUE(store_.Keep(strMap, 0, &strError));
    // A count of 0 succeeds and leaves the three earlier backups in place.
    EXPECT_EQ(store_.BackupsOf(strMap).size(), 3);
    // The map itself is not a backup, which is answered with an empty path.
    EXPECT_TRUE(BackupStore::OriginalOf(strMap).isEmpty());
}

TEST_F(Backups, AFolderThatCannotBeMadeIsReported)
{
    const QString strMap = Path(QStringLiteral("plan.vrb"));
    ASSERT_TRUE(WriteFile(strMap, "1"));
    // A plain file named "state" makes it impossible to create "state/backups". Unlike a folder
    // without write permission, this also works when the tests run as root.
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("state")), "a file where the folder belongs"));
    QString strError;
    // The store was constructed before the blocking file was written, so the failure has to come
    // from Keep, with a reason in strError.
    EXPECT_FALSE(store_.Keep(strMap, 3, &strError));
    EXPECT_FALSE(strError.isEmpty());
}

} // namespace
} // namespace Quenmar::Savric::Support
