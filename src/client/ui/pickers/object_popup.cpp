// The object picker's window: its controls, the connection, the places
// and their pages, choosing and the remembered settings.
#include "client/ui/pickers/object_popup.h"

#include <QAction>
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
#include "client/ui/requester_link.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

TObjectPreviewHook& PreviewHook() {
    static TObjectPreviewHook hook;
    return hook;
}

std::string ObjectPopupDesktopFile() { return (std::filesystem::path(ClientFolders().DesktopsFolder) / "_Last_.dsk").string(); }

const char* const kObjectPopupSection = "Special.TfrmObjectPopup2";

QAction* PopupAction(QWidget* owner, const char* name, const std::string& text, QKeySequence key = {}) {
    auto* action = new QAction(QString::fromStdString(text), owner);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    owner->addAction(action);
    return action;
}

}  // namespace

void SetObjectPreviewHook(TObjectPreviewHook hook) { PreviewHook() = std::move(hook); }

void TObjectPopupLink::ProcessCommand(TPrcResponse& response) { owner_.ProcessCommand(response); }
void TObjectPopupLink::ProcessStream(TPrcResponse& response) { owner_.ProcessStream(response); }

std::string ObjectKeySolParams(const TRPL_KEY& key, int solId) {
    std::string params;
    if (!IsEmptyKey(key)) params = "\"key=" + std::to_string(key.DbID) + "," + std::to_string(key.ID) + "\"";
    return params + ",SOL_ID=" + std::to_string(solId);
}

void ClearObjectKey(TRPL_KEY& key) { key = TRPL_KEY{}; }

TfrmObjectPopup2::TfrmObjectPopup2(QWidget* owner)
    : TQVC_DDForm(owner),
      vstTree(new TVirtualStringTree),
      vstSecond(new TVirtualStringTree),
      vstList(new TVirtualStringTree),
      vstSelTree(new TVirtualStringTree),
      treeNodes(*vstTree, [this](const TObjectData& d) { return TreeText(d); }),
      secondNodes(*vstSecond, [this](const TSecondRow& r) { return TreeText(r.Data); }),
      viewNodes(*vstList, [](const TCommonData& r) { return UniViewRowText(r); }),
      selNodes(*vstSelTree, [this](const TSelObjectData& d) { return TreeText(d); }),
      link_(*this) {
    setObjectName("frmObjectPopup2");
    setWindowTitle(QString::fromStdString(LangConst("TXT_OBJECTPOPUP", "Výběr záznamu")));
    KeyPreview = true;
    CreateControls();
    CreateActions();
    resize(687, 360);
    setMinimumSize(480, 360);
    SortMode = KartexConf().SortTree;
    WithChildrenFirst = KartexConf().SortTreeWChFirst;
    Search.OnFinished = [this](TBaseDataCMM&) { SearchFinished(); };
    FilteredTree.OnFinished = [this](TBaseDataCMM&) { FilteredFinished(); };
    ShowPage(oppTree);
    UpdateActions();
}

TfrmObjectPopup2::~TfrmObjectPopup2() {
    BeginDestroy();
    StopOwnedTimers(*this);
    DetachPickerLists(this, {vstTree, vstSecond, vstList, vstSelTree});
    Search.OnFinished = nullptr;
    FilteredTree.OnFinished = nullptr;
    SetConnection(nullptr);
}

