// The class picker's actions: tool bar, the lists' popup menu, shortcuts,
// the refresh timers and which action is enabled when.
#include <QAction>
#include <QBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include "client/ui/pickers/class_popup.h"
#include "client/ui/pickers/picker_layout.h"
#include "client/core/options/places.h"
#include "common/language/language_manager.h"
#include "common/ui/named_action.h"

namespace kx {
namespace {

// The shortcut works while the focus is in the owner or one of its children, so F5 or Backspace
// reaches the window from either list.
QAction* NewAction(QWidget* owner, const char* name, const QString& text, QKeySequence key = {}) {
    return AddNamedAction(owner, name, text, key, Qt::WidgetWithChildrenShortcut);
}

}  // namespace

// Needs the lists, the search edit, the places bar, the OK button and the window's layout to exist
// already, since it connects to them and takes the button's text for miSelect.
void TfrmClassPopup::CreateActions() {
    acSearch = NewAction(this, "acSearch", "Hledat");
    acUpOneLevel = NewAction(this, "acUpOneLevel", "O úroveň výš", Qt::Key_Backspace);
    acRootLevel = NewAction(this, "acRootLevel", "Kořenová úroveň");
    acAddToFav = NewAction(this, "acAddToFav", "Přidat k oblíbeným");
    acDelFav = NewAction(this, "acDelFav", "Odebrat z oblíbených", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    acRefresh = NewAction(this, "acRefresh", "Obnovit", Qt::Key_F5);
    miSelect = NewAction(this, "miSelect", sbOK->text());
    connect(acSearch, &QAction::triggered, this, [this] { Search(); });
    connect(acUpOneLevel, &QAction::triggered, this, [this] { UpOneLevel(); });
    connect(acRootLevel, &QAction::triggered, this, [this] { RootLevel(); });
    connect(acAddToFav, &QAction::triggered, this, [this] { AddToFavourites(); });
    connect(acDelFav, &QAction::triggered, this, [this] { RemoveFromFavourites(); });
    connect(acRefresh, &QAction::triggered, this, [this] { Refresh(); });
    connect(miSelect, &QAction::triggered, this, [this] { AcceptOk(); });

    tbTools = new QToolBar(this);
    tbTools->setObjectName("tbTools");
    tbTools->addActions({acSearch, acUpOneLevel, acAddToFav, acRefresh});
    anProgress = NewPickerProgress(this);
    auto* top = new QHBoxLayout;
    top->addWidget(tbTools, 1);
    top->addWidget(anProgress);
    // The cast is unchecked, so the window's main layout must be a QBoxLayout. Index 1 puts the
    // tool bar row after the layout's first item.
    static_cast<QBoxLayout*>(layout())->insertLayout(1, top);

    pumList = new QMenu(this);
    pumList->setObjectName("pumList");
    pumList->addAction(miSelect);
    pumList->setDefaultAction(miSelect);
    pumList->addActions({acUpOneLevel, acRootLevel, acAddToFav, acDelFav, acRefresh});
    for (TVirtualStringTree* list : {vstTree, vstSecond}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](QPoint at) {
            // Brings the actions up to date just before the menu shows, as not every change of
            // focus has to have passed through UpdateActions.
            UpdateActions();
            // For a scroll area Qt reports the position in viewport coordinates, so the viewport
            // does the mapping; mapping from the list itself would be off by its header and frame.
            pumList->popup(list->viewport()->mapToGlobal(at));
        });
        connect(list, &QAbstractItemView::doubleClicked, this, [this] {
            // A double click with no focused record must not start the OK sequence.
            if (FocusedClass()) AcceptOk();
        });
    }

