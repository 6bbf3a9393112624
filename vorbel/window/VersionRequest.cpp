/*
 * Fetches one small answer over HTTP or HTTPS without blocking and reports it through finished,
 * with the body on success. The constructor starts the deadline and queues connectTo; once
 * connected, sendRequest writes the GET, and received gathers the bytes in answer_, which
 * handleAnswer reads from the start after each arrival. A redirect goes back to connectTo with an
 * empty buffer but the same deadline. Success, error and timeout all end in finish, and bDone_
 * makes whatever comes later do nothing.
 */
#include "window/VersionRequest.h"

#include <QSslSocket>

namespace {

constexpr int kMaxRedirects = 3;

// The headers' value for the name (case-insensitive), or null.
QByteArray HeaderValue(const QList<QByteArray>& lines, const QByteArray& name)
{
    // The first line with the name wins. The caller splits at \n alone, so trimming also takes off
    // the \r left at the end.
    for (const QByteArray& line : lines) {
        const qsizetype nColon = line.indexOf(':');
        if (nColon > 0 && line.left(nColon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(nColon + 1).trimmed();
    }
    return QByteArray();
}

// The body of a chunked answer, or false while it is incomplete or when it is
// malformed (bMalformed then set).
bool Unchunk(const QByteArray& data, QByteArray& body, bool& bMalformed)
{
    // Starts over on each call, as the data has grown since. "4\r\nabcd\r\n0\r\n" gives size 4 at
    // 0, needs 9 bytes, appends "abcd", then reads size 0 at 9 and is done.
    body.clear();
    qsizetype nAt = 0;
    for (;;) {
        const qsizetype nLineEnd = data.indexOf("\r\n", nAt);
        if (nLineEnd < 0)
            return false;
        QByteArray sizeText = data.mid(nAt, nLineEnd - nAt);
        if (const qsizetype nExtension = sizeText.indexOf(';'); nExtension >= 0)
            sizeText.truncate(nExtension);
        bool bOk = false;
        const qint64 nSize = sizeText.trimmed().toLongLong(&bOk, 16);
        // Sizes are hexadecimal. The upper bound also keeps the sum of position and size below
        // from overflowing.
        if (!bOk || nSize < 0 || nSize > VersionRequest::MaxAnswerBytes) {
            bMalformed = true;
            return false;
        }
        nAt = nLineEnd + 2;
        if (nSize == 0)
            return true;
        // The 2 is for the line break that closes the chunk; the chunk waits until that has come
        // too.
        if (data.size() < nAt + nSize + 2)
            return false;
        body += data.mid(nAt, nSize);
        nAt += nSize + 2;
    }
}

} // namespace

VersionRequest::VersionRequest(const QUrl& url, int nTimeLimitMs, QObject* pParent) : QObject(pParent)
{
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { finish(false); });
    // Started once, so the limit covers the whole request, redirects included.
    deadline_.start(nTimeLimitMs);
    // Started from the event loop, so that a caller connects before any answer.
    QMetaObject::invokeMethod(
        this, [this, url] { connectTo(url); }, Qt::QueuedConnection);
}

VersionRequest::~VersionRequest() = default;

bool VersionRequest::CanAsk(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

void VersionRequest::connectTo(const QUrl& url)
{
    // The call was queued, and the deadline may have ended the request in the meantime.
    if (bDone_)
        return;
    if (!CanAsk(url)) {
        finish(false);
        return;
    }
    url_ = url;
    answer_.clear();
    if (pSocket_)
        pSocket_->deleteLater();
    pSocket_ = new QSslSocket(this);
    // The socket buffers no more than the answer may hold.
    pSocket_->setReadBufferSize(MaxAnswerBytes + 1);
    connect(pSocket_, &QSslSocket::readyRead, this, &VersionRequest::received);
    connect(pSocket_, &QSslSocket::disconnected, this, [this] {
        // False here means that the connection closed before the head was complete.
        if (!handleAnswer(true))
            finish(false);
    });
    connect(pSocket_, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // The server closing after its answer is the usual end.
        if (error == QAbstractSocket::RemoteHostClosedError && handleAnswer(true))
            return;
        finish(false);
    });
    const bool bSecure = url.scheme() == QLatin1String("https");
    if (bSecure) {
        // Waits for encrypted, not connected, so the request is written only after the TLS
        // handshake.
        connect(pSocket_, &QSslSocket::encrypted, this, &VersionRequest::sendRequest);
        pSocket_->connectToHostEncrypted(url.host(), static_cast<quint16>(url.port(443)));
    } else {
        connect(pSocket_, &QSslSocket::connected, this, &VersionRequest::sendRequest);
        pSocket_->connectToHost(url.host(), static_cast<quint16>(url.port(80)));
    }
}

void VersionRequest::sendRequest()
{
    QByteArray path = url_.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty())
        path = "/";
    if (url_.hasQuery())
        path += '?' + url_.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url_.host(QUrl::FullyEncoded).toLatin1();
    if (url_.port() != -1)
        host += ':' + QByteArray::number(url_.port());
    // "Connection: close" asks the server to hang up after the answer, which marks the end of a
    // body sent without a length.
    pSocket_->write("GET " + path + " HTTP/1.1\r\nHost: " + host +
                    "\r\nUser-Agent: vorbel\r\nAccept: text/plain\r\nConnection: close\r\n\r\n");
}

