#pragma once

#include <QStringList>
#include <memory>
#include <vector>

class Vorbel;

// Asks for the OpenGL context the map view draws with; must run before the
// application object exists.
void SetDefaultSurfaceFormat();

// Shows the splash screen while the first main window is built and the
// version request is sent, then the windows, each before its map is read (so
// a long read shows its progress): one for each map file that opens, or one
// with a new map when none does. Files that cannot be opened are named in one
// message over the first window (and on the standard error), so the others
// still open. Without files, the newest recent map opens when the user asked
// for that. The application object must exist.
std::vector<std::unique_ptr<Vorbel>> StartMainWindows(QStringList files);
