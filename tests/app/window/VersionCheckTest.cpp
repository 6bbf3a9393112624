// The check for a newer release: the comparison, and the whole round trip
// against a small HTTP server on 127.0.0.1.
#include "window/VersionCheck.h"
#include "WindowTestSupport.h"
#include "window/VersionRequest.h"

#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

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
        // Both steps are tested together: an answer that is no dotted number must come out of the
        // parser as something the comparison never calls newer.
        EXPECT_EQ(IsNewerVersion(ParseVersionAnswer(c.answer), QStringLiteral("0.7.0")), c.bNewer);
    }
}

TEST(VersionAnswer, ParsingKeepsTheNumberOnly)
{
    EXPECT_EQ(ParseVersionAnswer(" 0.9.1\n"), QStringLiteral("0.9.1"));
    // A number inside markup is not dug out; the whole answer is turned down with an empty string.
    EXPECT_EQ(ParseVersionAnswer("<b>0.9</b>"), QString());
}

// Answers every request with one fixed body and remembers the request lines.
class VersionServer : public QObject {
public:
    explicit VersionServer(const QByteArray& body) : body_(body)
    {
        // No port is given, so the system picks a free one and Url() reads it back. Servers of
        // several tests can't collide that way.
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so they are
            // taken until nextPendingConnection() returns null.
            while (QTcpSocket* pSocket = server_.nextPendingConnection())
                connect(pSocket, &QTcpSocket::readyRead, this, [this, pSocket] { Serve(pSocket); });
        });
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/version/").arg(server_.serverPort()); }
    const QStringList& Requests() const { return requests_; }

private:
    // Runs at each readyRead, and a request may arrive in pieces. They are collected per socket,
    // and nothing is answered until the blank line that ends the headers is there.
    void Serve(QTcpSocket* pSocket)
    {
        QByteArray& request = pending_[pSocket];
        request += pSocket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // Only the first line is kept, such as "GET /version/ HTTP/1.1".
        requests_ << QString::fromLatin1(request.left(request.indexOf("\r\n")));
        pSocket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                       QByteArray::number(body_.size()) + "\r\n\r\n" + body_);
        // Closes only after the bytes written above have gone out, so the body isn't cut off.
        pSocket->disconnectFromHost();
    }

    QTcpServer server_;
    QByteArray body_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QStringList requests_;
};

// A server that answers every connection through the given function, which
// gets the socket once the request is complete.
class RawServer : public QObject {
public:
    explicit RawServer(std::function<void(QTcpSocket*)> answer) : answer_(std::move(answer))
    {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* pSocket = server_.nextPendingConnection())
                connect(pSocket, &QTcpSocket::readyRead, this, [this, pSocket] {
                    QByteArray& request = pending_[pSocket];
                    request += pSocket->readAll();
                    // readyRead can fire again after the request is complete; answered_ makes sure
                    // that answer_ runs once per connection and the request is recorded once.
                    if (request.contains("\r\n\r\n") && !answered_.contains(pSocket)) {
                        answered_.insert(pSocket);
                        requests_ << QString::fromLatin1(request.left(request.indexOf("\r\n")));
                        answer_(pSocket);
                    }
                });
        });
    }
    // The path can be chosen so that a test can tell a redirected request from a direct one.
    QUrl Url(const QString& strPath = QStringLiteral("/version/")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(strPath));
    }
    const QStringList& Requests() const { return requests_; }

private:
    QTcpServer server_;
    std::function<void(QTcpSocket*)> answer_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QSet<QTcpSocket*> answered_;
    QStringList requests_;
};

// The defaults describe a request that never reported back: bFinished stays false, which tests
// check before they trust the other fields.
struct RequestResult {
    bool bFinished = false;
    bool bOk = false;
    QByteArray body;
    qint64 nMilliseconds = 0;
};

using VersionRequestAnswers = AppTest;

// Makes one request and runs the event loop until it reports. The wait lasts 3 seconds longer than
// the request's own limit, 5000 ms for the default 2000, so a request that keeps its limit ends by
// itself and one that doesn't shows as bFinished == false.
RequestResult Ask(const QUrl& url, int nTimeLimitMs = 2000)
{
    // Declared before the request, so it outlives the request whose signal handler writes into it.
    RequestResult result;
    QElapsedTimer clock;
    clock.start();
    VersionRequest request(url, nTimeLimitMs);
    // Connected after construction, so a finish reported from inside the constructor would be
    // missed.
    QObject::connect(&request, &VersionRequest::finished, [&](bool bOk, const QByteArray& body) {
        EXPECT_FALSE(result.bFinished) << "finished twice";
        result = {true, bOk, body, clock.elapsed()};
    });
    (void)QTest::qWaitFor([&] { return result.bFinished; }, nTimeLimitMs + 3000);
    return result;
}

