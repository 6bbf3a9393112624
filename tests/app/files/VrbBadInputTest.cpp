/*
 * Feeds the map reader damaged and oversized input and checks how it fails or copes. The shared
 * helper writes the bytes to a temporary file, loads it through FileLoader and expects a reason, a
 * line number, no recorded diagnostics and a document that still has one root. Stored bad files,
 * cut-off maps and random bytes go through that helper. Two tests call Loaded instead, because
 * they look at the document afterwards: one at the nodes kept before an error, one at huge
 * attribute values that must load.
 */
#include "VrbTestSupport.h"

#include <QRandomGenerator>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

// A file that fails to parse gives its parse error with a line and prints
// nothing; the document keeps its root.
void ExpectParseFailure(const QByteArray& bytes, const QString& qstrError = QString())
{
    QTemporaryDir dir;
    const QString qstrFile = dir.filePath(QStringLiteral("bad.vrb"));
    ASSERT_TRUE(WriteBytes(qstrFile, bytes));
    MapDocument document;
    DiagnosticRecorder diagnostics;
    QString qstrVersion = QStringLiteral("0.8");
    const FormatResult result = FileLoader::Load(qstrFile, document.Get(), &qstrVersion);
    EXPECT_FALSE(result);
    EXPECT_TRUE(DiagnosticRecorder::Lines().isEmpty());
    // Lines count from 1, even when the input is empty, as in the first round of the truncation
    // test.
    EXPECT_GE(result.nLine, 1);
    // A null string, the default, means the caller knows no exact message; then some reason must
    // be given, whatever its wording.
    if (qstrError.isNull())
        EXPECT_FALSE(result.qstrReason.isEmpty());
    else
        EXPECT_EQ(result.qstrReason, qstrError);
    EXPECT_EQ(document->Roots().size(), 1u);
}

} // namespace

// Each bad/NAME.vrb comes with NAME.error, the stream error it must be refused with.
TEST(VrbBadInput, MalformedFilesAreRefusedWithTheirParseError)
{
    const QStringList files = DataFiles(QStringLiteral("bad"));
    ASSERT_FALSE(files.isEmpty());
    for (const QString& qstrFile : files) {
        SCOPED_TRACE(qstrFile.toStdString());
        QString qstrErrorFile = qstrFile;
        // Swaps the last three characters, so "a.vrb" (size 5) is cut at position 2 and becomes
        // "a.error".
        qstrErrorFile.replace(qstrErrorFile.size() - 3, 3, QStringLiteral("error"));
        const QString qstrError = QString::fromUtf8(ReadBytes(qstrErrorFile)).trimmed();
        // An empty or unreadable error file stops the test here instead of weakening the
        // comparison.
        ASSERT_FALSE(qstrError.isEmpty()) << "no " << qstrErrorFile.toStdString();
        ExpectParseFailure(ReadBytes(qstrFile), qstrError);
    }
}

TEST(VrbBadInput, EveryTruncationOfAMapIsRefused)
{
    MapDocument document;
    Node* pChild = document.Add(document.Root(), u"child & <more>");
    document.Add(pChild, u"grandchild\nwith two lines");
    const QByteArray bytes = Saved(document.Get());
    // The 6 is the length of "</map>", so nComplete ends just behind the closing tag. The longest
    // prefix tried lacks only the final ">"; whitespace after the tag is not needed for a whole
    // map and is left out.
    const qsizetype nComplete = bytes.indexOf("</map>") + 6;
    for (qsizetype nLength = 0; nLength < nComplete; ++nLength) {
        SCOPED_TRACE(nLength);
        ExpectParseFailure(bytes.left(nLength));
    }
}

TEST(VrbBadInput, NodesReadBeforeAnErrorStay)
{
    MapDocument document;
    DiagnosticRecorder diagnostics;
    EXPECT_FALSE(Loaded("<?xml version=\"1.0\"?>\n<map version=\"0.8\" background-color=\"255\">"
                        "<node text=\"R\"><node text=\"A\"/><node text=\"B\">",
                        document));
    // Outline indents by one space per level, so A and B are both children of R, though neither B
    // nor R was closed.
    EXPECT_EQ(Outline(document.Root()), (QStringList{"R", " A", " B"}));
    EXPECT_EQ(document->BackgroundColor(), 255u);
}

TEST(VrbBadInput, BinaryGarbageIsRefused)
{
    // The fixed seed gives the same bytes in each execution, so a failing nRun can be repeated.
    QRandomGenerator random(20240917);
    for (int nRun = 0; nRun < 20; ++nRun) {
        // The upper bound is exclusive: sizes run from 1 to 4095 bytes.
        QByteArray bytes(static_cast<qsizetype>(random.bounded(1, 4096)), '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random.bounded(256));
        SCOPED_TRACE(nRun);
        ExpectParseFailure(bytes);
    }
}

TEST(VrbBadInput, TenMegabyteAttributeValuesLoad)
{
    const QByteArray huge(10 * 1024 * 1024, 'x');
    MapDocument document;
    ASSERT_TRUE(Loaded("<map version=\"0.8\" junk=\"" + huge + "\"><node text=\"" + huge + "\" future=\"" + huge +
                           "\"><node text=\"small\"/></node></map>",
                       document));
    EXPECT_EQ(Text(document.Root()).size(), huge.size());
    // The root's own line holds the huge text, so mid(1) drops it and compares only what follows.
    EXPECT_EQ(Outline(document.Root()).mid(1), QStringList{" small"});
}
