// The check for a newer release: the comparison, and the whole round trip
// against a small HTTP server on 127.0.0.1.
#include "window/VersionCheck.h"
#include "WindowTestSupport.h"

#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>

namespace Quenmar::Savric::Support {
namespace {

TEST(VersionAnswer, OnlyADottedNumberAboveOursIsNewer)
{
    const struct {
        QByteArray answer;
        bool bNewer;
    } cases[] = {
        {"0.7.1", true},
        {"0.8.0", true},
        {"0.10.0", true},
        {"1", true},
        {"0.7.0.1", true},
        {" 0.8.0\r\n", true},
        {"99999999999999999999999.0", true},
        {QByteArray("0.8.0\0trailing", 14), true},
        {"0.7.0", false},
        {"0.7", false},
        {"0.7.0\n", false},
        {"0.6.9", false},
        {"0.07.0", false},
        {"", false},
        {"0.8.0-beta", false},
        {"0..8", false},
        {".8", false},
        {"<html><body>Not Found</body></html>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        EXPECT_EQ(IsNewerVersion(ParseVersionAnswer(c.answer), QStringLiteral("0.7.0")), c.bNewer);
    }
}

TEST(VersionAnswer, ParsingKeepsTheNumberOnly)
{
    EXPECT_EQ(ParseVersionAnswer(" 0.9.1\n"), QStringLiteral("0.9.1"));
    EXPECT_EQ(ParseVersionAnswer("<b>0.9</b>"), QString());
}

// Answers every request with one fixed body and remembers the request lines.
class VersionServer : public QObject {
public:
    explicit VersionServer(const QByteArray& body) : body_(body)
    {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* pSocket = server_.nextPendingConnection())
                connect(pSocket, &QTcpSocket::readyRead, this, [this, pSocket] { Serve(pSocket); });
        });
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/version/").arg(server_.serverPort()); }
    const QStringList& Requests() const { return requests_; }

private:
    void Serve(QTcpSocket* pSocket)
    {
        QByteArray& request = pending_[pSocket];
        request += pSocket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        requests_ << QString::fromLatin1(request.left(request.indexOf("\r\n")));
        pSocket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                       QByteArray::number(body_.size()) + "\r\n\r\n" + body_);
        pSocket->disconnectFromHost();
    }

    QTcpServer server_;
    QByteArray body_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QStringList requests_;
};

class VersionCheck : public WindowTest {
protected:
    void SetVersionUrl(const QString& strUrl)
    {
        ProgramSettings settings;
        settings.setValue(QStringLiteral("version-url"), strUrl);
    }
    // Runs the check; the message texts shown (at most one). Waits until the
    // server was asked, or nMilliseconds when no request is to be expected.
    QStringList Check(const std::function<bool()>& asked, int nMilliseconds = 5000)
    {
        ModalAnswers answers;
        answers.Button(QMessageBox::Ok);
        Window()->startVersionCheck();
        (void)QTest::qWaitFor([&] { return asked() || answers.Done(); }, nMilliseconds);
        // Time for the answer to arrive and be looked at.
        (void)QTest::qWaitFor([&] { return answers.Done(); }, 500);
        EXPECT_EQ(answers.Unexpected(), 0);
        titles_ = answers.Titles();
        return answers.Texts();
    }
    QStringList titles_;
};

TEST_F(VersionCheck, ANewerReleaseIsAnnounced)
{
    VersionServer server("0.8.0");
    SetVersionUrl(server.Url());
    const QStringList texts = Check([&] { return !server.Requests().isEmpty(); });
    EXPECT_EQ(server.Requests(), QStringList{"GET /version/ HTTP/1.1"});
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(titles_, QStringList{"vorbel"});
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("<h3>Vorbel version 0.8.0 is available.</h3>")));
    EXPECT_TRUE(texts[0].contains(QStringLiteral("http://www.example.org/vorbel")));
}

TEST_F(VersionCheck, OnlyNewerDottedNumbersAreAnnounced)
{
    const struct {
        QByteArray body;
        bool bAnnounced;
    } cases[] = {
        {"0.10.0", true},
        {"0.7.1\n", true},
        {"0.7.0", false},
        {"0.6.9", false},
        {"0.7.0\n", false},
        {"<!DOCTYPE html><html><body>oops</body></html>", false},
        {"", false},
        // A number followed by far more than a release number: not listened to.
        {"0.9.0" + QByteArray(200 * 1024, ' '), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.left(40).toStdString());
        VersionServer server(c.body);
        SetVersionUrl(server.Url());
        const QStringList texts = Check([&] { return !server.Requests().isEmpty(); });
        EXPECT_EQ(server.Requests().size(), 1);
        EXPECT_EQ(texts.size(), c.bAnnounced ? 1 : 0);
    }
}

TEST_F(VersionCheck, AClosedPortShowsNothing)
{
    quint16 nPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        nPort = probe.serverPort();
    }
    SetVersionUrl(QStringLiteral("http://127.0.0.1:%1/version/").arg(nPort));
    EXPECT_TRUE(Check([] { return false; }, 1000).isEmpty());
    EXPECT_TRUE(Window()->isVisible());
}

TEST_F(VersionCheck, WithoutAnAddressNothingIsAsked)
{
    VersionServer server("9.9.9");
    for (const QString& strUrl : {QString(), QStringLiteral("file:///etc/hostname"), QStringLiteral("not a url")}) {
        SCOPED_TRACE(strUrl.toStdString());
        if (!strUrl.isNull())
            SetVersionUrl(strUrl);
        EXPECT_TRUE(Check([] { return false; }, 300).isEmpty());
    }
    EXPECT_TRUE(server.Requests().isEmpty());
}

} // namespace
} // namespace Quenmar::Savric::Support
