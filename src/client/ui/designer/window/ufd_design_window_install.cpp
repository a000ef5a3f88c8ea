// The designer window's registration with the main window, and the main
// window's way to design a new form for a class or a record.
#include "client/ui/designer/window/ufd_design_window_install.h"

#include <QPointer>
#include <QVBoxLayout>

#include "client/ui/admin/classes/class_tree3.h"
#include "client/ui/admin/classes/classes_manager.h"
#include "client/ui/designer/generation/ufd_buffer_for_class.h"
#include "client/ui/designer/upload/ufd_upload_files.h"
#include "client/ui/designer/window/ufd_design_window.h"
#include "client/ui/main/main_form.h"
#include "client/ui/objects/objects_window.h"

namespace kx {

namespace {

// The one window: a second request shows the first.
QWidget* CreateFormDesigner(TfrmMain& main, QWidget* owner) {
    if (TfrmUFDesign4* open = TfrmUFDesign4::Instance()) return open;
    auto* window = new TfrmUFDesign4(owner);
    if (window->parent() != &main) window->setParent(&main, Qt::Window);
    if (TConnectionRec* connection = main.GetActiveConnection()) window->SetConnection(connection);
    return window;
}

using TNewFormHandler = std::function<void(TConnectionRec*, const TRPL_KEY&, int)>;

void HandNewForm(QWidget* window, const TNewFormHandler& handler) {
    if (auto* manager = qobject_cast<TfrmKxcClasses*>(window)) manager->OnNewForm = handler;
    if (auto* classes = qobject_cast<TfrmClasses*>(window)) classes->OnNewForm = handler;
    if (auto* objects = qobject_cast<TfrmObjects4*>(window)) objects->OnNewForm = handler;
}

}  // namespace

void TfrmMain::DesignNewForm(TConnectionRec* connection, const TRPL_KEY& key, bool isRecordKey) {
    ShowSingleWindow("TfrmUFDesign4");
    TfrmUFDesign4* designer = TfrmUFDesign4::Instance();
    if (!designer) return;
    if (designer->GetConnection() != connection) designer->SetConnection(connection);
    // A change of connection still waiting for saves sends nothing yet.
    if (designer->GetConnection() == connection) designer->RequestNewFormInfo(key, isRecordKey);
}

namespace {

// Template files dropped on the main window go into the open database: the
// panel waits hidden at the top left and shows while files are dragged over.
void InstallUploadPanel(TfrmMain& main) {
    auto* pnlDropFiles = new QWidget(&main);
    pnlDropFiles->setObjectName("pnlDropFiles");
    pnlDropFiles->setGeometry(0, 0, 320, 160);
    pnlDropFiles->hide();
    auto* layout = new QVBoxLayout(pnlDropFiles);
    layout->setContentsMargins(0, 0, 0, 0);
    QPointer<TfrmUploadFiles> upload = new TfrmUploadFiles(&main, pnlDropFiles);
    layout->addWidget(upload);
    main.Hooks.DatabaseOpenChanged = [upload](TConnectionRec& connection, bool opened) {
        if (!upload) return;
        if (opened) upload->SetConnection(&connection);
        else if (upload->GetConnection() == &connection) upload->SetConnection(nullptr);
    };
    main.Hooks.LanguageChanged = [upload] {
        if (upload) upload->LanguageChanged();
    };
}

}  // namespace

void InstallFormDesigner(TfrmMain& main) {
    // A new form for a class is generated in the style the user picks.
    TfrmUFDesign4::CreateForClass = BufferFrameForClass;
    InstallUploadPanel(main);
    main.FormClasses.Register("TfrmUFDesign4",
                              [&main](QWidget* owner, const std::string&) { return CreateFormDesigner(main, owner); });
    const TNewFormHandler handler = [&main](TConnectionRec* connection, const TRPL_KEY& key, int flag) {
        main.DesignNewForm(connection, key, flag == 1);
    };
    for (const char* name : {"TfrmKxcClasses", "TfrmEvcClasses", "TfrmClasses", "TfrmObjects4"}) {
        const TFormClass* registered = main.FormClasses.Find(name);
        if (!registered || !registered->Create) continue;
        main.FormClasses.Register(name, [create = registered->Create, handler](QWidget* owner, const std::string& detail) {
            QWidget* window = create(owner, detail);
            HandNewForm(window, handler);
            return window;
        });
    }
}

}  // namespace kx
