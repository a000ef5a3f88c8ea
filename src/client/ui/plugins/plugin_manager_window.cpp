/*
 * Lists the plug-ins of the cache in a tree by category, shows details of the current one, and
 * lets the user disable or configure it. The constructor builds the widgets, fills the tree and
 * then fits the window. After that, tree signals drive the dialog: a new current node refreshes
 * the details and a changed check box writes the setting. Nodes hold plain pointers to the cache's
 * items, so the cache and its items must outlive the dialog.
 */
#include "client/ui/plugins/plugin_manager_window.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/core/plugins/plugin_cache.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/ui/gui_hooks.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/translate_form.h"

namespace kx {

namespace {

// Holds the TPlugInItem pointer. Category nodes never get one, and that is how the code tells the
// two kinds of node apart.
constexpr int kPlugInRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;

// Nodes sort by their shown text, case ignored.
class TPlugInNode : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // The tree calls this when it sorts, so categories and plug-ins on one level are ordered
    // together by text.
    bool operator<(const QTreeWidgetItem& other) const override {
        return CompareTextUser(text(0).toStdString(), other.text(0).toStdString()) < 0;
    }
};

QString Qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TfrmPlugInMan::TfrmPlugInMan(TPlugInCache& cache, QWidget* parent) : QDialog(parent), cache_(cache) {
    setObjectName("frmPlugInMan");
    // The order matters: TranslateForm runs before the tree has plug-in names in it, FocusChanged
    // sets the empty state of the details, and ShowErrors may shrink the window, so it has to run
    // before the size is fixed.
    BuildFace();
    TranslateForm(this);
    FillTree();
    FocusChanged();
    ShowErrors();
    // A fixed-size dialog over the middle of the main window.
    setFixedSize(size());
    // Without a main window the dialog keeps its default place. With the main window's centre at
    // 500,400 and a dialog of 560 by 300, whose own centre is 279,149, the top left corner goes to
    // 221,251.
    if (QWidget* main = MainForm()) move(main->geometry().center() - rect().center());
}

void TfrmPlugInMan::BuildFace() {
    setWindowTitle(Qs(LangConst("AC_PLUGINMNG", "Správa doplňků")));
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    vstList = new QTreeWidget(this);
    vstList->setObjectName("vstList");
    vstList->setHeaderLabels({Qs(LangConst("PLG_MNG_INSTALLED", "Nainstalované doplňky"))});
    vstList->setSortingEnabled(true);
    vstList->sortByColumn(0, Qt::AscendingOrder);
    body->addWidget(vstList, 1);
    auto* right = new QVBoxLayout;
    lvMethods = new QTreeWidget(this);
    lvMethods->setObjectName("lvMethods");
    lvMethods->setHeaderLabels({Qs(LangConst("PLG_MNG_METHODS", "Metody doplňku"))});
    lvMethods->setRootIsDecorated(false);
    lvMethods->setEditTriggers(QAbstractItemView::NoEditTriggers);
    right->addWidget(lvMethods, 1);
    auto* infoCaption = new QLabel(Qs(" " + LangConst("PLG_MNG_INFO", "Informace o doplňku")), this);
    infoCaption->setObjectName("pnlInfoCaption");
    right->addWidget(infoCaption);
    mInfo = new QPlainTextEdit(this);
    mInfo->setObjectName("mInfo");
    mInfo->setReadOnly(true);
    right->addWidget(mInfo, 1);
    body->addLayout(right, 1);
    layout->addLayout(body, 1);
    PanelErrors = new QFrame(this);
    PanelErrors->setObjectName("PanelErrors");
    auto* errors = new QVBoxLayout(PanelErrors);
    lbErrorsTitle = new QLabel(PanelErrors);
    lbErrorsTitle->setObjectName("lbErrorsTitle");
    MemoErrors = new QPlainTextEdit(PanelErrors);
    MemoErrors->setObjectName("MemoErrors");
    MemoErrors->setReadOnly(true);
    errors->addWidget(lbErrorsTitle);
    errors->addWidget(MemoErrors);
    layout->addWidget(PanelErrors);
    auto* buttons = new QHBoxLayout;
    sbConfig = new QPushButton(Qs(LangConst("PLG_MNG_CONFIG", "Nastavit")), this);
    sbConfig->setObjectName("sbConfig");
    sbClose = new QPushButton(Qs(LangConst("PLG_MNG_CLOSE", "Zavřít")), this);
    sbClose->setObjectName("sbClose");
    sbClose->setDefault(true);
    buttons->addWidget(sbConfig);
    buttons->addStretch(1);
    buttons->addWidget(sbClose);
    layout->addLayout(buttons);
    resize(560, 420);
    connect(sbClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(sbConfig, &QPushButton::clicked, this, [this] { ConfigClicked(); });
    connect(vstList, &QTreeWidget::currentItemChanged, this, [this] { FocusChanged(); });
    // Connected before FillTree runs, so filling the tree also reaches Checked; filling_ makes it
    // return there.
    connect(vstList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node) { Checked(node); });
    // A double click counts as the button only when the button could be pressed, so a plug-in
    // without settings or one not loaded does nothing.
    connect(vstList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (sbConfig->isVisible() && sbConfig->isEnabled()) sbConfig->click();
    });
}

