#include "window/StartUp.h"

#include "view/GLWidget.h"
#include "window/Vorbel.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSplashScreen>
#include <QSurfaceFormat>

void SetDefaultSurfaceFormat()
{
    QSurfaceFormat::setDefaultFormat(GLWidget::surfaceFormat());
}

std::unique_ptr<Vorbel> StartMainWindow()
{
    QApplication::setWindowIcon(QIcon(QPixmap(QStringLiteral(":/images/icon32x32.png"))));

    auto pSplash = std::make_unique<QSplashScreen>(QPixmap());
    pSplash->setPixmap(QPixmap(QStringLiteral(":/images/splash.png")));
    pSplash->show();
    const Qt::Alignment topRight = Qt::AlignRight | Qt::AlignTop;
    pSplash->showMessage(QObject::tr("Setting up the main window..."), topRight, Qt::white);

    auto pWindow = std::make_unique<Vorbel>();
    pSplash->showMessage(QObject::tr("Checking version..."), topRight, Qt::white);
    pWindow->startVersionCheck();
    pWindow->show();
    pSplash->finish(pWindow.get());
    pWindow->offerRecovery();
    return pWindow;
}
