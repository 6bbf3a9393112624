#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <QUrl>

class QSslSocket;

// One GET of the version service's answer, bounded in size and time: the
// whole answer, status line and headers included, may hold at most
// MaxAnswerBytes, and the request, redirects included, ends after the time
// limit. A server that sends header lines without end, or never answers,
// costs a few kilobytes and a few seconds, never more. Plain HTTP and HTTPS;
// redirects are followed a few times, never from HTTPS to HTTP.
class VersionRequest : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 MaxAnswerBytes = 64 * 1024;
    static constexpr int TimeLimitMs = 10000;

    explicit VersionRequest(const QUrl& url, int nTimeLimitMs = TimeLimitMs, QObject* pParent = nullptr);
    ~VersionRequest() override;

    // Whether the address is one this request can ask: http or https with a host.
    static bool CanAsk(const QUrl& url);

signals:
    // Once: the body of a 200 answer, or bOk false (no answer, not 200,
    // too large, too late, too many redirects).
    void finished(bool bOk, const QByteArray& body);

private:
    void connectTo(const QUrl& url);
    void sendRequest();
    void received();
    // Looks at what arrived; true when the answer is complete and was handled.
    bool handleAnswer(bool bClosed);
    void finish(bool bOk, const QByteArray& body = QByteArray());

    QUrl url_;
    QSslSocket* pSocket_ = nullptr;
    QByteArray answer_;
    QTimer deadline_;
    int nRedirects_ = 0;
    bool bDone_ = false;
};