void VersionRequest::received()
{
    if (bDone_ || !pSocket_)
        return;
    // Never more than the limit in memory, whatever the server sends.
    answer_ += pSocket_->read(MaxAnswerBytes + 1 - answer_.size());
    // The one byte read beyond the limit tells an answer that is too long from one that just fits.
    if (answer_.size() > MaxAnswerBytes) {
        finish(false);
        return;
    }
    handleAnswer(false);
}

// Returns true when this connection is dealt with, by success, failure or redirect, and false to
// wait for more. With bClosed set nothing more will come, so an incomplete body then counts as a
// failure.
bool VersionRequest::handleAnswer(bool bClosed)
{
    if (bDone_)
        return true;
    if (pSocket_ && bClosed)
        answer_ += pSocket_->read(MaxAnswerBytes + 1 - answer_.size());
    if (answer_.size() > MaxAnswerBytes) {
        finish(false);
        return true;
    }
    const qsizetype nHeadEnd = answer_.indexOf("\r\n\r\n");
    if (nHeadEnd < 0)
        return false;
    const QList<QByteArray> lines = answer_.left(nHeadEnd).split('\n');
    const QList<QByteArray> status = lines.front().trimmed().split(' ');
    // A first line that is no HTTP/1 status gives 0 and fails below like any status but 200.
    const int nStatus = status.size() >= 2 && status[0].startsWith("HTTP/1.") ? status[1].toInt() : 0;
    const QByteArray data = answer_.mid(nHeadEnd + 4);

    if (nStatus == 301 || nStatus == 302 || nStatus == 303 || nStatus == 307 || nStatus == 308) {
        const QUrl target = url_.resolved(QUrl::fromEncoded(HeaderValue(lines, "Location")));
        // A request on https may not go on over http; the other way round is allowed.
        const bool bDowngrade = url_.scheme() == QLatin1String("https") && target.scheme() != url_.scheme();
        // This connection has said all it will be listened to.
        pSocket_->disconnect(this);
        // The signals are cut off first, since abort can emit disconnected, which would bring the
        // same answer back here.
        pSocket_->abort();
        if (++nRedirects_ > kMaxRedirects || bDowngrade || !CanAsk(target))
            finish(false);
        else
            QMetaObject::invokeMethod(
                this, [this, target] { connectTo(target); }, Qt::QueuedConnection);
        return true;
    }
    if (nStatus != 200) {
        finish(false);
        return true;
    }
    // Tested before Content-Length, so chunked wins when an answer has both.
    if (HeaderValue(lines, "Transfer-Encoding").compare("chunked", Qt::CaseInsensitive) == 0) {
        QByteArray body;
        bool bMalformed = false;
        if (Unchunk(data, body, bMalformed)) {
            finish(true, body);
            return true;
        }
        if (bMalformed || bClosed)
            finish(false);
        return bMalformed || bClosed;
    }
    const QByteArray length = HeaderValue(lines, "Content-Length");
    bool bHasLength = false;
    const qint64 nLength = length.toLongLong(&bHasLength);
    // Bytes past the stated length are dropped: length 5 with "0.8.0\n" gives "0.8.0".
    if (bHasLength && nLength >= 0 && data.size() >= nLength) {
        finish(true, data.left(nLength));
        return true;
    }
    if (!bClosed)
        return false;
    // Without a length the answer ends with the connection; with one it must be whole.
    if (bHasLength)
        finish(false);
    else
        finish(true, data);
    return true;
}

void VersionRequest::finish(bool bOk, const QByteArray& body)
{
    if (bDone_)
        return;
    // Set before the abort and the signal, so that nothing they set off can report a second
    // result.
    bDone_ = true;
    deadline_.stop();
    if (pSocket_) {
        pSocket_->disconnect(this);
        pSocket_->abort();
    }
    emit finished(bOk, body);
}