TEST_F(VersionRequestAnswers, TheBodyOfAWholeAnswerArrives)
{
    // Without a length the body runs until the connection closes. The chunked case sends "0.9" as
    // 3 bytes and ".3" as 2 bytes with an extension to be ignored, which join to "0.9.3". "Cut
    // short" promises 50 bytes and sends 5, so it must fail. Each failed request must hand over an
    // empty body, not the part that did arrive.
    const struct {
        const char* pszCase;
        QByteArray answer;
        bool bOk;
        QByteArray body;
    } cases[] = {
        {"with a length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n0.9.1", true, "0.9.1"},
        {"until the end", "HTTP/1.0 200 OK\r\n\r\n0.9.2\n", true, "0.9.2\n"},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\n0.9\r\n2;x=y\r\n.3\r\n0\r\n\r\n", true,
         "0.9.3"},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\n\r\n0.9.4", false, ""},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n0.9.5", false, ""},
        {"no HTTP at all", "0.9.6", false, ""},
        {"bad chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n0.9\r\n", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        // A new server for each case, so Requests() starts empty and the check below also proves
        // that a failed answer is not asked for again.
        RawServer server([&c](QTcpSocket* pSocket) {
            pSocket->write(c.answer);
            pSocket->disconnectFromHost();
        });
        const RequestResult result = Ask(server.Url());
        ASSERT_TRUE(result.bFinished);
        EXPECT_EQ(server.Requests(), QStringList{"GET /version/ HTTP/1.1"});
        EXPECT_EQ(result.bOk, c.bOk);
        EXPECT_EQ(result.body, c.body);
    }
}

TEST_F(VersionRequestAnswers, RedirectsAreFollowedAFewTimes)
{
    RawServer target([](QTcpSocket* pSocket) {
        pSocket->write("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n0.9.7");
        pSocket->disconnectFromHost();
    });
    // Taken once the target is listening, since its port is known only then. The lambda below
    // holds it by reference, so it must stay alive while that server answers.
    const QUrl targetUrl = target.Url(QStringLiteral("/moved"));
    RawServer once([&targetUrl](QTcpSocket* pSocket) {
        pSocket->write("HTTP/1.1 302 Found\r\nLocation: " + targetUrl.toEncoded() + "\r\nContent-Length: 0\r\n\r\n");
        pSocket->disconnectFromHost();
    });
    const RequestResult followed = Ask(once.Url());
    EXPECT_TRUE(followed.bOk);
    EXPECT_EQ(followed.body, "0.9.7");
    EXPECT_EQ(target.Requests(), QStringList{"GET /moved HTTP/1.1"});

    // A server sending the program round in circles is left after a few.
    RawServer circle([](QTcpSocket* pSocket) {
        // The location is a bare path, which has to be resolved against the address just asked and
        // so leads back to this server.
        pSocket->write("HTTP/1.1 301 Moved\r\nLocation: /again\r\n\r\n");
        pSocket->disconnectFromHost();
    });
    const RequestResult circled = Ask(circle.Url());
    ASSERT_TRUE(circled.bFinished);
    EXPECT_FALSE(circled.bOk);
    // The first request plus three redirects followed; the fourth redirect ends it.
    EXPECT_EQ(circle.Requests().size(), 4);
}