// A category node has no data under the role, and the empty QVariant gives a null pointer, the
// same result as for a null node.
TPlugInItem* TfrmPlugInMan::PlugInOf(const QTreeWidgetItem* node) {
    return node ? static_cast<TPlugInItem*>(node->data(0, kPlugInRole).value<void*>()) : nullptr;
}

int TfrmPlugInMan::ImageOf(const QTreeWidgetItem* node) { return node ? node->data(0, kImageRole).toInt() : -1; }

// Walks the category path from the top and creates the levels that are missing. "Tools\Import"
// gives a node Tools with a child Import, and a later "Tools\Export" uses the same Tools node
// again. When the split gives no part the result is null, and FillTree puts the plug-in on the top
// level.
QTreeWidgetItem* TfrmPlugInMan::CategoryNode(const std::string& category) {
    QTreeWidgetItem* current = nullptr;
    for (const std::string& part : SplitStr(category, "\\", false)) {
        QTreeWidgetItem* found = nullptr;
        const int count = current ? current->childCount() : vstList->topLevelItemCount();
        for (int i = 0; i < count && !found; ++i) {
            QTreeWidgetItem* child = current ? current->child(i) : vstList->topLevelItem(i);
            // Plug-in nodes are skipped, so a plug-in shown under the same text as a category
            // never becomes a parent.
            if (!PlugInOf(child) && SameTextUser(child->text(0).toStdString(), part)) found = child;
        }
        if (!found) {
            found = current ? new TPlugInNode(current) : new TPlugInNode(vstList);
            found->setText(0, Qs(part));
        }
        current = found;
    }
    return current;
}

void TfrmPlugInMan::FillTree() {
    // Setting texts, check states and icons emits itemChanged. Without this flag, opening the
    // dialog would write settings and show the restart message.
    filling_ = true;
    for (const auto& item : cache_.Items) {
        QTreeWidgetItem* parent = CategoryNode(item->Category);
        auto* node = parent ? new TPlugInNode(parent) : new TPlugInNode(vstList);
        node->setText(0, Qs(item->DisplayName));
        node->setData(0, kPlugInRole, QVariant::fromValue<void*>(item.get()));
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setCheckState(0, item->Enabled ? Qt::Checked : Qt::Unchecked);
    }
    // Images: a node with children the folder, a plug-in loaded or not.
    const QIcon icons[] = {style()->standardIcon(QStyle::SP_DirIcon), style()->standardIcon(QStyle::SP_DialogApplyButton),
                           style()->standardIcon(QStyle::SP_DialogCancelButton)};
    // A second pass, because a node's children are known only after all items are in. The image
    // number is also the index into icons, so the order of that array must match the kImage
    // constants.
    for (QTreeWidgetItemIterator it(vstList); *it; ++it) {
        const TPlugInItem* plugIn = PlugInOf(*it);
        const int image = (*it)->childCount() > 0 ? kImageCategory
                          : plugIn && plugIn->Loaded() ? kImageLoaded
                          : plugIn                     ? kImageUnloaded
                                                       : kImageCategory;
        (*it)->setData(0, kImageRole, image);
        (*it)->setIcon(0, icons[image]);
    }
    vstList->expandAll();
    filling_ = false;
}

