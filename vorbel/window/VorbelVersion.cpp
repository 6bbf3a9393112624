// The check for a newer release, once per start.
#include "desktop/Settings.h"
#include "window/ProgramVersion.h"
#include "window/VersionCheck.h"
#include "window/Vorbel.h"

#include <QDebug>
#include <QMessageBox>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

constexpr qint64 kMaxVersionAnswer = 64 * 1024;

} // namespace

// Without a "version-url" in the settings nothing is asked; only web addresses
// are followed.
void Vorbel::startVersionCheck()
{
    const ProgramSettings settings;
    const QUrl url(settings.value(QStringLiteral("version-url")).toString());
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return;
    if (pVersionReply_)
        pVersionReply_->deleteLater();
    QNetworkReply* pReply = network_.get(QNetworkRequest(url));
    pVersionReply_ = pReply;
    // A release number is a few bytes; a server sending more is not listened to.
    connect(pReply, &QNetworkReply::downloadProgress, pReply, [pReply](qint64 nReceived, qint64) {
        if (nReceived > kMaxVersionAnswer)
            pReply->abort();
    });
    connect(pReply, &QNetworkReply::finished, this, [this, pReply] {
        // Only the latest request is answered.
        if (pReply == pVersionReply_)
            checkVersion(pReply->error() != QNetworkReply::NoError);
        else
            pReply->deleteLater();
    });
}

void Vorbel::checkVersion(bool bError)
{
    QNetworkReply* pReply = pVersionReply_;
    pVersionReply_ = nullptr;
    if (!pReply)
        return;
    pReply->deleteLater();
    if (bError)
        return;
    const QByteArray answer = pReply->read(kMaxVersionAnswer + 1);
    if (answer.size() > kMaxVersionAnswer)
        return;
    qDebug().noquote() << "Version from server : " + QString::fromLatin1(answer);
    const QString strVersion = ParseVersionAnswer(answer);
    if (!IsNewerVersion(strVersion, QLatin1String(ProgramVersion)))
        return;
    // The answer is text from the network: escaped, it cannot add markup.
    QMessageBox::about(this, tr("vorbel"),
                       tr("<h3>Vorbel version %1 is available.</h3>\n").arg(strVersion.toHtmlEscaped()) +
                           tr("<p>See <a href=\"http://www.example.org/vorbel\">www.example.org/vorbel</a> for more "
                              "information.</p>"));
}
