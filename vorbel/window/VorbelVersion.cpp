// The check for a newer release, once per start.
#include "window/ProgramVersion.h"
#include "window/VersionCheck.h"
#include "window/Vorbel.h"

#include <QDebug>
#include <QMessageBox>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QUrl>

// Without a "version-url" in the settings nothing is asked; only web addresses
// are followed.
void Vorbel::startVersionCheck()
{
    QSettings settings(settingsPath(), QSettings::IniFormat);
    const QUrl url(settings.value(QStringLiteral("version-url")).toString());
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return;
    if (pVersionReply_)
        pVersionReply_->deleteLater();
    QNetworkReply* pReply = network_.get(QNetworkRequest(url));
    pVersionReply_ = pReply;
    connect(pReply, &QNetworkReply::finished, this,
            [this, pReply] { checkVersion(pReply->error() != QNetworkReply::NoError); });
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
    const QByteArray answer = pReply->readAll();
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
