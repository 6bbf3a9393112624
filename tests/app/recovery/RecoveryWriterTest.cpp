// The recovery copy of a map with unsaved changes: when it is written, what it
// holds, and when it goes again.
#include "support/ModelTestSupport.h"

#include "files/RecoveryInfo.h"
#include "files/XmlWriteVisitor.h"
#include "recovery/RecoveryStore.h"
#include "recovery/RecoveryWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <string_view>
#include <utility>

namespace Quenmar::Savric::Support {
namespace {

class RecoveryWriterTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        pStore_ = std::make_unique<RecoveryStore>(dir_.path());
        pWriter_ = std::make_unique<RecoveryWriter>(pModel_.get(), pStore_.get());
        QObject::connect(pModel_.get(), &Model::mapChanged, pWriter_.get(), &RecoveryWriter::mapChanged);
        // A map as opened from a file: nothing unsaved yet.
        model().SetModified(false);
    }
    void TearDown() override
    {
        pWriter_.reset();
        pStore_.reset();
    }
    // The copies in the store's folder, as another program would find them.
    std::vector<RecoveryCopy> Copies()
    {
        RecoveryStore other(dir_.path());
        std::vector<RecoveryCopy> vCopies;
        for (const QFileInfo& info : QDir(pStore_->Folder()).entryInfoList({"*.json"}, QDir::Files)) {
            RecoveryCopy copy{QDir(pStore_->Folder()).filePath(info.completeBaseName() + ".vrb"), info.filePath(), {}};
            QFile file(copy.strInfoPath);
            if (file.open(QIODevice::ReadOnly) && RecoveryInfoFormat::Read(file.readAll(), &copy.info, nullptr))
                vCopies.push_back(copy);
        }
        return vCopies;
    }
    bool WaitForCopies(std::size_t nCount, int nMilliseconds = 8000)
    {
        return QTest::qWaitFor([&] { return Copies().size() == nCount; }, nMilliseconds);
    }

    QTemporaryDir dir_;
    std::unique_ptr<RecoveryStore> pStore_;
    std::unique_ptr<RecoveryWriter> pWriter_;
};

TEST_F(RecoveryWriterTest, AChangedMapIsCopiedSoonAfterTheLastChange)
{
    pWriter_->setFileName(QStringLiteral("/maps/plan.vrb"));
    model().SetActiveNode(Root());
    QElapsedTimer timer;
    timer.start();
    Type(u"Plan");
    // Not while the user is still typing, but soon after.
    QTest::qWait(RecoveryWriter::IdleDelayMs / 2);
    EXPECT_TRUE(Copies().empty());
    ASSERT_TRUE(WaitForCopies(1));
    EXPECT_LT(timer.elapsed(), RecoveryWriter::IdleDelayMs + 3000);

    const RecoveryCopy copy = Copies().front();
    EXPECT_EQ(copy.info.strFileName, QStringLiteral("/maps/plan.vrb"));
    EXPECT_LE(qAbs(copy.info.taken.secsTo(QDateTime::currentDateTimeUtc())), 10);
    // The copy is a map file that opens as the map was.
    Model reader(&preferences_, &template_);
    reader.NewMap();
    ASSERT_TRUE(reader.Open(copy.strMapPath)) << reader.LastError().toStdString();
    EXPECT_EQ(Text(reader.Root()), Text(Root()));
    EXPECT_NE(Text(Root()).find(u"Plan"), WString::npos);
}

constexpr int kBranches = 100;

// A map of ten thousand nodes, made the same way every time; the first and
// the last node a file holds come back.
std::pair<Node*, Node*> BuildMap(Model& model)
{
    Document& document = *model.GetDocument();
    Node* pFirst = nullptr;
    Node* pLast = model.Root();
    for (int nBranch = 0; nBranch < kBranches; ++nBranch) {
        Node* pBranch = document.NewNode(model.Root());
        document.ReplaceText(pBranch, u"branch");
        pFirst = pFirst ? pFirst : pBranch;
        for (int nLeaf = 0; nLeaf < 100; ++nLeaf) {
            pLast = document.NewNode(pBranch);
            document.ReplaceText(pLast, u"leaf of the branch");
        }
    }
    return {pFirst, pLast};
}

// One step of the edits: a character added to each of the two nodes. Made
// without commands, so that hundreds of steps go by while a copy is made.
void TypeIntoBoth(Model& model, const std::pair<Node*, Node*>& nodes)
{
    for (Node* pNode : {nodes.first, nodes.second})
        model.GetDocument()->AddCharacter(pNode, u'x');
}

// The map's file without the node ids, which two maps built alike need not share.
QString WithoutIds(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes).remove(QRegularExpression(QStringLiteral(" id=\"\\d+\"")));
}

