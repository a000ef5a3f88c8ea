// The object picker's controls and actions: the places button, the search
// line and its options, the four lists, the bottom buttons, the timers and
// the keys.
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
#include "client/ui/enter_as_ctrl_m.h"
#include "client/ui/pickers/picker_layout.h"
#include "client/ui/pickers/picker_placement.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "client/ui/framework/requester_link.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/ui/named_action.h"

namespace kx {
namespace {

QAction* ObjectPopupAction(QWidget* owner, const char* name, const std::string& text, QKeySequence key = {}) {
    return AddNamedAction(owner, name, QString::fromStdString(text), key, Qt::WidgetWithChildrenShortcut);
}

}  // namespace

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
    acSearch = ObjectPopupAction(this, "acSearch", LangConst("TXT_OBJECTPOPUP_SEARCH", "Hledat"));
    acRefresh = ObjectPopupAction(this, "acRefresh", LangConst("TXT_OBJECTPOPUP_REFRESH", "Obnovit"), Qt::Key_F5);
    acUpOneLevel = ObjectPopupAction(this, "acUpOneLevel", LangConst("TXT_OBJECTPOPUP_UP", "O úroveň výš"));
    acRootLevel = ObjectPopupAction(this, "acRootLevel", LangConst("TXT_OBJECTPOPUP_ROOT", "Kořenová úroveň"));
    acShowInTree = ObjectPopupAction(this, "acShowInTree", LangConst("TXT_OBJECTPOPUP_SHOWINTREE", "Ukázat ve stromu"));
    acAddToFav = ObjectPopupAction(this, "acAddToFav", LangConst("TXT_OBJECTPOPUP_ADDFAV", "Přidat k oblíbeným"));
    acDelFav = ObjectPopupAction(this, "acDelFav", LangConst("TXT_OBJECTPOPUP_DELFAV", "Odebrat z oblíbených"),
                           QKeySequence(Qt::CTRL | Qt::Key_Delete));
    acNewObject = ObjectPopupAction(this, "acNewObject", LangConst("TXT_OBJECTPOPUP_NEW", "&Nový"));
    miSelect = ObjectPopupAction(this, "miSelect", sbOK->text().toStdString());
    btnShowPreview = ObjectPopupAction(this, "btnShowPreview", LangConst("TXT_OBJECTPOPUP_PREVIEW", "Náhled"));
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
    TimerRefreshingRoot = new QTimer(this);
    TimerRefreshingRoot->setInterval(100);
    connect(TimerRefreshingRoot, &QTimer::timeout, this, [this] { RefreshRootTick(); });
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
    // A node the server says has children can be expanded before they are read.
    vstTree->OnHasChildren = [this](PVirtualNode node) {
        const TObjectData* data = TreeData(node);
        return data && data->HasChildren != 0;
    };
    connect(vstTree, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (auto* node = static_cast<PVirtualNode>(index.internalPointer()); node && node->Children.empty())
            RequestChildren(node);
    });
    OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
        auto* widget = qobject_cast<QWidget*>(sender);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && widget && pPreview->isAncestorOf(widget)) {
            // Enter in the preview's document goes to it as Ctrl+M.
            SendEnterAsCtrlM(widget);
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

}  // namespace kx
