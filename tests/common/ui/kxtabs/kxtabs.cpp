// kxtabs layout [--Property=value]... [--width=W --height=H] [--font=FILE] CAPTION...
// kxtabs render OUT.png [the same arguments]
// Lays a tab control out with the given tabs and properties and prints one
// line per tab "index left top right bottom row" (client coordinates, right
// and bottom exclusive) and a last line "card left top right bottom", or
// writes the painted control to a PNG file.
#include <QApplication>
#include <QFontDatabase>
#include <QImage>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "common/ui/gui_hooks.h"
#include "common/ui/tabs/pw_tab_control.h"
#include "common/ui/tabs/pw_tab_properties.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: kxtabs layout [--Property=value]... [--width=W --height=H] [--font=FILE] CAPTION...\n"
                 "       kxtabs render OUT.png [--Property=value]... [--width=W --height=H] [--font=FILE] CAPTION...\n");
    return 2;
}

int Run(const std::vector<std::string>& args) {
    if (args.empty()) return Usage();
    const std::string mode = args[0];
    size_t next = 1;
    std::string out;
    if (mode == "render") {
        if (args.size() < 2) return Usage();
        out = args[1];
        next = 2;
    } else if (mode != "layout") {
        return Usage();
    }
    kx::TPwTabControl control;
    int width = 300, height = 100;
    std::vector<std::pair<std::string, std::string>> properties;
    for (; next < args.size(); ++next) {
        const std::string& a = args[next];
        if (!a.starts_with("--")) {
            control.Tabs().Add(a);
            continue;
        }
        const size_t eq = a.find('=');
        if (eq == std::string::npos) throw kx::EPwTabControlError("Option without a value: " + a);
        const std::string name = a.substr(2, eq - 2), value = a.substr(eq + 1);
        if (name == "width") {
            width = std::stoi(value);
        } else if (name == "height") {
            height = std::stoi(value);
        } else if (name == "font") {
            const int id = QFontDatabase::addApplicationFont(QString::fromStdString(value));
            if (id < 0) throw kx::EPwTabControlError("Cannot load the font " + value);
            QFont f(QFontDatabase::applicationFontFamilies(id).value(0));
            f.setPixelSize(12);
            control.setFont(f);
        } else {
            properties.emplace_back(name, value);
        }
    }
    control.resize(width, height);
    // Properties after the tabs, so that TabIndex finds its tab.
    for (const auto& [name, value] : properties) kx::SetTabControlProperty(control, name, value);
    control.EnsureLayout();
    if (mode == "render") {
        const QImage image = control.grab().toImage();
        if (!image.save(QString::fromStdString(out), "PNG")) throw kx::EPwTabControlError("Cannot write " + out);
        return 0;
    }
    for (int i = 0; i < control.TabCount(); ++i) {
        if (!control.Tab(i).Visible) continue;
        const kx::TPwRect r = control.TabClientRect(i);
        std::printf("%d %d %d %d %d %d\n", i, r.Left, r.Top, r.Right, r.Bottom, control.Tab(i).Row);
    }
    const kx::TPwRect card = control.GetCardRect();
    std::printf("card %d %d %d %d\n", card.Left, card.Top, card.Right, card.Bottom);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kx::InstallGuiHooks();
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return Run(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
