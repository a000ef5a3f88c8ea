#pragma once
// The application a benchmark of widgets runs in, made once: offscreen
// unless the environment names a platform.
#include <QApplication>

namespace kx::bench {

inline QApplication& BenchApplication(const char* name) {
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

}  // namespace kx::bench
