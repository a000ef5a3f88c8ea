// kxdesign IN OUT COMMAND...
// Loads the stored form IN into a design host, runs each COMMAND (one
// argument each) through the designer's operations and writes the form's
// component text to OUT. Commands:
//   insert CLASS PARENT X Y W H   a control dragged out on PARENT
//   select NAME...                the selection, in that order
//   move DX DY | resize DW DH     the selection
//   copy | cut | paste [PARENT] | delete | front | back | align | taborder
//   grid N | snap on|off
//   set PROP VALUE                through the inspector, on the selection
//   inspect                       prints "NAME = VALUE" per property
// An unknown command or name, or a refused value, prints "error: " and the
// message, exits 1 and leaves OUT unwritten.
#include <QApplication>
#include <QFile>

#include <cstdio>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "common/ui/components/component_factory.h"
#include "common/ui/designer/design_geometry.h"
#include "common/ui/designer/design_host.h"
#include "common/ui/designer/form_designer.h"
#include "common/ui/designer/property_inspector.h"
#include "common/ui/gui_hooks.h"
#include "common/ui/model/component_model.h"

namespace {

using Words = std::vector<std::string>;

class ECommandError : public kx::EKxError {
public:
    using kx::EKxError::EKxError;
};

// Any run of white space separates words, so a blank command gives an empty list. There is no
// quoting, which is why a value with spaces is taken from the command itself by AfterWords.
Words Split(const std::string& command) {
    std::istringstream in(command);
    Words words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The command's text after its first n words, as typed (spaces kept).
std::string AfterWords(const std::string& command, int n) {
    size_t at = 0;
    for (int i = 0; i < n; ++i) {
        // Each turn skips spaces and then one word. For "set Caption Hello  World" and n = 2, at
        // goes to 3 and then to 11, and the rest from 12 is "Hello  World" with both spaces. A
        // command that ends within its first n words gives an empty string.
        at = command.find_first_not_of(' ', at);
        at = at == std::string::npos ? command.size() : command.find(' ', at);
        if (at == std::string::npos) return {};
    }
    const size_t start = command.find_first_not_of(' ', at);
    return start == std::string::npos ? std::string() : command.substr(start);
}

int Number(const std::string& text) {
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stoi stops at the first character it can't use, so "12px" gives 12 with used at 2 and is
    // refused here because the length is 4. Empty text needs its own test, since used and the
    // length are then both 0. A number out of range has thrown above and arrives with used at 0.
    if (used != text.size() || text.empty()) throw ECommandError("not a number: " + text);
    return value;
}

// The state that the commands share: the form and the designer working on it. Nothing else is
// carried from one command to the next.
struct TSession {
    kx::TDesignHost Root;
    // Not owned. It is null until the free Run sets it, and the commands use it without a check,
    // so it must be set before the first of them.
    kx::TFormDesigner* Designer = nullptr;

    // Throws instead of returning null, so callers can pass the result straight on.
    QObject* Named(const std::string& name) {
        QObject* found = kx::FindDesignedComponent(&Root, name);
        if (!found) throw ECommandError("no component named " + name);
        return found;
    }

    // The counts include the command word itself: insert takes six arguments and asks for 7.
    void Need(const Words& w, size_t least, size_t most, const char* usage) {
        if (w.size() < least || w.size() > most) throw ECommandError(std::string("usage: ") + usage);
    }

    void Inspect() {
        kx::TPropertyInspector inspector;
        inspector.SetRoot(&Root);
        inspector.SetObjects(Designer->Selection());
        // The rows follow the current selection, because the inspector is built anew for each
        // command. The UTF-8 bytes belong to a temporary that lives until printf returns.
        for (int row = 0; row < inspector.RowCount(); ++row)
            std::printf("%s = %s\n", inspector.RowProperty(row).Name.c_str(), inspector.RowValue(row).toUtf8().constData());
    }

    void Set(const std::string& command, const Words& w) {
        // There is no upper limit, as the value may hold spaces. A missing value is allowed and is
        // passed on as an empty string.
        if (w.size() < 2) throw ECommandError("usage: set PROP VALUE");
        const std::string value = AfterWords(command, 2);
        kx::TPropertyInspector inspector;
        inspector.SetRoot(&Root);
        inspector.SetObjects(Designer->Selection());
        // Checked ahead of SetValue so that an unknown property and a refused value give different
        // messages.
        if (inspector.RowOf(w[1]) < 0) throw ECommandError("no property " + w[1] + " on the selection");
        if (!inspector.SetValue(w[1], value)) throw ECommandError(kx::FromQString(inspector.Message()));
    }

    void Run(const std::string& command) {
        const Words w = Split(command);
        // Has to come before w[0] is read.
        if (w.empty()) throw ECommandError("empty command");
        const std::string& verb = w[0];
        if (verb == "insert") {
            Need(w, 7, 7, "insert CLASS PARENT X Y W H");
            // The parent's name and the four numbers are resolved before the call, so a bad
            // argument throws with nothing inserted.
            Designer->InsertControl(w[1], Named(w[2]), QRect(Number(w[3]), Number(w[4]), Number(w[5]), Number(w[6])));
        } else if (verb == "select") {
            Need(w, 2, 1000, "select NAME...");
            // Cleared once, then each name is added with false, which keeps the earlier ones. The
            // order given is the order that taborder numbers by.
            Designer->ClearSelection();
            for (size_t i = 1; i < w.size(); ++i) Designer->Select(Named(w[i]), false);
        } else if (verb == "move" || verb == "resize") {
            Need(w, 3, 3, "move DX DY | resize DW DH");
            if (verb == "move")
                Designer->MoveSelection(Number(w[1]), Number(w[2]));
            else
                Designer->ResizeSelection(Number(w[1]), Number(w[2]));
        } else if (verb == "copy") {
            Designer->Copy();
        } else if (verb == "cut") {
            Designer->Cut();
        } else if (verb == "paste") {
            Need(w, 1, 2, "paste [PARENT]");
            // A null parent leaves the choice of target to the designer.
            Designer->Paste(w.size() == 2 ? Named(w[1]) : nullptr);
        } else if (verb == "delete") {
            Designer->DeleteSelection();
        } else if (verb == "front") {
            Designer->BringToFront();
        } else if (verb == "back") {
            Designer->SendToBack();
        } else if (verb == "align") {
            Designer->AlignToGrid();
        } else if (verb == "taborder") {
            Designer->SetTabOrderFromSelection();
        } else if (verb == "grid") {
            Need(w, 2, 2, "grid N");
            Designer->SetGridStep(Number(w[1]), Number(w[1]));
        } else if (verb == "snap") {
            Need(w, 2, 2, "snap on|off");
            // Without this check a mistyped word would count as off.
            if (w[1] != "on" && w[1] != "off") throw ECommandError("usage: snap on|off");
            Designer->SetSnapToGrid(w[1] == "on");
        } else if (verb == "set") {
            Set(command, w);
        } else if (verb == "inspect") {
            Inspect();
        } else {
            throw ECommandError("unknown command: " + verb);
        }
        // Done after each command, so that the next one, or the final save, works on the form
        // without them.
        QApplication::processEvents();  // deleted controls go
    }
};

std::string ReadFile(const std::string& name) {
    QFile file(QString::fromStdString(name));
    if (!file.open(QIODevice::ReadOnly)) throw ECommandError("cannot read " + name);
    return file.readAll().toStdString();
}

// A write that stores fewer bytes than asked counts as a failure, the same as a file that won't
// open.
void WriteFile(const std::string& name, const std::string& text) {
    QFile file(QString::fromStdString(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
        throw ECommandError("cannot write " + name);
}

int Run(const std::vector<std::string>& args) {
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: kxdesign IN OUT COMMAND...\n");
        // A wrong call exits with 2, while a failed command exits with 1 through main. IN and OUT
        // without a command are accepted: the form is loaded and written again.
        return 2;
    }
    TSession session;
    kx::LoadComponentText(&session.Root, ReadFile(args[0]));
    session.Root.show();
    // The designer is attached after the form is loaded. Being declared after the session, it is
    // destroyed first, while the form it works on still exists.
    kx::TFormDesigner designer(&session.Root);
    session.Designer = &designer;
    for (size_t i = 2; i < args.size(); ++i) session.Run(args[i]);
    // A command that throws leaves the loop before this line, so OUT is written only when each
    // command has succeeded.
    WriteFile(args[1], kx::SaveComponentText(&session.Root));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when QApplication is constructed, so this must come first. A platform
    // set by the caller is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kx::InstallGuiHooks();
    // Read after QApplication is built, because its constructor removes the options meant for Qt
    // from argv and lowers argc.
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        // The form lives inside Run, so its widgets are gone before app is destroyed, also when a
        // command throws.
        return Run(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
