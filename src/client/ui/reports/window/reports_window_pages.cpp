// The reports window's pages beside the report itself: the browser's own
// commands on the shown page, Enter in the page, the context menu and icons
// of the documents list, and the Favorites menu.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

#include "client/core/options/kartex_conf.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/browser/page_dialogs.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/documents/open_with_menu.h"
#include "client/ui/enter_as_ctrl_m.h"
#include "client/ui/reports/window/reports_support.h"
#include "client/ui/reports/window/reports_window.h"
#include "common/language/language_manager.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

// Connects the shown page's commands, the documents list and the Favorites menu to the window. A
// node of the list carries in Data its index in documentPaths_, and both the context menu and the
// icon callback check that index before they use it. A file picked in either menu ends in
// OpenReportsDocument, unless it is copied, deleted or handed to another program. Favorites are
// read one folder level at a time, when a submenu is about to show.
QIcon ShellIcon(const QFileInfo& entry) {
    // Made on the first call and then shared, so it is not built before the application object
    // exists.
    static QFileIconProvider provider;
    return provider.icon(entry);
}

// The object name stays the same whatever language the text is in, so an item can be found by it.
QAction* DocumentMenuItem(QMenu& menu, const char* name, const std::string& text) {
    QAction* item = menu.addAction(ToQString(text));
    item->setObjectName(name);
    return item;
}

}  // namespace

void TfrmReportsUI::WirePageCommands() {
    connect(acSaveAs, &QAction::triggered, this, [this] {
        SaveWebPageAs(WebBrowser, this, KartexConf().DefaultOpenDir, [this](const std::string& error) {
            if (!error.empty()) ShowMessageBox(true, error, {});
        });
    });
    connect(acProperties, &QAction::triggered, this, [this] { ShowWebPageProperties(WebBrowser, this); });
    connect(acOptions, &QAction::triggered, this, [this] { ShowBrowserOptions(this); });
    // Enter in the shown document reaches it as Ctrl+M, not the window.
    KeyPreview = true;
    OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers) {
        auto* widget = qobject_cast<QWidget*>(sender);
        // Counts both the main and the keypad Enter, but only from a widget inside the browser;
        // the browser widget itself and the rest of the window keep theirs.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && widget && widget != WebBrowser &&
            WebBrowser->isAncestorOf(widget)) {
            SendEnterAsCtrlM(widget);
            key = 0;
        }
    };
    vtDocuments->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vtDocuments, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // A click below the last row gives an invalid index, whose internal pointer is null, so no
        // menu opens there.
        auto* node = static_cast<PVirtualNode>(vtDocuments->indexAt(at).internalPointer());
        if (!node || size_t(node->Data) >= documentPaths_.size()) return;
        vtDocuments->SetFocusedNode(node);
        // A scroll area reports the position in its viewport's coordinates, so the viewport, not
        // the tree, must map it to the screen.
        ShowDocumentMenu(documentPaths_[size_t(node->Data)], vtDocuments->viewport()->mapToGlobal(at));
    });
    vtDocuments->OnGetCellData = [this](PVirtualNode node, int, int role) -> QVariant {
        if (role != Qt::DecorationRole || size_t(node->Data) >= documentPaths_.size()) return {};
        return ShellIcon(QFileInfo(ToQString(documentPaths_[size_t(node->Data)])));
    };
}

