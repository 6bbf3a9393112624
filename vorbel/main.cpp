#include "window/StartUp.h"
#include "window/Vorbel.h"

#include <QApplication>

// The compiled-in images are linked into the program as a resource object
// library, which registers them before main runs.
int main(int argc, char* argv[])
{
    SetDefaultSurfaceFormat();
    QApplication app(argc, argv);
    const std::unique_ptr<Vorbel> pWindow = StartMainWindow();
    return app.exec();
}