void TfrmObjectPopup2::CreateControls() {
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    pagerMain = new QTabBar(this);
    pagerMain->setObjectName("pagerMain");
    pagerMain->addTab(QString::fromStdString(LangConst("TXT_OBJECTPOPUP_DATA", "Výběr z dat")));
    pagerMain->addTab(QString::fromStdString(LangConst("TXT_OBJECTPOPUP_MACRO", "Makro parametr")));
    pagerMain->setVisible(false);
    main->addWidget(pagerMain);
    pagerPages = new QStackedWidget(this);
    main->addWidget(pagerPages, 1);

    pgData = new QWidget;
    pgData->setObjectName("pgData");
    auto* data = new QVBoxLayout(pgData);
    data->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    tbSelObject = new QToolBar(pgData);
    tbSelObject->setObjectName("tbSelObject");
    btnPlaces = new QToolButton(pgData);
    btnPlaces->setObjectName("btnPlaces");
    btnPlaces->setPopupMode(QToolButton::MenuButtonPopup);
    btnPlaces->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbSelObject->addWidget(btnPlaces);
    bar->addWidget(tbSelObject);
    edSearch = new QLineEdit(pgData);
    edSearch->setObjectName("edSearch");
    edSearch->setToolTip(QString::fromStdString(LangConst("TXT_OBJECTPOPUP_SEARCHHINT", "Zadejte hledaný řetězec")));
    bar->addWidget(edSearch, 1);
    anProgress = NewPickerProgress(pgData);
    bar->addWidget(anProgress);
    data->addLayout(bar);

    pgPlaces = new QStackedWidget(pgData);
    pgPlaces->setObjectName("pgPlaces");
    const char* names[] = {"vstTree", "vstSecond", "vstList", "vstSelTree"};
    TVirtualStringTree* lists[] = {vstTree, vstSecond, vstList, vstSelTree};
    for (int i = 0; i < 4; ++i) {
        lists[i]->setObjectName(names[i]);
        pgPlaces->addWidget(lists[i]);
    }
    pPreview = new QWidget(pgData);
    pPreview->setObjectName("pPreview");
    pPreview->setVisible(false);
    auto* centre = new QHBoxLayout;
    centre->addWidget(pgPlaces, 1);
    centre->addWidget(pPreview);
    data->addLayout(centre, 1);
    lbStatus = new QLabel(pgData);
    lbStatus->setObjectName("lbStatus");
    lbStatus->setTextFormat(Qt::PlainText);
    lbStatus->setVisible(false);
    data->addWidget(lbStatus);
    pagerPages->addWidget(pgData);

    pgMacro = new QWidget;
    pgMacro->setObjectName("pgMacro");
    auto* macro = new QVBoxLayout(pgMacro);
    macro->addWidget(new QLabel(
        QString::fromStdString(LangConst("TXT_OBJECTPOPUP_MACROPARAM", "Makro parametr (typicky $ZAMESTNANEC_ID):"))));
    edMacroParam = new QLineEdit(pgMacro);
    edMacroParam->setObjectName("edMacroParam");
    macro->addWidget(edMacroParam);
    macro->addWidget(
        new QLabel(QString::fromStdString(LangConst("TXT_OBJECTPOPUP_MACROCAPTION", "Popiska makro parametru:"))));
    edMacroParamCaption = new QLineEdit(pgMacro);
    edMacroParamCaption->setObjectName("edMacroParamCaption");
    macro->addWidget(edMacroParamCaption);
    macro->addStretch(1);
    pagerPages->addWidget(pgMacro);
    connect(pagerMain, &QTabBar::currentChanged, this, [this](int index) { ApplyMacroTab(index); });

    auto* bottom = new QHBoxLayout;
    btnPlacesDD = new QPushButton(this);
    btnPlacesDD->setObjectName("btnPlacesDD");
    btnPlacesDD->setVisible(false);
    btnShowPreview2 = new QPushButton(this);
    btnShowPreview2->setObjectName("btnShowPreview2");
    btnShowPreview2->setCheckable(true);
    btnShowPreview2->setVisible(false);
    sbNewObject = new QPushButton(QString::fromStdString(LangConst("TXT_OBJECTPOPUP_NEW", "&Nový")), this);
    sbNewObject->setObjectName("sbNewObject");
    sbNewObject->setVisible(false);
    sbOK = new QPushButton("OK", this);
    sbOK->setObjectName("sbOK");
    sbOK->setDefault(true);
    sbCancel = new QPushButton(QString::fromStdString(LangConst("MB_BCANCEL", "Storno")), this);
    sbCancel->setObjectName("sbCancel");
    bottom->addWidget(btnPlacesDD);
    bottom->addWidget(btnShowPreview2);
    bottom->addStretch(1);
    bottom->addWidget(sbNewObject);
    bottom->addWidget(sbOK);
    bottom->addWidget(sbCancel);
    main->addLayout(bottom);

    internalPlaces = new TOutlookBar(this);
    internalPlaces->setVisible(false);
    pumPlace = new QMenu(this);
    pumPlace->setObjectName("pumPlace");
    btnPlaces->setMenu(pumPlace);
    btnPlacesDD->setMenu(pumPlace);
}