TEST_F(RecoveryWriterTest, ACopyIsTheMapAsItWasWhenTaken)
{
    const std::pair<Node*, Node*> nodes = BuildMap(model());
    model().SetModified(true);
    // Edits go on without a pause, many of them while each copy is made
    // into a file, until a copy is there.
    int nSteps = 0;
    QElapsedTimer timer;
    timer.start();
    while (Copies().empty() && timer.elapsed() < RecoveryWriter::LatestDelayMs + 5000) {
        for (int i = 0; i < 20; ++i, ++nSteps) {
            TypeIntoBoth(model(), nodes);
            QCoreApplication::processEvents();
        }
    }
    ASSERT_EQ(Copies().size(), 1u);
    const RecoveryCopy copy = Copies().front();
    QFile file(copy.strMapPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    // Both nodes got as many characters in the copy as at some step.
    Model restored(&preferences_, &template_);
    restored.NewMap();
    ASSERT_TRUE(restored.Open(copy.strMapPath)) << restored.LastError().toStdString();
    EXPECT_TRUE(XmlWriteVisitor::ToBytes(restored.GetDocument()) == bytes);
    const std::vector<Node*>& branches = restored.Root()->Children();
    ASSERT_EQ(branches.size(), std::size_t{kBranches});
    const WString strFirst = Text(branches.front());
    const WString strLast = Text(branches.back()->Children().back());
    const std::size_t nTyped = strFirst.size() - std::u16string_view(u"branch").size();
    EXPECT_EQ(strLast.size() - std::u16string_view(u"leaf of the branch").size(), nTyped);
    EXPECT_GT(nSteps, static_cast<int>(nTyped)) << "no edit came after the copy was taken";

    // The copy is that step's map, all of it.
    Model replayed(&preferences_, &template_);
    replayed.NewMap();
    const std::pair<Node*, Node*> replayedNodes = BuildMap(replayed);
    for (std::size_t i = 0; i < nTyped; ++i)
        TypeIntoBoth(replayed, replayedNodes);
    EXPECT_TRUE(WithoutIds(bytes) == WithoutIds(XmlWriteVisitor::ToBytes(replayed.GetDocument())));
}

TEST_F(RecoveryWriterTest, TheCopyGoesWhenNothingIsUnsaved)
{
    model().SetActiveNode(Root());
    const std::function<void()> ends[] = {
        [&] { model().SetModified(false); },  // saved
        [&] { ASSERT_TRUE(model().Undo()); }, // undone back to the saved state
        [&] { model().Clear(); },             // a new map
    };
    for (const auto& end : ends) {
        Type(u"x");
        ASSERT_TRUE(WaitForCopies(1));
        end();
        EXPECT_TRUE(WaitForCopies(0, 2000));
        // Nothing comes back later either.
        QTest::qWait(RecoveryWriter::IdleDelayMs + 500);
        EXPECT_TRUE(Copies().empty());
        model().NewMap();
        model().SetModified(false);
        model().SetActiveNode(Root());
    }
}

TEST_F(RecoveryWriterTest, ClosingTheWindowRemovesTheCopy)
{
    model().SetActiveNode(Root());
    Type(u"x");
    ASSERT_TRUE(WaitForCopies(1));
    pWriter_.reset();
    EXPECT_TRUE(Copies().empty());
}

TEST_F(RecoveryWriterTest, AnAdoptedCopyIsTheMapsOwn)
{
    // A copy an ended program left.
    {
        RecoveryStore ended(dir_.path());
        const RecoveryCopy slot = ended.NewSlot();
        QFile map(slot.strMapPath);
        ASSERT_TRUE(map.open(QIODevice::WriteOnly));
        map.write("<map/>");
        map.close();
        QFile info(slot.strInfoPath);
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        info.write(RecoveryInfoFormat::Write({QStringLiteral("/maps/a.vrb"), QDateTime::currentDateTimeUtc()}));
    }
    const std::vector<RecoveryCopy> vLeft = pStore_->FindLeftBehind();
    ASSERT_EQ(vLeft.size(), 1u);
    ASSERT_TRUE(pWriter_->adopt(vLeft.front()));
    pStore_->ReleaseLeftBehind();
    ASSERT_EQ(Copies().size(), 1u);
    EXPECT_EQ(Copies().front().info.strFileName, QStringLiteral("/maps/a.vrb"));
    // Saving the restored map removes it.
    model().SetModified(true);
    model().SetModified(false);
    EXPECT_TRUE(WaitForCopies(0, 2000));
}

TEST_F(RecoveryWriterTest, AFailedWriteIsReportedAndLeavesNoCopy)
{
    QSignalSpy failed(pWriter_.get(), &RecoveryWriter::failed);
    // The folder is gone: nothing can be written there.
    ASSERT_TRUE(QDir(pStore_->Folder()).removeRecursively());
    model().SetActiveNode(Root());
    Type(u"x");
    ASSERT_TRUE(failed.wait(RecoveryWriter::IdleDelayMs + 5000));
    EXPECT_FALSE(failed.front().front().toString().isEmpty());
}

} // namespace
} // namespace Quenmar::Savric::Support
