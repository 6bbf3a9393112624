#include "convert/Converter.h"
#include "desktop/CommandLine.h"
#include "window/StartUp.h"
#include "window/Vorbel.h"

#include <QApplication>
#include <QCommandLineParser>

// The compiled-in images are linked into the program as a resource object
// library, which registers them before main runs.
int main(int argc, char* argv[])
{
    if (Converter::NeedsNoDisplay(argc, argv))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else
        SetDefaultSurfaceFormat();
    QApplication app(argc, argv);
    SetApplicationIdentity();

    QCommandLineParser parser;
    DescribeCommandLine(parser);
    Converter::Describe(parser);
    // Answers --help and --version, and stops with a message on an unknown option.
    parser.process(app);
    if (Converter::Asked(parser))
        return Converter::Run(parser);

    const std::vector<std::unique_ptr<Vorbel>> windows = StartMainWindows(parser.positionalArguments());
    return app.exec();
}