void TfrmObjectPopup2::CreateActions() {
    acSearch = PopupAction(this, "acSearch", LangConst("TXT_OBJECTPOPUP_SEARCH", "Hledat"));
    acRefresh = PopupAction(this, "acRefresh", LangConst("TXT_OBJECTPOPUP_REFRESH", "Obnovit"), Qt::Key_F5);
    acUpOneLevel = PopupAction(this, "acUpOneLevel", LangConst("TXT_OBJECTPOPUP_UP", "O úroveň výš"));
    acRootLevel = PopupAction(this, "acRootLevel", LangConst("TXT_OBJECTPOPUP_ROOT", "Kořenová úroveň"));
    acShowInTree = PopupAction(this, "acShowInTree", LangConst("TXT_OBJECTPOPUP_SHOWINTREE", "Ukázat ve stromu"));
    acAddToFav = PopupAction(this, "acAddToFav", LangConst("TXT_OBJECTPOPUP_ADDFAV", "Přidat k oblíbeným"));
    acDelFav = PopupAction(this, "acDelFav", LangConst("TXT_OBJECTPOPUP_DELFAV", "Odebrat z oblíbených"),
                           QKeySequence(Qt::CTRL | Qt::Key_Delete));
    acNewObject = PopupAction(this, "acNewObject", LangConst("TXT_OBJECTPOPUP_NEW", "&Nový"));
    miSelect = PopupAction(this, "miSelect", sbOK->text().toStdString());
    btnShowPreview = PopupAction(this, "btnShowPreview", LangConst("TXT_OBJECTPOPUP_PREVIEW", "Náhled"));
    btnShowPreview->setCheckable(true);
    tbSelObject->addActions({acSearch, acRefresh, btnShowPreview, acUpOneLevel, acAddToFav});

    pumSearchOptions = new QMenu(this);
    pumSearchOptions->setObjectName("pumSearchOptions");
    auto option = [this](const char* name, const std::string& text) {
        QAction* a = pumSearchOptions->addAction(QString::fromStdString(text));
        a->setObjectName(name);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this] {
            SetSearchSettings(TrimWhiteSpace(edSearch->text().toStdString()));
            if (acSearch->isEnabled()) RunSearch();
        });
        return a;
    };
    mi_CaseSensitive = option("mi_CaseSensitive", LangConst("TXT_SEARCH_CASE", "Rozlišovat velikost písmen"));
    pumSearchOptions->addSeparator();
    mi_Match_0 = option("mi_Match_0", LangConst("TXT_SEARCH_MATCH0", "Přesná shoda"));
    mi_Match_1 = option("mi_Match_1", LangConst("TXT_SEARCH_MATCH1", "Kterékoli slovo"));
    mi_Match_2 = option("mi_Match_2", LangConst("TXT_SEARCH_MATCH2", "Všechna slova"));
    auto* match = new QActionGroup(this);
    for (QAction* a : {mi_Match_0, mi_Match_1, mi_Match_2}) match->addAction(a);
    mi_Match_2->setChecked(true);
    pumSearchOptions->addSeparator();
    mi_Note = option("mi_Note", LangConst("TXT_SEARCH_NOTE", "Hledat i v poznámkách"));
    mi_Properties = option("mi_Properties", LangConst("TXT_SEARCH_PROPS", "Hledat i ve vlastnostech"));
    mi_Relations = option("mi_Relations", LangConst("TXT_SEARCH_RELS", "Hledat i ve vazbách"));
    auto* options = new QToolButton(this);
    options->setObjectName("tbSearchOptions");
    options->setMenu(pumSearchOptions);
    options->setPopupMode(QToolButton::InstantPopup);
    tbSelObject->addWidget(options);

    pumList = new QMenu(this);
    pumList->setObjectName("pumList");
    pumList->addAction(miSelect);
    pumList->setDefaultAction(miSelect);
    pumList->addActions({acShowInTree, acUpOneLevel, acRootLevel, acAddToFav, acDelFav, acRefresh});

    connect(acSearch, &QAction::triggered, this, [this] { RunSearch(); });
    connect(acRefresh, &QAction::triggered, this, [this] { LoadPage(true); });
    connect(acUpOneLevel, &QAction::triggered, this, [this] { UpOneLevel(); });
    connect(acRootLevel, &QAction::triggered, this, [this] { RootLevel(); });
    connect(acShowInTree, &QAction::triggered, this, [this] { ShowInTree(); });
    connect(acAddToFav, &QAction::triggered, this, [this] { AddToFavourites(); });
    connect(acDelFav, &QAction::triggered, this, [this] { RemoveFromFavourites(); });
    connect(acNewObject, &QAction::triggered, this, [this] { NewObject(); });
    connect(sbNewObject, &QPushButton::clicked, acNewObject, &QAction::trigger);
    connect(miSelect, &QAction::triggered, this, [this] {
        if (CanAccept()) Accept();
    });
    connect(sbOK, &QPushButton::clicked, this, [this] {
        if (CanAccept()) Accept();
    });
    connect(sbCancel, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(btnPlaces, &QToolButton::clicked, this, [this] {
        // To the next place of the first group, wrapping.
        std::vector<QListWidgetItem*> first;
        for (QListWidgetItem* item : VisiblePlaces())
            if (TOutlookBar::ItemGroup(item) == 0) first.push_back(item);
        if (first.empty()) return;
        auto at = std::find(first.begin(), first.end(), selectedItem_);
        SelectPlace(at == first.end() || at + 1 == first.end() ? first.front() : *(at + 1));
    });
    auto preview = [this](bool on) {
        btnShowPreview->setChecked(on);
        btnShowPreview2->setChecked(on);
        pPreview->setVisible(on);
        if (on) ShowPreview();
    };
    connect(btnShowPreview, &QAction::toggled, this, preview);
    connect(btnShowPreview2, &QPushButton::toggled, this, preview);
    connect(edSearch, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
    connect(edSearch, &QLineEdit::returnPressed, this, [this] {
        if (acSearch->isEnabled()) RunSearch();
    });

    TimerRefreshing = new QTimer(this);
    TimerRefreshing->setInterval(50);
    connect(TimerRefreshing, &QTimer::timeout, this, [this] { RefreshTick(); });
    TimerSearch = new QTimer(this);
    TimerSearch->setInterval(50);
    connect(TimerSearch, &QTimer::timeout, this, [this] {
        if (SearchesRunning == 0) RunSearch();
    });
    TimerPreview = new QTimer(this);
    TimerPreview->setInterval(250);
    TimerPreview->setSingleShot(true);
    connect(TimerPreview, &QTimer::timeout, this, [this] { ShowPreview(); });

    for (TVirtualStringTree* list : {vstTree, vstSecond, vstList, vstSelTree}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](QPoint at) {
            UpdateActions();
            pumList->popup(list->viewport()->mapToGlobal(at));
        });
        connect(list, &QAbstractItemView::doubleClicked, this, [this] {
            if (CanAccept()) Accept();
        });
        connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
            if (btnShowPreview->isChecked()) TimerPreview->start();
            UpdateOk();
            UpdateActions();
        });
    }
    connect(vstTree, &QTreeView::expanded, this, [this](const QModelIndex&) {
        if (PVirtualNode node = vstTree->FocusedNode(); node && node->Children.empty()) RequestChildren(node);
    });
    OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
        auto* widget = qobject_cast<QWidget*>(sender);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && widget && pPreview->isAncestorOf(widget)) {
            // Enter in the preview's document goes to it as Ctrl+M.
            QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier));
            QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, Qt::Key_M, Qt::ControlModifier));
            key = 0;
            return;
        }
        if (key == Qt::Key_Escape) {
            Cancel();
            key = 0;
        } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift == Qt::NoModifier &&
                   sender != edSearch && sender != edMacroParam && sender != edMacroParamCaption) {
            if (CanAccept()) Accept();
            key = 0;
        } else if (key == Qt::Key_Backspace && sender != edSearch) {
            if (acUpOneLevel->isEnabled())
                UpOneLevel();
            else if (acShowInTree->isEnabled())
                ShowInTree();
            else
                return;
            key = 0;
        }
    };
    SetPickerHotTrack({vstTree, vstSecond});
}

