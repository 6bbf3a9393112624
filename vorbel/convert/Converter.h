#pragma once

#include <QString>

class QCommandLineParser;
class QTextStream;

// Converts a map file to another format without a window, as
// "vorbel --convert IN OUT" does: IN is read in the format its suffix names
// (the native one otherwise), OUT is written in the format --format names or
// the one its suffix names, through a temporary file that replaces OUT only
// once it is complete. Errors go to standard error as "vorbel: FILE:LINE: reason".
class Converter {
public:
    // Whether the arguments ask for work that needs no display (converting,
    // --help, --version): looked at before the application object exists,
    // which picks the platform.
    static bool NeedsNoDisplay(int argc, char* argv[]);
    // Adds --convert and --format.
    static void Describe(QCommandLineParser& parser);
    static bool Asked(const QCommandLineParser& parser);
    // Converts the two files the parser holds; the process exit code.
    static int Run(const QCommandLineParser& parser);

    // The exit code: 0 when OUT was written, 1 when reading or writing
    // failed, 2 when the request names no format or not two files.
    static int Convert(const QString& qstrIn, const QString& qstrOut, const QString& qstrFormat, QTextStream& err);
    // "vrb, freemind, ...": the names --format takes.
    static QString WritableFormatIds();
};
