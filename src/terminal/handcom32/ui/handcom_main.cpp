#include "terminal/handcom32/ui/handcom_main.h"

#include <QApplication>

#include <cstdio>
#include <string>

#include "terminal/handcom32/ui/form_base.h"

namespace kx::handcom {

int HandcomMain(int argc, char** argv) {
    // The tokens come as the shell split them; the line they make has its
    // limit, and a longer one starts nothing.
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    if (line.size() > kMaxHandcomCommandLine) {
        std::fprintf(stderr, "Handcom32: the command line is longer than %zu characters\n", kMaxHandcomCommandLine);
        return 2;
    }
    THandcomCommandLine commandLine = ParseCommandLine(line);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Handcom32");
    QApplication::setQuitOnLastWindowClosed(false);
    TFormBase base(commandLine);
    QObject::connect(&base, &TFormBase::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!(commandLine.DirectStart && base.Settings().HideWindows)) base.show();
    // Bringing back the window that was in front before the start (r, m)
    // is the desktop's business on this platform.
    return app.exec();
}

}  // namespace kx::handcom