void TfrmObjectPopup2::AfterLanguageChange() {
    sbOK->setText(QString::fromStdString(LangProperty("TfrmObjectPopup.sbOK.Caption", sbOK->text().toStdString())));
    miSelect->setText(sbOK->text());
    sbCancel->setText(
        QString::fromStdString(LangProperty("TfrmObjectPopup.sbCancel.Caption", sbCancel->text().toStdString())));
}

// --- connection ---

void TfrmObjectPopup2::SetConnection(TConnectionRec* connection) {
    if (connection == link_.Connection) return;
    TreeIndex.clear();
    TreeIndexCurrent = nullptr;
    LoadingNode = nullptr;
    MovedRoot.reset();
    LoadingView = false;
    LoadingTree = false;
    SearchesRunning = 0;
    Search.SetConnection(connection);
    FilteredTree.SetConnection(connection);
    link_.SetConnection(connection);
    solId_ = link_.Session ? link_.Session->SolIdValue() : 0;
    treeNodes.Clear();
    loadingShown_.clear();
    secondNodes.Clear();
    viewNodes.Clear();
    selNodes.Clear();
    UpdateProgress();
}

bool TfrmObjectPopup2::ConnectionIdle() const {
    return Connection() && !ConnectionBusy(Connection()->Socket.get());
}

