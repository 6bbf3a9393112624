// Saving goes through a temporary file that replaces the target only when
// complete, so a failed save never costs the previous version.
#include "support/ModelTestSupport.h"

#include "files/XmlWriteVisitor.h"
#include "io/MapFile.h"
#include "io/MapFormats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

QByteArray ReadAll(const QString& qstrPath)
{
    QFile file(qstrPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class VrbSafeSaving : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        qstrTarget_ = dir_.filePath(QStringLiteral("map.vrb"));
        QFile old(qstrTarget_);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write(kOldMap) == kOldMap.size());
        old.close();
        GetDocument()->ReplaceText(Root(), WString(100000, u'x'));
    }
    FormatResult Save(const QString& qstrFile)
    {
        return MapFile::Write(*MapFormats::Standard().Native(), qstrFile, model());
    }
    QStringList FolderEntries() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

    static inline const QByteArray kOldMap = "<?xml version=\"1.0\"?>\n<map version=\"0.8\"/>\n";
    QTemporaryDir dir_;
    QString qstrTarget_;
};

TEST_F(VrbSafeSaving, ASuccessfulSaveReplacesTheFileAndLeavesNoTemporaryFile)
{
    ASSERT_TRUE(Save(qstrTarget_));
    EXPECT_EQ(ReadAll(qstrTarget_), XmlWriteVisitor::ToBytes(GetDocument()));
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("map.vrb")});
}

TEST_F(VrbSafeSaving, AMissingFolderFailsWithoutCreatingAnything)
{
    EXPECT_FALSE(Save(dir_.filePath(QStringLiteral("missing/map.vrb"))));
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("missing"))));
    EXPECT_EQ(ReadAll(qstrTarget_), kOldMap);
}

TEST_F(VrbSafeSaving, AReadOnlyFolderKeepsThePreviousFile)
{
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile probe(dir_.filePath(QStringLiteral("probe")));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "folder permissions do not apply to this user";
    }
    const bool bWritten = bool(Save(qstrTarget_));
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(bWritten);
    EXPECT_EQ(ReadAll(qstrTarget_), kOldMap);
}

// A file size limit makes writing fail, as a full disk does, whoever runs the
// test: both for a map larger than the file's write buffer and for one whose
// last piece fails only when the buffer is flushed.
// A full disk, as a file size limit: the map and its PDF (whose writer
// reports no failed write) both keep the previous file.
TEST_F(VrbSafeSaving, AWriteFailingHalfwayKeepsThePreviousFile)
{
    struct Case {
        const char* pszFormat;
        std::size_t nTextLength;
        rlim_t nLimit;
    } cases[] = {{"vrb", 100000, 4096}, {"vrb", 1000, 500}, {"pdf", 1000, 4096}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszFormat) + " " + std::to_string(c.nTextLength));
        const IMapFormat* pFormat = MapFormats::Standard().ById(QLatin1String(c.pszFormat));
        ASSERT_NE(pFormat, nullptr);
        GetDocument()->ReplaceText(Root(), WString(c.nTextLength, u'x'));
        rlimit previous{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit limited = previous;
        limited.rlim_cur = c.nLimit;
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const bool bWritten = bool(MapFile::Write(*pFormat, qstrTarget_, model()));
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);

        EXPECT_FALSE(bWritten);
        EXPECT_EQ(ReadAll(qstrTarget_), kOldMap);
        EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("map.vrb")});
    }
}

} // namespace
