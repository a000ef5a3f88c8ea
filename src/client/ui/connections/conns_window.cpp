#include "client/ui/connections/conns_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/ui/connections/widget_helpers.h"
#include "common/language/language_manager.h"
#include "common/ui/model/component_model.h"

namespace kx {

TfrmConns::TfrmConns(QWidget* parent, TConnectionsFrameOptions options) : TQVC_Form(parent) {
    setObjectName("frmConns");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    auto* pConns = Named(new QWidget, "pConns");
    auto* inner = new QVBoxLayout(pConns);
    inner->setContentsMargins(0, 0, 0, 0);
    frame_ = new TfrmConnections(pConns, std::move(options));
    inner->addWidget(frame_);
    layout->addWidget(pConns, 1);
    statusBar_ = Named(new QStatusBar, "StatusBar");
    layout->addWidget(statusBar_);
    frame_->SetStatusBar(statusBar_);
    frame_->OnTreeStyleChanged = [this](int style) { DoSetTreeStyle(style); };
    BuildMenu();
    AfterLanguageChange();
    AfterOptionsChange();
}

TfrmConns::~TfrmConns() = default;

void TfrmConns::BuildMenu() {
    miMain_ = menuBar_->addMenu(ToQString(LangConst("TfrmConns.miMain.Caption", "Spojení")));
    miMain_->setObjectName("miMain");
    for (QAction* action : {frame_->acConnect, frame_->acDisconnect, frame_->acDBOpen, frame_->acDBOpenAs,
                            frame_->acDBClose, frame_->acCloseAllConnections})
        miMain_->addAction(action);
    miMain_->addSeparator();
    for (QAction* action : {frame_->acServerAdd, frame_->acServerEdit, frame_->acServerDel, frame_->acDBAdd,
                            frame_->acDBEdit, frame_->acDBDuplicate, frame_->acDBDel, frame_->acDBChangeType})
        miMain_->addAction(action);
    miMain_->addSeparator();
    for (QAction* action : {frame_->acImportCon, frame_->acExportCon, frame_->acMonitorActivity, frame_->acLogActivity,
                            frame_->acOMSActivity, frame_->acIFMActivity, frame_->acClearConsole, frame_->acSaveConsole,
                            frame_->acOpenLogFolder, frame_->acLookUp})
        miMain_->addAction(action);
    miTreeStyle_ = miMain_->addMenu(ToQString(LangConst("TfrmConns.miTreeStyle.Caption", "Styl stromu")));
    auto* group = new QActionGroup(this);
    const std::pair<const char*, const char*> styles[] = {
        {"miTSNormal", "Normální"}, {"miTSFull", "Plný"}, {"miTSLarge", "Velké ikony"}};
    for (int style = 0; style < 3; ++style) {
        const std::string caption = std::string("TfrmConns.") + styles[style].first + ".Caption";
        QAction* item = miTreeStyle_->addAction(ToQString(LangProperty(caption, styles[style].second)));
        item->setObjectName(styles[style].first);
        item->setCheckable(true);
        item->setData(style);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, style] { frame_->SetTreeStyle(style); });
    }
    DoSetTreeStyle(frame_->TreeStyle());
}

void TfrmConns::DoSetTreeStyle(int style) {
    if (!miTreeStyle_) return;
    for (QAction* item : miTreeStyle_->actions()) item->setChecked(item->data().toInt() == style);
}

void TfrmConns::GetDesktopProperties(StringList& paths, bool& isVisible) {
    paths = {"frmConnections.pConsole.Height", "frmConnections.acMonitorActivity.Checked",
             "frmConnections.acLogActivity.Checked", "frmConnections.acOMSActivity.Checked",
             "frmConnections.TreeStyle"};
    (void)isVisible;
}

void TfrmConns::DesktopPropertyLoaded(const std::string& path) {
    if (path == "frmConnections.pConsole.Height")
        frame_->ApplyConsoleHeight(frame_->ConsolePanel()->height());
    else if (path.ends_with(".Checked"))
        frame_->UpdateConsole();
}

void TfrmConns::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    frame_->LanguageChanged();
    setWindowTitle(ToQString(LangConst("TfrmConns.Caption", "Spojení")));
    miMain_->setTitle(windowTitle());
}

void TfrmConns::AfterOptionsChange() {
    frame_->SetTreeColor(TreeColor);
    frame_->SetHotTrack(UseHotTrack);
}

void TfrmConns::CloseForGood() {
    closingForGood_ = true;
    frame_->Manager().OnBeforeDisconnect = nullptr;
    frame_->CloseAll();
}

void TfrmConns::closeEvent(QCloseEvent* event) {
    if (!closingForGood_) {
        // Closing only hides the window; the connections stay.
        hide();
        event->ignore();
        return;
    }
    TQVC_Form::closeEvent(event);
}

}  // namespace kx
