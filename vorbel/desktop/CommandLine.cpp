/*
 * Sets the program's identity and declares its general options; the identity has to be set before
 * --version is answered, because Qt prints the application version stored here.
 */
#include "desktop/CommandLine.h"

#include "window/ProgramVersion.h"

#include <QCommandLineParser>
#include <QGuiApplication>

void SetApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vorbel"));
    QCoreApplication::setApplicationName(QStringLiteral("vorbel"));
    QCoreApplication::setApplicationVersion(QLatin1String(ProgramVersion));
    // Wayland compositors match the window to its menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("vorbel"));
}

void DescribeCommandLine(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QCoreApplication::translate("CommandLine", "Vorbel, a mind-map editor."));
    parser.addHelpOption();
    parser.addVersionOption();
    // Qt uses this for the help text only; the number of files is not checked by the parser.
    parser.addPositionalArgument(
        QStringLiteral("files"),
        QCoreApplication::translate("CommandLine", "Maps to open, each in a window of its own."),
        QStringLiteral("[files...]"));
}
