// The object picker's places: the allowed places, the places menu, the
// place that opens, and the page each place shows and loads.
#include "client/ui/pickers/object_popup.h"
#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include "client/core/caches/user_record_lists.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/options/places.h"
#include "client/core/session/open_databases.h"
#include "client/ui/pickers/picker_layout.h"
#include "client/ui/pickers/picker_placement.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "client/ui/framework/requester_link.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

// --- places ---

std::vector<const TTemplateItem*> TfrmObjectPopup2::Views() const {
    // The pointers lead into the session's TemplateItems, so they hold only while that list is
    // unchanged; callers fetch them anew instead of keeping them. The order counts as well,
    // because the tag of a view is its index here plus 1. Without a session the result is empty.
    std::vector<const TTemplateItem*> views;
    if (Session())
        for (const TTemplateItem& item : Session()->TemplateItems)
            if (item.Header.Kind == tkQuery) views.push_back(&item);
    return views;
}

std::vector<QListWidgetItem*> TfrmObjectPopup2::VisiblePlaces() const {
    std::vector<QListWidgetItem*> shown;
    for (QListWidgetItem* item : internalPlaces->Items())
        if (!item->isHidden()) shown.push_back(item);
    return shown;
}

// Gives -1 when no place is selected, for instance after SetFilterPlaces has hidden the selected
// one.
int TfrmObjectPopup2::SelectedPlaceKind() const {
    return selectedItem_ ? TOutlookBar::ItemKind(selectedItem_) : -1;
}

// Splits the text at commas, trims the parts and drops empty ones, so "a, ,b" gives two names.
// Places that are not listed are then hidden. A text without names returns early and leaves the
// visibility of the items as it is.
void TfrmObjectPopup2::SetFilterPlaces(const std::string& text) {
    FilterPlaces.clear();
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string part = TrimWhiteSpace(text.substr(start, comma == std::string::npos ? std::string::npos
                                                                                          : comma - start));
        if (!part.empty()) FilterPlaces.push_back(part);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (FilterPlaces.empty()) return;
    auto listed = [this](const std::string& name) {
        return std::find(FilterPlaces.begin(), FilterPlaces.end(), name) != FilterPlaces.end();
    };
    // The entry "##" lets through the places that are not views; a view must still be named. With
    // "##,Orders" the fixed places stay, and of the views only Orders.
    const bool allFixed = listed("##");
    const std::vector<const TTemplateItem*> views = Views();
    for (QListWidgetItem* item : internalPlaces->Items()) {
        const int tag = TOutlookBar::ItemTag(item);
        bool stays;
        if (tag > 0) {
            stays = tag <= static_cast<int>(views.size()) && listed(views[tag - 1]->Header.Name);
        } else {
            const std::string name = PlaceName(TOutlookBar::ItemKind(item));
            // A place without a name could not be listed, so it stays.
            stays = allFixed || name.empty() || listed(name);
        }
        internalPlaces->SetItemVisible(item, stays);
    }
    // A hidden place must not stay selected. No other is chosen here; PreparePlaces does that.
    if (selectedItem_ && selectedItem_->isHidden()) selectedItem_ = nullptr;
}

// Joins the names so that SetFilterPlaces can read them back, which PreparePlaces uses to apply
// the filter to newly filled places.
std::string TfrmObjectPopup2::GetFilterPlaces() const {
    std::string text;
    for (const std::string& place : FilterPlaces) text += (text.empty() ? "" : ",") + place;
    return text;
}

// Must run again whenever the places are filled or their visibility changes, because the actions
// hold pointers to the items and only visible places get one.
void TfrmObjectPopup2::BuildPlacesMenu() {
    pumPlace->clear();
    std::map<int, QMenu*> groups;
    const std::vector<QListWidgetItem*> shown = VisiblePlaces();
    std::map<int, int> perGroup;
    for (QListWidgetItem* item : shown) ++perGroup[TOutlookBar::ItemGroup(item)];
    bool separated = false;
    auto* radio = new QActionGroup(pumPlace);
    for (QListWidgetItem* item : shown) {
        const int group = TOutlookBar::ItemGroup(item);
        QMenu* menu = pumPlace;
        if (group > 0) {
            if (!separated) {
                pumPlace->addSeparator();
                separated = true;
            }
            // A group gets a submenu only from two visible places up. With one place in group 1
            // and three in group 2, the first stands directly in the menu and the others share a
            // submenu. Group 0 goes above the separator.
            if (perGroup[group] >= 2) {
                QMenu*& sub = groups[group];
                if (!sub) sub = pumPlace->addMenu(QString::fromStdString(internalPlaces->GroupCaption(group)));
                menu = sub;
            }
        }
        QAction* action = menu->addAction(item->icon(), item->text());
        action->setCheckable(true);
        action->setChecked(item == selectedItem_);
        radio->addAction(action);
        connect(action, &QAction::triggered, this, [this, item] { SelectPlace(item); });
    }
}