    acPLargeIcons = NewAction(this, "acPLargeIcons", "Velké ikony");
    acPSmallIcons = NewAction(this, "acPSmallIcons", "Malé ikony");
    connect(acPLargeIcons, &QAction::triggered, this, [this] { obPlaces->SetSmallIcons(false); });
    connect(acPSmallIcons, &QAction::triggered, this, [this] { obPlaces->SetSmallIcons(true); });
    pumPlaces = new QMenu(this);
    pumPlaces->setObjectName("pumPlaces");
    pumPlaces->addActions({acPLargeIcons, acPSmallIcons});
    obPlaces->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(obPlaces, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        UpdateActions();
        pumPlaces->popup(obPlaces->viewport()->mapToGlobal(at));
    });

    // Both timers are only set up here and stay idle until started. They are not single-shot, so
    // once started they tick every 50 and 200 ms until stopped.
    TimerRefreshing = new QTimer(this);
    TimerRefreshing->setInterval(50);
    connect(TimerRefreshing, &QTimer::timeout, this, [this] { RefreshTick(); });
    TimerRefreshingRoot = new QTimer(this);
    TimerRefreshingRoot->setInterval(200);
    connect(TimerRefreshingRoot, &QTimer::timeout, this, [this] { RefreshRootTick(); });
    connect(edSearch, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
    SetPickerHotTrack({vstTree, vstSecond});
    // Comes last because UpdateActions touches nearly all the actions created above and would use
    // unset pointers if called earlier.
    UpdateActions();
}

void TfrmClassPopup::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    auto caption = [](QAction* action, const char* key) {
        action->setText(QString::fromStdString(LangProperty(key, action->text().toStdString())));
        // Once a tool tip has been set, it no longer follows the action's text, so each language
        // change has to set both.
        action->setToolTip(action->text());
    };
    caption(acAddToFav, "TfrmObjectPopup.acAddToFav.Caption");
    caption(acDelFav, "TfrmObjectPopup.acDelFav.Caption");
    caption(acPLargeIcons, "TfrmObjectPopup.acPLargeIcons.Caption");
    caption(acPSmallIcons, "TfrmObjectPopup.acPSmallIcons.Caption");
    sbOK->setText(QString::fromStdString(LangProperty("TfrmObjectPopup.sbOK.Caption", sbOK->text().toStdString())));
    // Has to follow the button's new text, so that the menu item and the button read the same.
    miSelect->setText(sbOK->text());
    sbCancel->setText(
        QString::fromStdString(LangProperty("TfrmObjectPopup.sbCancel.Caption", sbCancel->text().toStdString())));
    edSearch->setPlaceholderText(QString::fromStdString(LangProperty("TfrmObjectPopup.lbSearch.Caption")));
    // Only the hint changes; the action's text stays as created.
    acSearch->setToolTip(
        QString::fromStdString(LangProperty("TfrmObjectPopup.acSearch.Hint", acSearch->toolTip().toStdString())));
}

void TfrmClassPopup::AfterOptionsChange() { SetPickerHotTrack({vstTree, vstSecond}); }

void TfrmClassPopup::UpdateActions() {
    const bool tree = place_ == pkClasses;
    const PVirtualNode root = vstTree->GetFirst();
    // True when the tree starts at a class instead of the database root, whose key is empty. Only
    // then is there something above the top node.
    const bool rootIsClass = root && NodeClass(root) && !IsEmptyKey(NodeClass(root)->Key);
    const PVirtualNode focused = (tree ? vstTree : vstSecond)->FocusedNode();
    // Top nodes hang under the tree's hidden root, so a focused top node doesn't count as below
    // the root.
    const bool belowRoot = tree && focused && focused->Parent && focused->Parent != vstTree->RootNode();
    const int focusedPlace = !tree && focused ? PlaceOf(focused) : -1;
    acSearch->setEnabled(!searching_ && !edSearch->text().isEmpty());
    // With the database root on top, only a node beneath it can go up. With class {2,9} on top,
    // the action is enabled even when that class is focused, because its parent can become the new
    // top. In the second list a focused row is enough, unless the focus is in the search edit,
    // where Backspace deletes text.
    acUpOneLevel->setEnabled(tree ? Connection && root && (belowRoot || rootIsClass)
                                  : focused && !edSearch->hasFocus());
    acRootLevel->setEnabled(Connection && rootIsClass);
    // A class of the tree can be added, as can a row of the second list that isn't a favourite
    // already. For such rows focusedPlace holds their place kind; it is -1 in the tree or without
    // focus, which also keeps acDelFav disabled.
    acAddToFav->setEnabled(Connection && focused && (tree || focusedPlace != pkFavorites));
    acDelFav->setEnabled(Connection && !tree && focusedPlace == pkFavorites);
    acRefresh->setEnabled(tree && Connection && !refreshing_);
    miSelect->setEnabled(focused != nullptr);
    // Exactly one of the two is enabled: the one that would change the current icon size.
    acPLargeIcons->setEnabled(obPlaces->SmallIcons());
    acPSmallIcons->setEnabled(!obPlaces->SmallIcons());
}

}  // namespace kx
