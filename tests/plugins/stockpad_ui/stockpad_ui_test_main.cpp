// GoogleTest main for the plug-in's windows: the web engine's switches and
// the shared GL contexts must be in place before the application starts.
#include <gtest/gtest.h>

#include <QApplication>

#include "common/ui/gui_hooks.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The engine's sandbox refuses to run as root and needs user namespaces
    // that containers often lack; the tests load only their own pages.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    kx::InstallGuiHooks();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