// A hostile or broken server costs a bounded amount of memory and time.
TEST_F(VersionRequestAnswers, EndlessOrSilentServersAreLeftInTime)
{
    RawServer endless([](QTcpSocket* pSocket) {
        pSocket->write("HTTP/1.1 200 OK\r\n");
        // The socket owns the timer, so the flood stops when the socket is deleted.
        auto* pTimer = new QTimer(pSocket);
        QObject::connect(pTimer, &QTimer::timeout, pSocket, [pSocket] {
            // Writes only while less than 1 MiB is waiting to be sent, otherwise the test itself
            // would pile up memory when the client stops reading.
            if (pSocket->bytesToWrite() < 1024 * 1024)
                pSocket->write(QByteArray("X-Filler: ") + QByteArray(1000, 'x') + "\r\n");
        });
        pTimer->start(0);
    });
    // The limit of 20 seconds is far above the 5 seconds checked below, so a quick end can't come
    // from the clock.
    const RequestResult flooded = Ask(endless.Url(), 20000);
    ASSERT_TRUE(flooded.bFinished);
    EXPECT_FALSE(flooded.bOk);
    EXPECT_LT(flooded.nMilliseconds, 5000); // ended by the size limit, not the time limit

    // Accepts the connection and reads the request, but never writes or closes, so only the time
    // limit can end it.
    RawServer silent([](QTcpSocket*) {});
    const RequestResult waited = Ask(silent.Url(), 500);
    ASSERT_TRUE(waited.bFinished);
    EXPECT_FALSE(waited.bOk);
    // Slightly below the 500 ms limit, because Qt's coarse timers may fire up to 5 percent early.
    EXPECT_GE(waited.nMilliseconds, 450);
}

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
        // An Ok is prepared whether or not a message is expected. If none comes, it stays unused
        // and the returned list is empty.
        ModalAnswers answers;
        answers.Button(QMessageBox::Ok);
        Window()->startVersionCheck();
        (void)QTest::qWaitFor([&] { return asked() || answers.Done(); }, nMilliseconds);
        // Time for the answer to arrive and be looked at.
        (void)QTest::qWaitFor([&] { return answers.Done(); }, 500);
        EXPECT_EQ(answers.Unexpected(), 0);
        // Kept in a member because the answers object ends with this call and only the texts are
        // returned.
        titles_ = answers.Titles();
        return answers.Texts();
    }
    QStringList titles_;
};

TEST_F(VersionCheck, ANewerReleaseIsAnnounced)
{
    VersionServer server("0.8.0");
    SetVersionUrl(server.Url());
    // The request count ends the first wait; the message may follow within the next 500 ms.
    const QStringList texts = Check([&] { return !server.Requests().isEmpty(); });
    EXPECT_EQ(server.Requests(), QStringList{"GET /version/ HTTP/1.1"});
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(titles_, QStringList{"vorbel"});
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("<h3>Vorbel version 0.8.0 is available.</h3>")));
    EXPECT_TRUE(texts[0].contains(QStringLiteral("http://www.example.org/vorbel")));
}

TEST_F(VersionCheck, OnlyNewerDottedNumbersAreAnnounced)
{
    // These cases rest on the program's own version being at least 0.7.0 and below 0.7.1, and need
    // new numbers when it rises. The last body is 5 + 204800 bytes: trimmed, it would read as the
    // newer 0.9.0, so only its size can keep it from being announced.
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
        // Shortened to 40 bytes, as one of the bodies is over 200 KiB.
        SCOPED_TRACE(c.body.left(40).toStdString());
        VersionServer server(c.body);
        SetVersionUrl(server.Url());
        const QStringList texts = Check([&] { return !server.Requests().isEmpty(); });
        // Exactly one request shows that a silent case was asked and turned down, not merely
        // skipped.
        EXPECT_EQ(server.Requests().size(), 1);
        EXPECT_EQ(texts.size(), c.bAnnounced ? 1 : 0);
    }
}

TEST_F(VersionCheck, AClosedPortShowsNothing)
{
    quint16 nPort = 0;
    {
        // Listening for a moment finds a free port. The probe closes at the end of the block, so a
        // connection to that port is then refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        nPort = probe.serverPort();
    }
    SetVersionUrl(QStringLiteral("http://127.0.0.1:%1/version/").arg(nPort));
    // No server can tell that it was asked, so the predicate stays false and, with no message, the
    // check waits its full 1000 ms and then 500 more.
    EXPECT_TRUE(Check([] { return false; }, 1000).isEmpty());
    EXPECT_TRUE(Window()->isVisible());
}

TEST_F(VersionCheck, WithoutAnAddressNothingIsAsked)
{
    VersionServer server("9.9.9");
    for (const QString& strUrl : {QString(), QStringLiteral("file:///etc/hostname"), QStringLiteral("not a url")}) {
        SCOPED_TRACE(strUrl.toStdString());
        // The null string stands for a setting left untouched, so the first round runs with
        // whatever the fixture set up. The other two are stored and must be turned down as
        // addresses.
        if (!strUrl.isNull())
            SetVersionUrl(strUrl);
        EXPECT_TRUE(Check([] { return false; }, 300).isEmpty());
    }
    EXPECT_TRUE(server.Requests().isEmpty());
}

} // namespace
} // namespace Quenmar::Savric::Support