// The file's menu: open here, open with a program, copy, delete; the list is
// read again afterwards, as the file may be gone.
void TfrmReportsUI::ShowDocumentMenu(const std::string& path, QPoint at) {
    // The menu lives on the stack: exec returns only after it is closed, and a chosen action runs
    // before that, so the program pointers captured below are still valid then.
    QMenu menu(this);
    menu.setObjectName("pumDocument");
    connect(DocumentMenuItem(menu, "miDocOpen", LangConst("STR_SHELL_OPEN", "Otevřít")), &QAction::triggered, this,
            [this, path] { OpenReportsDocument(path); });
    QMenu* programs = menu.addMenu(acOpenWith->text());
    programs->setObjectName("miDocOpenWith");
    programs->menuAction()->setObjectName("miDocOpenWith");
    // The suffix comes without its dot and is the last one only: "a.tar.gz" gives "gz".
    FillOpenWithMenu(QFileInfo(ToQString(path)).suffix().toStdString(), *programs);
    programs->menuAction()->setEnabled(!programs->isEmpty());
    for (QAction* program : programs->actions())
        connect(program, &QAction::triggered, this, [this, program, path] {
            if (!StartOpenWith(*program, path))
                ShowMessageBox(true, LangFormat("MC_SHELLEXECERROR", {OpenWithCommand(*program) + " " + path}), {});
        });
    menu.addSeparator();
    connect(DocumentMenuItem(menu, "miDocCopy", LangConst("RUI_DOC_COPY", "Kopírovat")), &QAction::triggered, this,
            [path] {
                // The clipboard takes ownership of the data. It holds a file URL, so pasting in a
                // file manager gives the file and not the text of its path.
                auto* data = new QMimeData;
                data->setUrls({QUrl::fromLocalFile(ToQString(path))});
                QApplication::clipboard()->setMimeData(data);
            });
    connect(DocumentMenuItem(menu, "miDocDelete", LangConst("RUI_DOC_DELETE", "Odstranit")), &QAction::triggered,
            this, [this, path] { DeleteDocument(path); });
    menu.exec(at);
    // path can refer to an entry of documentPaths_, so do not read it after this call; the actions
    // above hold their own copies.
    LoadDocuments();
}

// AskQuestion, when set, replaces the message box. Refusing leaves the file and shows nothing;
// agreeing removes it directly, not through the recycle bin.
void TfrmReportsUI::DeleteDocument(const std::string& path) {
    const std::string question = LangFormat("RUI_DOC_DELETEASK", {path}, "Odstranit soubor \"%s\"?");
    const bool agreed = AskQuestion ? AskQuestion(question)
                                    : QMessageBox::question(this, windowTitle(), ToQString(question)) ==
                                          QMessageBox::Yes;
    if (agreed && !QFile::remove(ToQString(path)))
        ShowMessageBox(true, LangConst("MT_COMMONERROR", "Chyba"), path);
}

// Sub-folders open as submenus filled when opened; only internet shortcuts
// are listed, each with the icon the system gives its file.
void TfrmReportsUI::FillFavorites(QMenu* menu, const std::string& folder) {
    // Runs at each opening, so without clearing the entries would double.
    menu->clear();
    const QFileInfoList entries = QDir(ToQString(folder)).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        if (QCoreApplication::closingDown()) return;
        if (!entry.isDir() && entry.suffix().toUpper() != "URL") continue;
        const QIcon icon = ShellIcon(entry);
        // An entry without an icon is left out, folders included.
        if (icon.isNull()) continue;
        const std::string path = entry.filePath().toStdString();
        if (entry.isDir()) {
            QMenu* sub = menu->addMenu(icon, entry.fileName());
            sub->menuAction()->setToolTip(entry.filePath());
            // The recursion waits for the submenu to open, so a deep tree costs one folder read at
            // a time.
            connect(sub, &QMenu::aboutToShow, this, [this, sub, path] { FillFavorites(sub, path); });
        } else {
            // Only the last suffix is cut: "news.site.url" is listed as "news.site".
            QAction* item = menu->addAction(icon, entry.completeBaseName());
            item->setToolTip(entry.filePath());
            connect(item, &QAction::triggered, this, [this, path] { OpenReportsDocument(path); });
        }
    }
}

std::string TfrmReportsUI::FavoritesRoot() const { return FavoritesPath.empty() ? FavoritesFolder() : FavoritesPath; }

void TfrmReportsUI::SetFavoritesMenuItem() {
    const QString folder = ToQString(FavoritesRoot());
    miFavorites->menuAction()->setToolTip(folder);
    miFavorites->setIcon(ShellIcon(QFileInfo(folder)));
}

}  // namespace kx
