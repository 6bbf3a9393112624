// Start-up as the program runs it, up to the event loop.
#include "window/StartUp.h"
#include "ProgressWatch.h"
#include "WindowTestSupport.h"
#include "desktop/Settings.h"
#include "files/RecoveryInfo.h"
#include "recovery/RecoveryStore.h"
#include "recovery/StateFolder.h"

#include <QSettings>
#include <QSplashScreen>
#include <QTcpServer>
#include <QTcpSocket>

namespace Quenmar::Savric::Support {
namespace {

class StartUp : public AppTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        strPreviousDir_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        QFile::remove(ProgramSettings().fileName());
    }
    void TearDown() override { QDir::setCurrent(strPreviousDir_); }

    static int Splashes()
    {
        int nCount = 0;
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (qobject_cast<QSplashScreen*>(pWidget))
                ++nCount;
        return nCount;
    }

    // A map file whose root holds the text.
    QString WriteMap(const QString& strName, const char* pszText)
    {
        const QString strPath = dir_.filePath(strName);
        QFile file(strPath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("<?xml version=\"1.0\"?><map version=\"0.9\"><node id=\"1\" text=\"") + pszText +
                   "\"/></map>");
        return strPath;
    }
    // Leaves a copy of the map as a program that ended would, with a folder
    // of its own: one copy per program that ended.
    static void LeaveCopy(const QString& strMap)
    {
        RecoveryStore ended(QDir(StateFolder()).filePath(QStringLiteral("recovery")));
        const RecoveryCopy slot = ended.NewSlot();
        ASSERT_TRUE(QFile::copy(strMap, slot.strMapPath));
        QFile info(slot.strInfoPath);
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        info.write(RecoveryInfoFormat::Write({strMap, QDateTime::currentDateTimeUtc()}));
    }
    static QString RootText(Vorbel* pWindow)
    {
        WString strText;
        pWindow->view()->document()->Root()->CollectText(strText, false, 0);
        return QString::fromStdU16String(strText);
    }

    QTemporaryDir dir_;
    QString strPreviousDir_;
};

TEST_F(StartUp, TheWindowComesUpAndTheSplashScreenIsGone)
{
    const std::vector<std::unique_ptr<Vorbel>> windows = StartMainWindows({});
    ASSERT_EQ(windows.size(), 1u);
    Vorbel* pWindow = windows.front().get();
    EXPECT_TRUE(pWindow->isVisible());
    EXPECT_EQ(Splashes(), 0);
    EXPECT_EQ(pWindow->windowTitle(), QStringLiteral("untitled.vrb[*] - vorbel"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pWindow));
    pWindow->view()->grabFramebuffer();
    WString strText;
    pWindow->view()->document()->Root()->CollectText(strText, false, 0);
    EXPECT_EQ(strText, u"Root Node");
}

// The request goes out before the window is shown, the answer is handled in
// the event loop: the message always has a visible window as its parent.
TEST_F(StartUp, TheVersionAnswerMeetsAVisibleWindow)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, [&server] {
        QTcpSocket* pSocket = server.nextPendingConnection();
        QObject::connect(pSocket, &QTcpSocket::readyRead, [pSocket] {
            pSocket->readAll();
            pSocket->write("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\n1.2.3");
            pSocket->disconnectFromHost();
        });
    });
    {
        ProgramSettings settings;
        settings.setValue("version-url", QStringLiteral("http://127.0.0.1:%1/version/").arg(server.serverPort()));
    }
    bool bParentVisible = false;
    ModalAnswers answers;
    answers.Then([&bParentVisible](QWidget* pBox) {
        bParentVisible = pBox->parentWidget() && pBox->parentWidget()->isVisible();
        static_cast<QDialog*>(pBox)->accept();
    });
    const std::vector<std::unique_ptr<Vorbel>> windows = StartMainWindows({});
    EXPECT_TRUE(QTest::qWaitFor([&] { return answers.Done(); }, 5000));
    EXPECT_TRUE(bParentVisible);
    windows.front()->view()->document()->SetModified(false);
}

