/*
 * Builds the bar of window tabs and passes what happens on it to its owner. The constructor puts
 * the panel into the column and hands the tab control to the window list, and the destructor takes
 * it back from the list before deleting it. ApplyLayout restyles and moves the panel, while
 * SetShown switches the bar and its bound action together. Double clicks and drags go out through
 * callbacks that may be left unset. Owner, column and list are kept as references and must outlive
 * the object.
 */
#include "client/ui/main/windows/window_tabs.h"

#include <QAction>
#include <QDragMoveEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

#include <memory>

#include "client/ui/framework/window_list.h"
#include "client/ui/main/windows/desktop_layout_settings.h"
#include "common/ui/tabs/pw_tab_control.h"
#include "common/ui/tabs/pw_tab_styles.h"

namespace kx {

TWindowTabs::TWindowTabs(QWidget& owner, QVBoxLayout& column, TWindowList& list)
    : owner_(owner), column_(column), list_(list) {
    panel_ = new QWidget(&owner);
    panel_->setObjectName("pMDITab");
    auto* rows = new QVBoxLayout(panel_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    bevel_ = new QFrame(panel_);
    bevel_->setObjectName("bvlMDI");
    bevel_->setFrameShape(QFrame::HLine);
    bevel_->setFrameShadow(QFrame::Sunken);
    rows->addWidget(bevel_);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(row, 1);
    tabs_ = new TPwTabControl(panel_);
    tabs_->setObjectName("ptMDITabs");
    TStyle_pwKarty().ApplyStyle(tabs_);
    tabs_->SetTabOrientation(TPwTabOrientation::toTop);
    tabs_->SetShowCard(false);
    row->addWidget(tabs_, 1);
    progress_ = new QLabel(panel_);
    progress_->setObjectName("anProgressView");
    // Stays hidden until someone shows it through Progress(): LoadProgressIndicator starts the
    // animation but does not touch the visibility.
    progress_->setVisible(false);
    row->addWidget(progress_);
    panel_->setFixedHeight(26);
    column_.addWidget(panel_);
    list_.AttachTabControl(tabs_);
    tabs_->OnDblClick = [this](QObject*) {
        if (OnDoubleClick) OnDoubleClick();
    };
    tabs_->setAcceptDrops(true);
    tabs_->installEventFilter(this);
}

TWindowTabs::~TWindowTabs() {
    // The pointer is null when the owner has already destroyed its child widgets; the list is then
    // left alone.
    if (!tabs_) return;
    list_.DetachTabControl(tabs_);
    // Only the tabs are deleted here; the panel and the rest of its contents belong to the owner
    // widget.
    delete tabs_.data();
}

TPwTabControl& TWindowTabs::Tabs() const { return *tabs_; }

void TWindowTabs::ApplyLayout(int style, int position, int tabWidth, QWidget* under, QWidget* over) {
    const TMDITabGeometry g = MDITabGeometry(style, position);
    if (std::unique_ptr<TBaseComponentStyle> look = CreateTabStyle(MDITabStyleName(style))) look->ApplyStyle(tabs_);
    tabs_->SetTabOrientation(g.TabsFaceTop ? TPwTabOrientation::toTop : TPwTabOrientation::toBottom);
    bevel_->setVisible(g.Bevel);
    panel_->setFixedHeight(g.Height);
    // Above the work area under the tool bars, or between it and the status bar.
    column_.removeWidget(panel_);
    // The indices are read after the panel has been taken out, because its old place would shift
    // those behind it. With tool bar, panel, work area and status bar, the status bar drops from 3
    // to 2, and the panel goes in at 2, right before it.
    column_.insertWidget(g.OnTop ? column_.indexOf(under) + 1 : column_.indexOf(over), panel_);
    tabs_->SetTabWidth(tabWidth);
    tabs_->setVisible(Shown());
}

bool TWindowTabs::Shown() const { return panel_->isVisibleTo(&owner_); }

void TWindowTabs::SetShown(bool shown) {
    panel_->setVisible(shown);
    tabs_->setVisible(shown);
    if (showAction_) showAction_->setChecked(shown);
}

bool TWindowTabs::LoadProgressIndicator(const std::string& file) {
    // The old animation goes first, so after a failed load there is none and HasProgressIndicator
    // answers false.
    delete movie_;
    movie_ = nullptr;
    if (file.empty()) return false;
    auto* movie = new QMovie(QString::fromStdString(file), QByteArray(), progress_);
    if (!movie->isValid()) {
        delete movie;
        return false;
    }
    movie_ = movie;
    progress_->setMovie(movie_);
    movie_->start();
    return true;
}

TQVC_Form* TWindowTabs::WindowAt(QPoint position) const {
    const int tab = tabs_->TabAtPos(position.x(), position.y());
    return tab < 0 ? nullptr : list_.FormOfTab(*tabs_, tab);
}

bool TWindowTabs::eventFilter(QObject* watched, QEvent* event) {
    // The filter runs before the tab control sees the event. Returning true for the drag events
    // keeps them from its own handling; everything else passes on.
    if (watched != tabs_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::DragEnter:
            // Taken so that the moves over the tabs arrive; nothing is dropped.
            static_cast<QDragEnterEvent*>(event)->acceptProposedAction();
            return true;
        case QEvent::DragMove: {
            auto* move = static_cast<QDragMoveEvent*>(event);
            if (OnDragOver) OnDragOver(move->position().toPoint());
            // Ignoring the move tells the drag source that nothing can be dropped here, even
            // though the callback has already acted on the position.
            move->ignore();
            return true;
        }
        case QEvent::Drop: event->ignore(); return true;
        default: return QObject::eventFilter(watched, event);
    }
}

}  // namespace kx