void TfrmPlugInMan::ShowErrors() {
    if (cache_.VersionErrors.empty()) {
        // With no errors the window gives up the panel's height but keeps at least 200: from 420,
        // a panel of 120 leaves 300, while one of 250 would leave 170 and gives 200.
        const int height = PanelErrors->sizeHint().height();
        PanelErrors->hide();
        resize(width(), std::max(200, this->height() - height));
        return;
    }
    lbErrorsTitle->setText("Seznam nekompatibilních verzí zásuvných modulů.");
    std::string text = "Přeinstalujte prosím příslušná řešení:";
    for (const std::string& line : cache_.VersionErrors) text += "\n" + line;
    MemoErrors->setPlainText(Qs(text));
}

// Everything is cleared first, so a category or no current node leaves empty details and no
// settings button.
void TfrmPlugInMan::FocusChanged() {
    lvMethods->clear();
    sbConfig->hide();
    mInfo->clear();
    const TPlugInItem* item = PlugInOf(vstList->currentItem());
    if (!item) return;
    if (item->HasConfig()) {
        sbConfig->show();
        // A plug-in that has settings but isn't loaded shows the button greyed out.
        sbConfig->setEnabled(item->Loaded());
    }
    // The text is the description, the database platform in brackets if there is one, an empty
    // line, the path and the version.
    std::string info = item->Description + "\r\n";
    if (!item->DbPlatform.empty()) info += "(" + LangFormat("STR_IMPORTDBP", {FormatArg(item->DbPlatform)}) + ")\r\n";
    info += "\r\n" + item->Path + "\r\n" + item->VersionText;
    mInfo->setPlainText(Qs(info));
    for (const auto& method : item->Methods) {
        std::string detail = LangConst("STR_PLUGMETHODINFO") + " " + std::string(PlugInPrototypeName(method->Prototype));
        // A method without parameters gets no brackets at all.
        if (!method->Params.empty()) detail += "(" + method->Params + ")";
        auto* row = new QTreeWidgetItem(lvMethods, {Qs(method->Alias)});
        row->setData(0, Qt::UserRole, Qs(detail));
        row->setToolTip(0, Qs(detail));
    }
}

// Handles itemChanged, which also fires for changes other than the check box. Only a plug-in node
// outside FillTree gets past the test.
void TfrmPlugInMan::Checked(QTreeWidgetItem* node) {
    const TPlugInItem* item = PlugInOf(node);
    if (filling_ || !item) return;
    const bool off = node->checkState(0) != Qt::Checked;
    // Stores 1 for an unticked plug-in and 0 for a ticked one, under its Name and not its shown
    // text. The item in the cache is left unchanged, so the running program goes on as before.
    IniWriteInteger(IncludeTrailingSlash(cache_.UserFolder) + std::string(kPlugInManagerIni), "Disabled", item->Name,
                    off ? 1 : 0);
    MsgDlg(mtInformation, "Nastavení se projeví po restartu aplikace");
}

void TfrmPlugInMan::ConfigClicked() {
    // The current node may be a category, for which PlugInOf gives null and nothing happens.
    if (TPlugInItem* item = PlugInOf(vstList->currentItem())) item->Config();
}

// Without a plug-in cache no dialog opens. Otherwise the call returns only when the dialog is
// closed.
void ShowPlugInManager(QWidget* parent) {
    TPlugInCache* cache = PlugInCache();
    if (!cache) return;
    TfrmPlugInMan manager(*cache, parent);
    manager.exec();
}

}  // namespace kx
