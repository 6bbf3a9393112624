// The check for a newer release, once per start.
#include "desktop/Settings.h"
#include "window/ProgramVersion.h"
#include "window/VersionCheck.h"
#include "window/VersionRequest.h"
#include "window/Vorbel.h"

#include <QDebug>
#include <QMessageBox>
#include <QUrl>

// Without a "version-url" in the settings nothing is asked; only web addresses
// are followed.
void Vorbel::startVersionCheck()
{
    const ProgramSettings settings;
    const QUrl url(settings.value(QStringLiteral("version-url")).toString());
    if (!VersionRequest::CanAsk(url))
        return;
    // Only the latest request is answered: an earlier one ends with its object.
    pVersionRequest_ = std::make_unique<VersionRequest>(url);
    connect(pVersionRequest_.get(), &VersionRequest::finished, this, &Vorbel::checkVersion);
}

void Vorbel::checkVersion(bool bOk, const QByteArray& answer)
{
    // Not deleted in its own signal.
    if (VersionRequest* pRequest = pVersionRequest_.release())
        pRequest->deleteLater();
    if (!bOk)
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