// Takes the first visible place of the kind that is not a view. If there is none, the selection
// stays.
void TfrmObjectPopup2::SelectPlaceKind(int kind) {
    for (QListWidgetItem* item : VisiblePlaces())
        if (TOutlookBar::ItemKind(item) == kind && TOutlookBar::ItemTag(item) == 0) return SelectPlace(item);
}

int TfrmObjectPopup2::Page() const { return pgPlaces->currentIndex(); }

void TfrmObjectPopup2::ShowPage(int page) {
    pgPlaces->setCurrentIndex(page);
    ShowEmptyTexts();
    UpdateOk();
    UpdateActions();
}

// Makes a place current: the buttons, the menu, the page and the search box follow it. With load
// false nothing is requested, and the caller loads what it needs.
void TfrmObjectPopup2::SelectPlace(QListWidgetItem* item, bool load) {
    TimerSearch->stop();
    selectedItem_ = item;
    if (item) {
        internalPlaces->setCurrentItem(item);
        btnPlaces->setText(item->text());
        btnPlaces->setIcon(item->icon());
        btnPlaces->setToolTip(item->toolTip());
        btnPlacesDD->setText(item->text());
    }
    // Actions and places are matched by their text. setChecked does not emit triggered, so this
    // does not call SelectPlace again.
    for (QAction* action : pumPlace->findChildren<QAction*>())
        if (action->isCheckable()) action->setChecked(item && action->text() == item->text());
    const int kind = SelectedPlaceKind();
    // The second list is the page for whatever is neither pkData nor a view. For pkData the
    // condition decides between the plain and the filtered tree.
    int page = oppSecond;
    if (kind == pkData)
        page = DataCondition.empty() ? oppTree : oppSelTree;
    else if (TOutlookBar::ItemTag(item) > 0)
        page = oppViews;
    ShowPage(page);
    // The search place brings back the last text and the others empty the box. A caller that wants
    // another text there must set it after this call, as RunSearch does.
    if (kind == pkSearch) {
        edSearch->setText(QString::fromStdString(LastSearchText));
        edSearch->setCursorPosition(edSearch->text().size());
    } else {
        edSearch->clear();
    }
    if (load) LoadPage(false);
}

