/*
 * Sets up the shared objects list as the locks window, with three tool buttons, its own title and
 * a refresh request as soon as a connection arrives.
 */
#include "client/ui/selections/locks_window.h"

#include <QAction>
#include <QToolButton>

#include "common/language/language_manager.h"

namespace kx {

TfrmLocks4::TfrmLocks4(QWidget* parent) : TObjectsListForm(parent) {
    setObjectName("frmLocks4");
    tbDelObject = ToolButton(actDelObject);
    tbAddObject = ToolButton(acAddObject);
    tbRefresh = ToolButton(actRefreshDetails);
    // Runs after the buttons exist, because it also gives them their accessible names.
    AfterLanguageChange();
    resize(640, 420);
}

TfrmLocks4::~TfrmLocks4() {
    BeginDestroy();
    StopTimers();
    // The qualified call bypasses the list form's override, so closing neither refills the list
    // nor touches the preview.
    if (Connection) TQVC_Form::SetConnection(nullptr);
}

std::string TfrmLocks4::TitleText() const { return LangConst("AC_LOCKS", "Zámky"); }

void TfrmLocks4::GetDesktopProperties(StringList& paths, bool& isVisible) {
    paths.push_back("pPreview.Width");
    isVisible = true;
}

void TfrmLocks4::SetConnection(TConnectionRec* connection) {
    // Without this check, setting the same connection again would send another refresh request.
    if (connection == Connection) return;
    TObjectsListForm::SetConnection(connection);
    // The window shows the locks from the start; its refresh asks again.
    if (Connection) RefreshDetails();
    UpdateActions();
}

}  // namespace kx
