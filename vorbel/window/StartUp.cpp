#include "window/StartUp.h"

#include "desktop/RecentFiles.h"
#include "desktop/Settings.h"
#include "view/GLWidget.h"
#include "window/Vorbel.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QSplashScreen>
#include <QSurfaceFormat>
#include <QUrl>

#include <cstdio>
#include <utility>

namespace {

// A file manager may hand over file: addresses; relative names are taken from
// the folder the program was started in.
QString LocalPath(const QString& strArgument)
{
    const QUrl url(strArgument);
    const QString strPath = url.isLocalFile() ? url.toLocalFile() : strArgument;
    return QFileInfo(strPath).absoluteFilePath();
}

void ReportFailures(const QStringList& failures, QWidget* pParent)
{
    if (failures.isEmpty())
        return;
    for (const QString& strFailure : failures)
        std::fprintf(stderr, "vorbel: %s\n",
                     qPrintable(QString(strFailure).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    // Not modal for the program: the maps that did open stay usable.
    auto* pBox = new QMessageBox(QMessageBox::Warning, QObject::tr("vorbel"), failures.join(QStringLiteral("\n\n")),
                                 QMessageBox::Ok, pParent);
    pBox->setAttribute(Qt::WA_DeleteOnClose);
    pBox->open();
}

// Shows the window and lets it paint before a map is read into it.
void ShowWindow(Vorbel& window)
{
    window.show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void SetDefaultSurfaceFormat()
{
    // The map view asks for a stencil buffer itself; the windows around it
    // need none.
    QSurfaceFormat format = GLWidget::surfaceFormat();
    format.setStencilBufferSize(0);
    QSurfaceFormat::setDefaultFormat(format);
}

std::vector<std::unique_ptr<Vorbel>> StartMainWindows(QStringList files)
{
    if (files.isEmpty()) {
        const ProgramSettings settings;
        const QStringList recent = RecentFiles(settings);
        if (ReopensLastMap(settings) && !recent.isEmpty())
            files << recent.front();
    }
    QApplication::setWindowIcon(QIcon(QPixmap(QStringLiteral(":/images/icon32x32.png"))));

    auto pSplash = std::make_unique<QSplashScreen>(QPixmap());
    pSplash->setPixmap(QPixmap(QStringLiteral(":/images/splash.png")));
    pSplash->show();
    const Qt::Alignment topRight = Qt::AlignRight | Qt::AlignTop;
    pSplash->showMessage(QObject::tr("Setting up the main window..."), topRight, Qt::white);

    std::vector<std::unique_ptr<Vorbel>> windows;
    windows.push_back(std::make_unique<Vorbel>());
    pSplash->showMessage(QObject::tr("Checking version..."), topRight, Qt::white);
    windows.front()->startVersionCheck();
    ShowWindow(*windows.front());
    pSplash->finish(windows.front().get());
    pSplash.reset();

    // Each map is read in a window on screen, whose status bar shows how far
    // a long read has come. A window whose map did not open takes the next.
    QStringList failures;
    Vorbel* pSpare = windows.front().get();
    for (const QString& strArgument : files) {
        if (!pSpare) {
            windows.push_back(std::make_unique<Vorbel>());
            pSpare = windows.back().get();
            ShowWindow(*pSpare);
        }
        const QString strPath = LocalPath(strArgument);
        const QString strReason = pSpare->openMap(strPath);
        if (strReason.isEmpty())
            pSpare = nullptr;
        else
            failures << QObject::tr("Cannot open %1:\n%2.").arg(QDir::toNativeSeparators(strPath), strReason);
    }
    // A new map is left only when no map opened.
    if (pSpare && windows.size() > 1)
        windows.pop_back();
    ReportFailures(failures, windows.front().get());
    // The maps asked for stay open: every restored map gets a window of its
    // own; the first may take the only window while it holds nothing but a
    // new map.
    bool bFrontFree = windows.front()->currentFileName().isEmpty();
    windows.front()->offerRecovery([&windows, &bFrontFree]() -> Vorbel* {
        if (std::exchange(bFrontFree, false))
            return windows.front().get();
        windows.push_back(std::make_unique<Vorbel>());
        windows.back()->show();
        return windows.back().get();
    });
    return windows;
}
