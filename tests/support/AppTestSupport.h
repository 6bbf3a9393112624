#pragma once

#include <QApplication>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace Quenmar::Savric::Support {

// The one application object of a Qt test program, made on first use and kept
// until the process ends (Qt allows one per process, and tearing it down
// among other static objects at exit is fragile). Without a display it falls
// back to the offscreen platform, so font, pixmap and clipboard tests still
// run; OpenGL tests need the X server (xvfb-run).
inline QApplication& TestApplication()
{
    static QApplication* pApplication = [] {
        // Settings go to a folder of the test's own, never the user's.
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // The map view's context: must be the default before the application exists.
        QSurfaceFormat format;
        format.setStencilBufferSize(8);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setVersion(2, 1);
        QSurfaceFormat::setDefaultFormat(format);
        static int argc = 1;
        static char name[] = "vorbel-test";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *pApplication;
}

// Base of test suites that need the application object.
class AppTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApplication(); }
};

} // namespace Quenmar::Savric::Support
