/*
 * Offers the programs that can open a kind of file, starts the chosen one, and copies menu trees.
 * The command line travels in the action's data: FillOpenWithMenu stores it, OpenWithCommand and
 * StartOpenWith read it back, and CopyMenuItemProps carries it over, so a copied item starts the
 * same program.
 */
#include "client/ui/documents/open_with_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>

#include "client/ui/documents/doc_cache_files.h"
#include "client/ui/documents/xdg_applications.h"

namespace kx {
namespace {

// The program a command line starts (its first word, quotes removed).
QString ProgramOf(const std::string& command) {
    // A quoted first word may hold spaces: "/opt/My App/run" -x gives /opt/My App/run, while gedit
    // -w gives gedit.
    const QString text = QString::fromStdString(command).trimmed();
    if (text.startsWith('"')) return text.mid(1, text.indexOf('"', 1) - 1);
    return text.section(' ', 0, 0);
}

// Absolute paths are compared with symbolic links resolved, so a link to this program is
// recognized too. A bare name, which would be looked up on the path, is compared with our file
// name alone.
bool IsThisProgram(const std::string& command) {
    const QString ours = QCoreApplication::applicationFilePath();
    if (ours.isEmpty()) return false;
    const QString program = ProgramOf(command);
    const QFileInfo info(program);
    if (info.isAbsolute()) return info.canonicalFilePath() == QFileInfo(ours).canonicalFilePath() || program == ours;
    return program == QFileInfo(ours).fileName();
}

}  // namespace

void FillOpenWithMenu(std::string_view ext, QMenu& items) {
    std::string name(ext);
    if (!name.empty() && name.front() != '.') name.insert(0, ".");
    // The refusal check wants a file name, so one is made up: pdf becomes .pdf and is tested as
    // file.pdf.
    if (name.empty() || IsRefusedDocumentFile("file" + name)) return;
    const std::string type = MimeTypeOfExtension(ext);
    if (type.empty()) return;
    for (const TXdgApplication& app : ApplicationsForMimeType(type)) {
        if (IsThisProgram(app.Command)) continue;
        // The action belongs to the menu's parent when there is one, otherwise to the menu itself.
        auto* action = new QAction(QString::fromStdString(app.Name), items.parent() ? items.parent() : &items);
        const QString command = QString::fromStdString(app.Command);
        action->setToolTip(command);
        action->setStatusTip(command);
        action->setData(command);
        if (app.IsDefault) {
            action->setObjectName("open");
            items.setDefaultAction(action);
        }
        items.addAction(action);
    }
}

std::string OpenWithCommand(const QAction& action) { return action.data().toString().toStdString(); }

// The file is refused before anything is split or started. No shell is involved, so a name with
// spaces needs no quotes: the command gimp -n with "a b.png" runs gimp with the two arguments -n
// and "a b.png".
bool StartOpenWith(const QAction& action, const std::string& fileName) {
    if (IsRefusedDocumentFile(fileName)) return false;
    QStringList args = QProcess::splitCommand(action.data().toString());
    if (args.isEmpty()) return false;
    const QString program = args.takeFirst();
    args << QString::fromStdString(fileName);
    return QProcess::startDetached(program, args);
}

// The copy is a snapshot: later changes to source do not reach dest. Signals are chained to
// signals, so source's handlers run with dest's checked value while source itself is not triggered
// and keeps its own check state. The object name is not copied.
void CopyMenuItemProps(const QAction& source, QAction& dest) {
    dest.setText(source.text());
    dest.setIconText(source.iconText());
    dest.setIcon(source.icon());
    dest.setIconVisibleInMenu(source.isIconVisibleInMenu());
    dest.setToolTip(source.toolTip());
    dest.setStatusTip(source.statusTip());
    dest.setWhatsThis(source.whatsThis());
    dest.setSeparator(source.isSeparator());
    dest.setCheckable(source.isCheckable());
    dest.setChecked(source.isChecked());
    dest.setEnabled(source.isEnabled());
    dest.setVisible(source.isVisible());
    dest.setShortcuts(source.shortcuts());
    dest.setShortcutContext(source.shortcutContext());
    dest.setAutoRepeat(source.autoRepeat());
    dest.setFont(source.font());
    dest.setData(source.data());
    dest.setMenuRole(source.menuRole());
    dest.setPriority(source.priority());
    // The same handlers run, whichever copy is chosen.
    QObject::connect(&dest, &QAction::triggered, &source, &QAction::triggered);
    QObject::connect(&dest, &QAction::hovered, &source, &QAction::hovered);
}

namespace {

// Calls itself for each submenu. A new submenu belongs to the menu it is put in, while plain
// actions at every depth belong to owner and live as long as it does.
void CopyActions(QObject* owner, const QMenu& source, QMenu& dest) {
    for (QAction* child : source.actions()) {
        if (QMenu* sub = child->menu()) {
            auto* copy = new QMenu(&dest);
            // A submenu's caption, icon and enabled state sit on its menu action, so that is what
            // gets the properties.
            CopyMenuItemProps(*child, *copy->menuAction());
            CopyActions(owner, *sub, *copy);
            dest.addMenu(copy);
            continue;
        }
        auto* copy = new QAction(owner);
        CopyMenuItemProps(*child, *copy);
        dest.addAction(copy);
    }
}

}  // namespace

// Clearing comes first, so repeated calls replace the earlier items instead of adding to them.
// With skipRoot, dest keeps its own title and icon.
void CopyMenuItems(QObject* owner, const QMenu& source, QMenu& dest, bool skipRoot) {
    dest.clear();
    if (!skipRoot) {
        CopyMenuItemProps(*source.menuAction(), *dest.menuAction());
        dest.setTitle(source.title());
        dest.setIcon(source.icon());
    }
    CopyActions(owner, source, dest);
}

}  // namespace kx