// Sets the picker up for a connection: places, size, search options and the place to open. It
// needs a connection and throws without one. A null key keeps the former EditKey. The page is not
// loaded yet.
void TfrmObjectPopup2::PreparePlaces(const TRPL_KEY* key) {
    if (!Connection()) throw EAssertionFailed("Assertion failure");
    internalPlaces->Clear();
    secondNodes.Clear();
    FillPlaces(this, internalPlaces, Connection(), this);
    // The filter hides items, so it is applied again after FillPlaces has made new ones.
    if (!FilterPlaces.empty()) SetFilterPlaces(GetFilterPlaces());
    const TIniDocument ini = TIniDocument::Load(SettingsFile());
    if (DropDownKind() == ddkDialog) {
        const int w = width(), h = height();
        const int l = ini.ReadInteger(kSettingsSection, "Left", x());
        const int t = ini.ReadInteger(kSettingsSection, "Top", y());
        // The width is the distance of the saved edges: Left 100 and Right 900 give 800. Without a
        // saved Right the present width comes out, since l is added and taken away again. The
        // position itself is not changed here.
        resize(std::max(ini.ReadInteger(kSettingsSection, "Right", l + w) - l, minimumWidth()),
               std::max(ini.ReadInteger(kSettingsSection, "Bottom", t + h) - t, minimumHeight()));
    } else {
        resize(ini.ReadInteger(kSettingsSection, "DropDownWidth", minimumWidth()),
               ini.ReadInteger(kSettingsSection, "DropDownHeight", minimumHeight()));
    }
    btnShowPreview->setChecked(ini.ReadBool(kSettingsSection, "ShowPreview", btnShowPreview->isChecked()));
    if (Connection()) {
        LastSearchText = ini.ReadString(LastSearchSection(), "text", LastSearchText);
        edSearch->setText(QString::fromStdString(LastSearchText));
        Search.LoadOptions("LastObjSearch");
        // The reverse of SetSearchSettings: 0 and 1 have their own items, another value checks the
        // third.
        const TSearchSettings& s = Search.Settings;
        (s.Match == 0 ? mi_Match_0 : s.Match == 1 ? mi_Match_1 : mi_Match_2)->setChecked(true);
        mi_Note->setChecked(s.Note);
        mi_Properties->setChecked(s.Properties);
        mi_Relations->setChecked(s.Relations);
        mi_CaseSensitive->setChecked(Search.CaseSensitive);
    }
    QListWidgetItem* chosen = nullptr;
    const int defaultKind = PlaceKindFromName(DefaultPlace);
    // A DefaultPlace that is not the name of a fixed place is looked up among the visible views.
    if (defaultKind < 0 && !DefaultPlace.empty()) {
        const std::vector<const TTemplateItem*> views = Views();
        for (QListWidgetItem* item : VisiblePlaces()) {
            const int tag = TOutlookBar::ItemTag(item);
            if (tag > 0 && tag <= static_cast<int>(views.size()) && views[tag - 1]->Header.Name == DefaultPlace) {
                chosen = item;
                break;
            }
        }
    }
    if (!chosen) {
        // The kind from DefaultPlace wins over the saved one. If several groups have a place of
        // that kind, the highest group number is taken. Hidden items take part, and a hidden
        // winner leads to the fallback below.
        const int kind = defaultKind >= 0 ? defaultKind : ini.ReadInteger(kSettingsSection, "SelectedPlace", 0);
        int lastGroup = -1;
        for (QListWidgetItem* item : internalPlaces->Items())
            if (TOutlookBar::ItemKind(item) == kind && TOutlookBar::ItemTag(item) == 0 &&
                TOutlookBar::ItemGroup(item) > lastGroup) {
                chosen = item;
                lastGroup = TOutlookBar::ItemGroup(item);
            }
        if (!chosen || chosen->isHidden()) {
            chosen = nullptr;
            int group = -1;
            for (QListWidgetItem* item : VisiblePlaces())
                if (TOutlookBar::ItemGroup(item) > group) {
                    group = TOutlookBar::ItemGroup(item);
                    chosen = item;
                }
            // The first visible item of that last group.
            for (QListWidgetItem* item : VisiblePlaces())
                if (TOutlookBar::ItemGroup(item) == group) {
                    chosen = item;
                    break;
                }
        }
    }
    if (key) EditKey = *key;
    // Lets each page look for EditKey once more when it is first loaded.
    for (bool& done : FirstFocusDone) done = false;
    // The menu comes after the visibility is settled and before SelectPlace, which checks the
    // action of the chosen place.
    BuildPlacesMenu();
    SelectPlace(chosen, false);
}

// Keeps the last text apart for server, alias and solId_. Server "srv", alias "main" and 3 give
// "Special.LastSearch.srv_main_3".
std::string TfrmObjectPopup2::LastSearchSection() const {
    const TConnectionRec* c = Connection();
    return "Special.LastSearch." + (c ? c->Server.str() : std::string()) + "_" + (c ? c->Alias.str() : std::string()) +
           "_" + std::to_string(solId_);
}

// Brings the open page up to date; force asks for fresh data even if the page is loaded. The views
// are requested on each call, while the second list only filters the rows it has.
void TfrmObjectPopup2::LoadPage(bool force) {
    switch (Page()) {
        case oppTree:
            // A tree that has nodes is refreshed in place, which keeps its open branches. A forced
            // load of an empty tree starts from the root, and a first load from EditKey.
            if (force && TreeLoaded && vstTree->GetFirst())
                RefreshTreeInPlace();
            else if (force || !TreeLoaded || !FirstFocusDone[oppTree])
                LoadTree(force ? TRPL_KEY{} : EditKey);
            break;
        case oppSecond:
            FilterSecondList();
            if (!FirstFocusDone[oppSecond]) {
                FirstFocusDone[oppSecond] = true;
                PVirtualNode found = nullptr;
                // With an empty EditKey the first visible row is taken. If the key is not among
                // the visible rows, the focus set by FilterSecondList stays.
                for (PVirtualNode n = vstSecond->GetFirst(); n && !found; n = vstSecond->GetNextSibling(n))
                    if (n->Visible && (IsEmptyKey(EditKey) || SameKey(SecondData(n)->Data.Key, EditKey))) found = n;
                if (found) FocusNode(vstSecond, found);
            }
            break;
        case oppViews:
            RequestView();
            break;
        case oppSelTree:
            if (force || !FilteredStarted || !FirstFocusDone[oppSelTree]) StartFilteredTree();
            break;
    }
    UpdateOk();
    UpdateActions();
}

}  // namespace kx