// --- records ---

TObjectData* TfrmObjectPopup2::TreeData(PVirtualNode node) {
    if (!node) return nullptr;
    try {
        return &treeNodes.Data(node);
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

TSecondRow* TfrmObjectPopup2::SecondData(PVirtualNode node) {
    if (!node) return nullptr;
    try {
        return &secondNodes.Data(node);
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

TCommonData* TfrmObjectPopup2::ViewData(PVirtualNode node) {
    if (!node) return nullptr;
    try {
        return &viewNodes.Data(node);
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

TSelObjectData* TfrmObjectPopup2::SelData(PVirtualNode node) {
    if (!node) return nullptr;
    try {
        return &selNodes.Data(node);
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

std::string TfrmObjectPopup2::ObjectLabel(const TObjectData& data) const {
    if (GetDbVersion() == 4) return data.Name;
    return TrimWhiteSpace(data.ClassName + " " + data.Name);
}

std::string TfrmObjectPopup2::TreeText(const TObjectData& data) const {
    if (IsEmptyKey(data.Key) && IsEmptyKey(data.ParentKey)) return ConnectionDisplayName(Connection());
    return ObjectLabel(data);
}

void TfrmObjectPopup2::FocusNode(TVirtualStringTree* list, PVirtualNode node) {
    list->clearSelection();
    list->SetFocusedNode(node);
    if (node) list->scrollTo(list->currentIndex(), QAbstractItemView::PositionAtCenter);
}

// --- places ---

std::vector<const TTemplateItem*> TfrmObjectPopup2::Views() const {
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

int TfrmObjectPopup2::SelectedPlaceKind() const {
    return selectedItem_ ? TOutlookBar::ItemKind(selectedItem_) : -1;
}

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
    const bool allFixed = listed("##");
    const std::vector<const TTemplateItem*> views = Views();
    for (QListWidgetItem* item : internalPlaces->Items()) {
        const int tag = TOutlookBar::ItemTag(item);
        bool stays;
        if (tag > 0) {
            stays = tag <= static_cast<int>(views.size()) && listed(views[tag - 1]->Header.Name);
        } else {
            const std::string name = PlaceName(TOutlookBar::ItemKind(item));
            stays = allFixed || name.empty() || listed(name);
        }
        internalPlaces->SetItemVisible(item, stays);
    }
    if (selectedItem_ && selectedItem_->isHidden()) selectedItem_ = nullptr;
}

std::string TfrmObjectPopup2::GetFilterPlaces() const {
    std::string text;
    for (const std::string& place : FilterPlaces) text += (text.empty() ? "" : ",") + place;
    return text;
}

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
    for (QAction* action : pumPlace->findChildren<QAction*>())
        if (action->isCheckable()) action->setChecked(item && action->text() == item->text());
    const int kind = SelectedPlaceKind();
    int page = oppSecond;
    if (kind == pkData)
        page = DataCondition.empty() ? oppTree : oppSelTree;
    else if (TOutlookBar::ItemTag(item) > 0)
        page = oppViews;
    ShowPage(page);
    if (kind == pkSearch) {
        edSearch->setText(QString::fromStdString(LastSearchText));
        edSearch->setCursorPosition(edSearch->text().size());
    } else {
        edSearch->clear();
    }
    if (load) LoadPage(false);
}

void TfrmObjectPopup2::PreparePlaces(const TRPL_KEY* key) {
    if (!Connection()) throw EAssertionFailed("Assertion failure");
    internalPlaces->Clear();
    secondNodes.Clear();
    FillPlaces(this, internalPlaces, Connection(), this);
    if (!FilterPlaces.empty()) SetFilterPlaces(GetFilterPlaces());
    const TIniDocument ini = TIniDocument::Load(ObjectPopupDesktopFile());
    if (DropDownKind() == ddkDialog) {
        const int w = width(), h = height();
        const int l = ini.ReadInteger(kObjectPopupSection, "Left", x());
        const int t = ini.ReadInteger(kObjectPopupSection, "Top", y());
        resize(std::max(ini.ReadInteger(kObjectPopupSection, "Right", l + w) - l, minimumWidth()),
               std::max(ini.ReadInteger(kObjectPopupSection, "Bottom", t + h) - t, minimumHeight()));
    } else {
        resize(ini.ReadInteger(kObjectPopupSection, "DropDownWidth", minimumWidth()),
               ini.ReadInteger(kObjectPopupSection, "DropDownHeight", minimumHeight()));
    }
    btnShowPreview->setChecked(ini.ReadBool(kObjectPopupSection, "ShowPreview", btnShowPreview->isChecked()));
    if (Connection()) {
        LastSearchText = ini.ReadString(LastSearchSection(), "text", LastSearchText);
        edSearch->setText(QString::fromStdString(LastSearchText));
        Search.LoadOptions("LastObjSearch");
        const TSearchSettings& s = Search.Settings;
        (s.Match == 0 ? mi_Match_0 : s.Match == 1 ? mi_Match_1 : mi_Match_2)->setChecked(true);
        mi_Note->setChecked(s.Note);
        mi_Properties->setChecked(s.Properties);
        mi_Relations->setChecked(s.Relations);
        mi_CaseSensitive->setChecked(Search.CaseSensitive);
    }
    QListWidgetItem* chosen = nullptr;
    const int defaultKind = PlaceKindFromName(DefaultPlace);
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
        const int kind = defaultKind >= 0 ? defaultKind : ini.ReadInteger(kObjectPopupSection, "SelectedPlace", 0);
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
    for (bool& done : FirstFocusDone) done = false;
    BuildPlacesMenu();
    SelectPlace(chosen, false);
}

std::string TfrmObjectPopup2::LastSearchSection() const {
    const TConnectionRec* c = Connection();
    return "Special.LastSearch." + (c ? c->Server.str() : std::string()) + "_" + (c ? c->Alias.str() : std::string()) +
           "_" + std::to_string(solId_);
}

void TfrmObjectPopup2::LoadPage(bool force) {
    switch (Page()) {
        case oppTree:
            if (force || !TreeLoaded || !FirstFocusDone[oppTree]) LoadTree(force ? TRPL_KEY{} : EditKey);
            break;
        case oppSecond:
            FilterSecondList();
            if (!FirstFocusDone[oppSecond]) {
                FirstFocusDone[oppSecond] = true;
                PVirtualNode found = nullptr;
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

// --- choosing ---

bool TfrmObjectPopup2::GetSelectedData(TObjectData& data) const {
    auto* self = const_cast<TfrmObjectPopup2*>(this);
    switch (Page()) {
        case oppTree:
            if (TObjectData* d = self->TreeData(vstTree->FocusedNode())) return data = *d, true;
            break;
        case oppSecond:
            if (TSecondRow* r = self->SecondData(vstSecond->FocusedNode())) return data = r->Data, true;
            break;
        case oppViews:
            if (TCommonData* row = self->ViewData(vstList->FocusedNode()); row && row->Kind == uvkObject)
                if (const auto* d = std::get_if<TObjectData>(&row->Data)) return data = *d, true;
            break;
        case oppSelTree:
            if (TSelObjectData* d = self->SelData(vstSelTree->FocusedNode())) return data = *d, true;
            break;
    }
    return false;
}

void TfrmObjectPopup2::UpdateOk() {
    bool ok = false;
    switch (Page()) {
        case oppTree: ok = vstTree->FocusedNode() != nullptr; break;
        case oppSecond: ok = vstSecond->FocusedNode() != nullptr && vstSecond->FocusedNode()->Visible; break;
        case oppViews: {
            TCommonData* row = ViewData(vstList->FocusedNode());
            ok = row && row->Kind == uvkObject;
            break;
        }
        case oppSelTree: {
            TSelObjectData* d = SelData(vstSelTree->FocusedNode());
            ok = d && d->Matches;
            break;
        }
    }
    if (pagerPages->currentWidget() == pgMacro) ok = true;
    sbOK->setEnabled(ok);
}

bool TfrmObjectPopup2::CanAccept() { return sbOK->isEnabled(); }

void TfrmObjectPopup2::Accept() {
    if (pagerPages->currentWidget() == pgMacro || GetSelectedData(Selection)) {
        if (pagerPages->currentWidget() == pgMacro) Selection = TObjectData{};
        Cleared = false;
        SetModalResult(mrOk);
        if (auto* edit = qobject_cast<QLineEdit*>(DropDownEdit());
            edit && edit->text().toStdString() != Selection.Name) {
            edit->setText(QString::fromStdString(Selection.Name));
            edit->setModified(!SameKey(Selection.Key, EditKey));
        }
        SaveSettings(true);
        if (DropDownKind() != ddkDialog) CloseUp();
    }
}

void TfrmObjectPopup2::AcceptEmpty() {
    Selection = TObjectData{};
    Cleared = true;
    SetModalResult(mrOk);
    if (DropDownKind() != ddkDialog) CloseUp();
}

void TfrmObjectPopup2::Cancel() {
    auto* edit = qobject_cast<QLineEdit*>(DropDownEdit());
    if (Cleared && edit && !edit->text().isEmpty()) {
        edit->clear();
        edit->setModified(true);
    } else if (ModalResult() != mrOk || IsEmptyKey(Selection.Key)) {
        SetModalResult(mrCancel);
    }
    if (!closingSaved_) SaveSettings(false);
    if (DropDownKind() != ddkDialog) CloseUp();
}

void TfrmObjectPopup2::SaveSettings(bool ok) {
    closingSaved_ = true;
    const QRect bounds = geometry();
    SavePickerSection(kObjectPopupSection, bounds, [&](TIniDocument& ini) {
        if (DropDownKind() != ddkDialog) {
            ini.WriteInteger(kObjectPopupSection, "DropDownWidth", width());
            ini.WriteInteger(kObjectPopupSection, "DropDownHeight", height());
        }
        ini.WriteBool(kObjectPopupSection, "ShowPreview", btnShowPreview->isChecked());
        ini.WriteInteger(kObjectPopupSection, "PreviewWidth", pPreview->width());
        if (Page() == oppViews) {
            const int tag = TOutlookBar::ItemTag(selectedItem_);
            const std::vector<const TTemplateItem*> views = Views();
            ini.WriteString(kObjectPopupSection, "SelectedPlace", tag > 0 && tag <= static_cast<int>(views.size())
                                                           ? views[tag - 1]->Header.Name
                                                           : std::string("12"));
        } else if (selectedItem_) {
            ini.WriteInteger(kObjectPopupSection, "SelectedPlace", SelectedPlaceKind());
        }
        if (Connection()) ini.WriteString(LastSearchSection(), "text", LastSearchText);
    });
    if (Connection()) Search.SaveOptions("LastObjSearch");
    TObjectData picked;
    if (ok && Connection() && GetSelectedData(picked) && !IsEmptyKey(picked.Key))
        AppendRecordHistory(RecordHistory(), ConnectionFileName(Connection()), rrkObject, picked.Key,
                            ObjectLabel(picked), picked.ClassKey, picked.IconKey);
}

void TfrmObjectPopup2::ShowStatus(const std::string& text) {
    StatusText = text;
    lbStatus->setText(QString::fromStdString(text));
    lbStatus->setVisible(!text.empty());
}

void TfrmObjectPopup2::UpdateProgress() {
    const bool busy = LoadingNode || TreeIndexCurrent || LoadingView || SearchesRunning > 0 ||
                      FilteredTree.State != rsIdle;
    anProgress->setVisible(busy);
    ShowLoadingTexts();
    ShowEmptyTexts();
}

void TfrmObjectPopup2::ShowEmptyTexts() {
    const bool connected = Connection() != nullptr;
    ShowEmptyListText(vstTree, EmptyListText(LoadingTree, connected));
    ShowEmptyListText(vstSelTree, EmptyListText(FilteredTree.State != rsIdle, connected));
    ShowEmptyListText(vstSecond, EmptyListText(false, connected, SearchesRunning > 0 ? "PG_SEARCHING" : "LS_EMPTY"));
    ShowEmptyListText(vstList, EmptyListText(LoadingView, connected, "LS_EMPTY_MS"));
}

void TfrmObjectPopup2::ShowLoadingTexts() {
    std::vector<PVirtualNode> marked;
    for (PVirtualNode n = vstTree->GetFirst(); n; n = vstTree->GetNext(n))
        if (IsLoadingText(n)) marked.push_back(n);
    const std::string suffix = " (" + LangConst("PG_LOADINGDATA", "Načítání dat...") + ")";
    for (PVirtualNode n : loadingShown_)
        if (std::find(marked.begin(), marked.end(), n) == marked.end()) treeNodes.ShowText(n);
    for (PVirtualNode n : marked)
        if (TObjectData* d = TreeData(n)) vstTree->SetText(n, 0, TreeText(*d) + suffix);
    loadingShown_ = std::move(marked);
}

void TfrmObjectPopup2::UpdateActions() {
    const int page = Page();
    const bool connected = Connection() != nullptr;
    TVirtualStringTree* lists[] = {vstTree, vstSecond, vstList, vstSelTree};
    const PVirtualNode focused = lists[page]->FocusedNode();
    acSearch->setEnabled(SearchesRunning == 0 && !edSearch->text().trimmed().isEmpty());
    acRefresh->setEnabled(connected && !LoadingView && !anProgress->isVisible() && page != oppSecond &&
                          ConnectionIdle());
    const TSecondRow* second = page == oppSecond ? SecondData(focused) : nullptr;
    const TCommonData* view = page == oppViews ? ViewData(focused) : nullptr;
    const bool objectRow = view && view->Kind == uvkObject;
    acAddToFav->setEnabled(connected && focused &&
                           (page == oppTree || page == oppSelTree || (second && second->Kind != pkFavorites) ||
                            objectRow));
    acDelFav->setEnabled(connected && second && second->Kind == pkFavorites);
    const bool treePage = page == oppTree || page == oppSelTree;
    TVirtualStringTree* tree = lists[page];
    const PVirtualNode first = tree->GetFirst();
    auto firstKey = [&]() -> TRPL_KEY {
        if (!first) return {};
        if (page == oppTree) return TreeData(first) ? TreeData(first)->Key : TRPL_KEY{};
        return SelData(first) ? SelData(first)->Key : TRPL_KEY{};
    };
    const bool atTop = !focused || focused->Parent == tree->RootNode();
    acUpOneLevel->setEnabled(treePage && connected && first && !edSearch->hasFocus() &&
                             (!atTop || !IsEmptyKey(firstKey())));
    acRootLevel->setEnabled(treePage && first && !IsEmptyKey(firstKey()));
    acShowInTree->setEnabled(!edSearch->hasFocus() && ((page == oppSecond && focused) || objectRow));
    acNewObject->setVisible(static_cast<bool>(BeforeCreateNewObject));
    sbNewObject->setVisible(static_cast<bool>(BeforeCreateNewObject));
    bool allowNew = false;
    if (connected && OnAllowNewObject) {
        TObjectData current;
        GetSelectedData(current);
        allowNew = OnAllowNewObject(current.Key.DbID, current.Key.ID, current.ClassKey.DbID, current.ClassKey.ID,
                                    LastSearchText);
    }
    acNewObject->setEnabled(allowNew);
    sbNewObject->setEnabled(allowNew);
}

void TfrmObjectPopup2::ShowPreview() {
    if (!PreviewHook()) return;
    TObjectData current;
    const bool any = GetSelectedData(current) && !IsEmptyKey(current.Key);
    PreviewHook()(*this, any ? &current : nullptr);
}

// --- macro page ---

void TfrmObjectPopup2::SetUpMacroPage() {
    if (AllowMacro && DropDownKind() == ddkDialog) {
        pagerMain->setVisible(true);
        edMacroParam->setText(QString::fromStdString(MacroParam));
        edMacroParamCaption->setText(QString::fromStdString(MacroCaption));
        pagerMain->setCurrentIndex(MacroParam.starts_with("$") ? 1 : 0);
    } else {
        pagerMain->setVisible(false);
        edMacroParam->clear();
        edMacroParamCaption->clear();
        pagerMain->setCurrentIndex(0);
    }
    ApplyMacroTab(pagerMain->currentIndex());
}

void TfrmObjectPopup2::ApplyMacroTab(int index) {
    pagerPages->setCurrentWidget(index == 1 ? pgMacro : pgData);
    UpdateOk();
}

}  // namespace kx