// A map named at the start opens even when a recovery copy is waiting: the
// copy, restored, comes up in a window of its own.
TEST_F(StartUp, ANamedMapOpensBesideARestoredCopy)
{
    const QString strNamed = WriteMap(QStringLiteral("named.vrb"), "Named map");
    const QString strLost = WriteMap(QStringLiteral("lost.vrb"), "Lost work");
    LeaveCopy(strLost);

    ModalAnswers answers;
    answers.Button(QMessageBox::Open);
    std::vector<std::unique_ptr<Vorbel>> windows = StartMainWindows({strNamed});
    EXPECT_TRUE(answers.Done());
    // Both views made their first contexts, which must not replace the maps.
    for (const auto& pWindow : windows) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pWindow.get()));
        pWindow->view()->grabFramebuffer();
    }
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0]->currentFileName(), strNamed);
    EXPECT_EQ(RootText(windows[0].get()), QStringLiteral("Named map"));
    EXPECT_FALSE(windows[0]->view()->document()->IsModified());
    EXPECT_EQ(windows[1]->currentFileName(), strLost);
    EXPECT_EQ(RootText(windows[1].get()), QStringLiteral("Lost work"));
    EXPECT_TRUE(windows[1]->isVisible());
    EXPECT_TRUE(windows[1]->view()->document()->IsModified());
    // Closing without a question.
    windows[1]->view()->document()->SetModified(false);
}

// Every copy that windows of ended programs left is restored, each in a
// window of its own, beside a map named at the start or not.
TEST_F(StartUp, EveryLeftCopyIsRestoredInAWindowOfItsOwn)
{
    for (const bool bNamed : {false, true}) {
        SCOPED_TRACE(bNamed ? "a map named" : "no map named");
        const QString strNamed = WriteMap(QStringLiteral("named.vrb"), "Named map");
        for (const char* pszText : {"First lost", "Second lost"})
            LeaveCopy(WriteMap(QString::fromLatin1(pszText) + QStringLiteral(".vrb"), pszText));

        ModalAnswers answers;
        answers.Button(QMessageBox::Open).Button(QMessageBox::Open);
        std::vector<std::unique_ptr<Vorbel>> windows = StartMainWindows(bNamed ? QStringList{strNamed} : QStringList{});
        EXPECT_TRUE(answers.Done());
        ASSERT_EQ(windows.size(), bNamed ? 3u : 2u);
        QStringList restored;
        for (std::size_t i = bNamed ? 1 : 0; i < windows.size(); ++i) {
            EXPECT_TRUE(windows[i]->isVisible());
            EXPECT_TRUE(windows[i]->view()->document()->IsModified());
            EXPECT_EQ(windows[i]->currentFileName(), dir_.filePath(RootText(windows[i].get()) + ".vrb"));
            restored << RootText(windows[i].get());
        }
        restored.sort();
        EXPECT_EQ(restored, (QStringList{"First lost", "Second lost"}));
        if (bNamed) {
            EXPECT_EQ(RootText(windows[0].get()), QStringLiteral("Named map"));
        }
        // Nothing is left to offer, and the windows close without a question.
        EXPECT_TRUE(RecoveryStore(QDir(StateFolder()).filePath(QStringLiteral("recovery"))).FindLeftBehind().empty());
        for (const auto& pWindow : windows)
            pWindow->view()->document()->SetModified(false);
    }
}

// A map named at the start is read in its window on screen, which shows how
// far the reading has come; the splash screen is gone by then.
TEST_F(StartUp, ABigNamedMapIsReadInTheShownWindow)
{
    const QString strBig = dir_.filePath(QStringLiteral("big.vrb"));
    ASSERT_TRUE(WriteBigMap(strBig, kSlowReadNodes));
    ProgressWatch watch;
    bool bSplashWithBar = false;
    watch.whileBar = [&bSplashWithBar](Vorbel&) { bSplashWithBar = bSplashWithBar || Splashes() > 0; };
    const std::vector<std::unique_ptr<Vorbel>> windows = StartMainWindows({strBig});
    EXPECT_GT(watch.nLooksWithBar, 0);
    EXPECT_GE(watch.paintedValues.size(), 2u);
    EXPECT_FALSE(bSplashWithBar);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows.front()->currentFileName(), strBig);
}

// Maps that do not open leave no empty windows beside those that did; one
// message names them all.
TEST_F(StartUp, MapsThatDoNotOpenLeaveNoWindowsBehind)
{
    const QString strNamed = dir_.filePath(QStringLiteral("named.vrb"));
    ASSERT_TRUE(WriteBigMap(strNamed, 100));
    ModalAnswers answers;
    answers.Button(QMessageBox::Ok);
    const std::vector<std::unique_ptr<Vorbel>> windows =
        StartMainWindows({QStringLiteral("first-missing.vrb"), strNamed, QStringLiteral("last-missing.vrb")});
    EXPECT_TRUE(answers.Wait());
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows.front()->currentFileName(), strNamed);
    EXPECT_TRUE(windows.front()->isVisible());
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Texts().front().contains(QStringLiteral("first-missing.vrb")));
    EXPECT_TRUE(answers.Texts().front().contains(QStringLiteral("last-missing.vrb")));
}

} // namespace
} // namespace Quenmar::Savric::Support
