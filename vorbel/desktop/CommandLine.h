#pragma once

class QCommandLineParser;

// Names the program to Qt: settings, the window system's desktop entry
// ("vorbel.desktop") and the answer to --version all come from here.
void SetApplicationIdentity();

// The options the program understands (--help, --version) and the map files
// it opens, each in a window of its own.
void DescribeCommandLine(QCommandLineParser& parser);
