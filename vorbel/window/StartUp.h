#pragma once

#include <memory>

class Vorbel;

// Asks for the OpenGL context the map view draws with; must run before the
// application object exists.
void SetDefaultSurfaceFormat();

// Shows the splash screen while the main window is built and the version
// request is sent, then shows the window. The application object must exist.
std::unique_ptr<Vorbel> StartMainWindow();
