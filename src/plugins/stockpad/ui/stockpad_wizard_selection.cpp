// The wizard's selection page: sources, their materials and destinations,
// and the documents with their items that the user builds from them.
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/virtual_tree/vt_edit_links.h"
#include "plugins/stockpad/model/object_with_material.h"
#include "plugins/stockpad/ui/movement_window.h"
#include "plugins/stockpad/ui/stockpad_window_parts.h"
#include "plugins/stockpad/ui/stockpad_wizard.h"

namespace kx::stockpad {
namespace {

QString QText(const std::string& text) { return QString::fromStdString(text); }

// Reads back the object a node carries. Data holds a TModelObject pointer as an integer, so
// whoever stores one must first cast to TModelObject; a derived pointer stored directly could have
// another address. Gives null for no node, for empty Data and for an object of another class,
// which lets callers use it as a type test.
template <class T>
T* NodeObject(PVirtualNode node) {
    return node ? dynamic_cast<T*>(reinterpret_cast<TModelObject*>(node->Data)) : nullptr;
}

// The columns must exist before the resize mode is set, because section 0 has to be there.
// Stretching of the last section is turned off so that the main column alone takes the free width.
TVirtualStringTree* MakeTree(QWidget* parent, const char* name, std::initializer_list<std::string> captions) {
    auto* tree = new TVirtualStringTree(parent);
    tree->setObjectName(name);
    for (const std::string& caption : captions) tree->AddColumn(caption, 160);
    tree->Header()->setStretchLastSection(false);
    tree->Header()->setSectionResizeMode(0, QHeaderView::Stretch);  // the auto-size column
    return tree;
}

QLineEdit* MakeSearch(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setClearButtonEnabled(true);
    return edit;
}

QWidget* TreeWithSearch(QWidget* parent, TVirtualStringTree* tree, QLineEdit* search) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tree, 1);
    column->addWidget(search);
    return box;
}

bool AskYes(const std::string& question) { return MsgDlg(mtQuestion, question) == IDYES; }

// While the mouse button is down on the header the last column takes the
// free width, so that dragging a border moves only that border; on release
// the main column takes it again.
class THeaderDragSizing : public QObject {
public:
    explicit THeaderDragSizing(QHeaderView* header) : QObject(header), header_(header) {
        // The header is a scroll area, so its mouse events arrive at the viewport and the filter
        // has to sit there.
        header->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease) return false;
        const bool pressed = event->type() == QEvent::MouseButtonPress;
        // A stretched section cannot be resized by the user, so column 0 becomes interactive for
        // the time of the drag. The filter runs before the header handles the press, so the new
        // mode already applies to that drag.
        header_->setSectionResizeMode(0, pressed ? QHeaderView::Interactive : QHeaderView::Stretch);
        header_->setStretchLastSection(pressed);
        // The event is passed on in both cases; the header still needs it to start and end its own
        // drag.
        return false;
    }

private:
    QHeaderView* header_;
};

}  // namespace

// Builds the widgets once and wires them. The handlers read kind_ and manager_ when they run, so
// the same connections serve each kind that is opened later.
void TfrmStockpad::BuildSelectingPage() {
    auto* page = new QVBoxLayout(tsSelecting);
    auto* upper = new QHBoxLayout;
    vstSource = MakeTree(tsSelecting, "vstSource", {LangConst("STR_COL_STORE_SUPPLIER")});
    vstMat = MakeTree(tsSelecting, "vstMat", {LangConst("STR_COL_MATERIAL"), LangConst("STR_COL_COUNT"), LangConst("STR_COL_PRICE")});
    vstDest = MakeTree(tsSelecting, "vstDest", {LangConst("STR_COL_STORE_CUSTOMER")});
    edtSearchSource = MakeSearch(tsSelecting, "edtSearchSource");
    edtSearchMat = MakeSearch(tsSelecting, "edtSearchMat");
    edtSearchDest = MakeSearch(tsSelecting, "edtSearchDest");
    upper->addWidget(TreeWithSearch(tsSelecting, vstSource, edtSearchSource), 1);
    upper->addWidget(TreeWithSearch(tsSelecting, vstMat, edtSearchMat), 2);
    upper->addWidget(TreeWithSearch(tsSelecting, vstDest, edtSearchDest), 1);
    page->addLayout(upper, 1);

    auto* tools = new QToolBar(tsSelecting);
    tools->setObjectName("tbItems");
    acAddItem = tools->addAction(QText(LangConst("STR_ADD_ITEM")));
    acAddItem->setObjectName("acAddItem");
    acRemItem = tools->addAction(QText(LangConst("STR_REMOVE_ITEM")));
    acRemItem->setObjectName("acRemItem");
    acRemItemAll = tools->addAction(QText(LangConst("STR_REMOVE_ALL_ITEMS")));
    acRemItemAll->setObjectName("acRemItemAll");
    page->addWidget(tools);
    vstOutput = MakeTree(tsSelecting, "vstOutput", {LangConst("STR_COL_MATERIAL"), LangConst("STR_COL_COUNT"), LangConst("STR_COL_PRICE")});
    page->addWidget(vstOutput, 1);
    // Top-level nodes hang under the tree's root, whose own Parent is null, so the test picks out
    // documents. An item's Parent is its document and the next Parent is the root, so its count
    // cell stays filled.
    vstOutput->OnGetCellIsEmpty = [](TVirtualStringTree*, PVirtualNode node, int column, bool& empty) {
        empty = column == 1 && !node->Parent->Parent;  // a document's caption spans its count cell
    };
    for (TVirtualStringTree* tree : {vstSource, vstMat, vstDest}) ScaleTree(*tree, scale_);
    for (TVirtualStringTree* tree : {vstOutput, vstMat}) new THeaderDragSizing(tree->Header());
    ScaleTree(*vstOutput, scale_);

    apmSource = new QMenu(this);
    apmSource->setObjectName("apmSource");
    miAddSupplier = apmSource->addMenu(QText(LangConst("STR_ADD_SUPPLIER")));
    miAddSupplier->setObjectName("miAddSupplier");
    apmMaterial = new QMenu(this);
    apmMaterial->setObjectName("apmMaterial");
    miAddMaterial = apmMaterial->addMenu(QText(LangConst("STR_ADD_MATERIAL")));
    miAddMaterial->setObjectName("miAddMaterial");
    miMaterialOnStore = apmMaterial->addMenu(QText(LangConst("STR_MATERIAL_ON_STORE")));
    miMaterialOnStore->setObjectName("miMaterialOnStore");
    apmDestination = new QMenu(this);
    apmDestination->setObjectName("apmDestination");
    miAddCustomer = apmDestination->addMenu(QText(LangConst("STR_ADD_CUSTOMER")));
    miAddCustomer->setObjectName("miAddCustomer");

    connect(acAddItem, &QAction::triggered, this, [this] { AddItemClick(); });
    connect(acRemItem, &QAction::triggered, this, [this] { RemoveItemClick(); });
    connect(acRemItemAll, &QAction::triggered, this, [this] { RemoveAllClick(); });
    for (auto [tree, search] : {std::pair{vstSource, edtSearchSource}, std::pair{vstMat, edtSearchMat},
                                std::pair{vstDest, edtSearchDest}}) {
        connect(search, &QLineEdit::textChanged, this, [this, tree](const QString& text) { FilterTree(*tree, text); });
    }
    // Both signals are needed: the focused node can change without the selection and the other way
    // round, and the actions may depend on either. The connections belong to the present selection
    // models, so giving a tree a new model would lose them.
    for (TVirtualStringTree* tree : {vstSource, vstMat, vstDest, vstOutput}) {
        connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
        connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateActions(); });
    }
    connect(vstSource->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { SourceFocusChanged(); });
    connect(vstOutput, &QTreeView::doubleClicked, this, [this] { EditOutputItem(vstOutput->FocusedNode()); });
    // Only the name of a new material can be edited. For other cells the link stays empty.
    vstMat->OnCreateEditor = [this](TVirtualStringTree*, PVirtualNode node, int column,
                                    std::shared_ptr<IVTEditLink>& link) {
        const TMaterial* material = NodeObject<TMaterial>(node);
        if (column == 0 && material && material->IsNew)
            link = TStringEditLinkEx::Create(clWindow, true, material->Name);
    };
    vstMat->OnNewText = [this](TVirtualStringTree*, PVirtualNode node, int, const std::string& text) {
        MaterialNameEdited(node, text);
    };
    // The popup menus of the kind.
    for (TVirtualStringTree* tree : {vstSource, vstMat, vstDest}) {
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        // Income offers menus on the sources and the materials, distribution on the destinations,
        // and transfer has none. The position comes in viewport coordinates, hence the mapping
        // through the viewport.
        connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint& at) {
            QMenu* menu = nullptr;
            if (kind_ == kModeIncoming) menu = tree == vstSource ? apmSource : tree == vstMat ? apmMaterial : nullptr;
            if (kind_ == kModeDistribution && tree == vstDest) menu = apmDestination;
            if (menu) menu->popup(tree->viewport()->mapToGlobal(at));
        });
    }
}

// Nodes and menu handlers hold plain pointers to the manager's objects, so they must be cleared
// before those objects go. An open editor is cancelled first because it belongs to a node about to
// be deleted.
void TfrmStockpad::ClearTrees() {
    for (TVirtualStringTree* tree : {vstOutput, vstMat, vstSource, vstDest}) {
        tree->CancelEditNode();
        tree->Clear();
    }
    for (QMenu* menu : {miAddSupplier, miAddMaterial, miMaterialOnStore, miAddCustomer}) menu->clear();
}

// Data is set before the node gets the focus: focusing a source runs SourceFocusChanged at once,
// and that reads the partner from Data to list its materials.
void TfrmStockpad::AddPartnerNode(TVirtualStringTree& tree, TObjectDB* partner, QAction* menuItem) {
    PVirtualNode node = tree.AddChild(nullptr, partner->Name);
    node->Data = reinterpret_cast<intptr_t>(static_cast<TModelObject*>(partner));
    if (menuItem) {
        // Added once: the menu item goes.
        tree.SetFocusedNode(node);
        tree.SetSelected(node, true);
        menuItem->setVisible(false);
    }
}

// Clears the tree but not the add menu. FillSelection empties the menus through ClearTrees
// beforehand; without that a second fill would list the waiting partners twice.
void TfrmStockpad::FillPartners(TVirtualStringTree& tree, QMenu* addMenu, bool fromDestinations) {
    tree.Clear();
    const int count = fromDestinations ? manager_->DestinationCount() : manager_->SourceCount();
    for (int i = 0; i < count; ++i) {
        TObjectDB* object = fromDestinations ? manager_->GetDestination(i) : manager_->GetSource(i);
        auto* holder = dynamic_cast<TObjectWithMaterial*>(object);
        // Without an add menu the partner goes straight into the tree, with or without materials.
        // So in income an empty supplier waits in the menu, while in a transfer an empty source is
        // listed at once.
        if (addMenu && holder && !holder->HasMaterials) {
            // A partner without materials waits in the add menu.
            QAction* item = addMenu->addAction(QText(object->Name));
            connect(item, &QAction::triggered, this, [this, &tree, object, item] {
                AddPartnerNode(tree, object, item);
                UpdateActions();
            });
        } else {
            AddPartnerNode(tree, object, nullptr);
        }
    }
}

// ClearTrees has to come first, as it also empties the add menus that FillPartners only appends
// to. Suppliers can be added just in income and customers just in distribution; in the other cases
// a null menu makes FillPartners list all partners.
void TfrmStockpad::FillSelection() {
    ClearTrees();
    FillPartners(*vstSource, kind_ == kModeIncoming ? miAddSupplier : nullptr, false);
    FillPartners(*vstDest, kind_ == kModeDistribution ? miAddCustomer : nullptr, true);
    FillMaterialMenus();
    UpdateActions();
}

// Both menus end in AddMaterialClick, which tells a material type from a material by its class.
// The handlers keep the pointers, so the menus must be refilled when the manager's types or stores
// change.
void TfrmStockpad::FillMaterialMenus() {
    miAddMaterial->clear();
    for (int i = 0; i < manager_->MaterialTypeCount(); ++i) {
        TMaterialType* type = manager_->GetMaterialType(i);
        connect(miAddMaterial->addAction(QText(type->Name)), &QAction::triggered, this,
                [this, type] { AddMaterialClick(type); });
    }
    miMaterialOnStore->clear();
    for (int i = 0; i < manager_->DestinationCount(); ++i) {
        auto* store = dynamic_cast<TObjectWithMaterial*>(manager_->GetDestination(i));
        // A destination that cannot hold materials has nothing to offer and gets no submenu.
        if (!store) continue;
        QMenu* sub = miMaterialOnStore->addMenu(QText(store->Caption()));
        for (TMaterial* material : store->Materials)
            connect(sub->addAction(QText(material->Caption())), &QAction::triggered, this,
                    [this, material] { AddMaterialClick(material); });
    }
    miMaterialOnStore->menuAction()->setVisible(!miMaterialOnStore->isEmpty());
}

void TfrmStockpad::SourceFocusChanged() { ShowMaterialsOf(NodeObject<TObjectDB>(vstSource->FocusedNode())); }

// Rebuilds the material list for the focused source. A null object, or one that holds no
// materials, leaves the list empty.
void TfrmStockpad::ShowMaterialsOf(TObjectDB* object) {
    vstMat->CancelEditNode();
    vstMat->Clear();
    auto* holder = dynamic_cast<TObjectWithMaterial*>(object);
    if (holder)
        for (TMaterial* material : holder->Materials)
            vstMat->AddChild(nullptr)->Data = reinterpret_cast<intptr_t>(static_cast<TModelObject*>(material));
    // The rows were added without text, and the filter compares the text of column 0. The texts
    // must therefore be filled in first, or a search still standing in the box would hide all the
    // new rows.
    RefreshMaterials();
    FilterTree(*vstMat, edtSearchMat->text());
    UpdateActions();
}

// Rewrites the texts of the existing rows from their materials and adds or removes none. Texts are
// copies, so this must run after a change to a name, quantity or price for the tree to show it.
void TfrmStockpad::RefreshMaterials() {
    for (PVirtualNode node = vstMat->GetFirst(); node; node = vstMat->GetNext(node))
        if (const TMaterial* material = NodeObject<TMaterial>(node))
            node->Texts = {material->Caption(), material->QuantityText(), material->PriceText()};
    vstMat->viewport()->update();
}

// Compares column 0 without regard to case: "bol" keeps "Bolts M6" visible and hides "Nuts". An
// empty search shows all rows again. Nodes are only hidden, not deleted.
void TfrmStockpad::FilterTree(TVirtualStringTree& tree, const QString& search) {
    const QString wanted = search.toLower();
    for (PVirtualNode node = tree.GetFirst(); node; node = tree.GetNext(node))
        tree.SetVisible(node, wanted.isEmpty() || QText(tree.Text(node, 0)).toLower().contains(wanted));
}

// Adds a material to the focused supplier, either a fresh one of a type or a copy of one held in a
// store. Without a focused supplier nothing happens.
void TfrmStockpad::AddMaterialClick(TModelObject* carried) {
    auto* supplier = NodeObject<TObjectWithMaterial>(vstSource->FocusedNode());
    if (!supplier) return;
    TMaterial* added = nullptr;
    if (auto* type = dynamic_cast<TMaterialType*>(carried)) {
        added = supplier->AddMaterialOfType(*type);
    } else if (auto* material = dynamic_cast<TMaterial*>(carried)) {
        // The question is asked only when the supplier already has a matching material. Refusing
        // it leaves added null, and the method ends without a new row.
        if (!supplier->FindMaterial(*material) ||
            AskYes("Vybraný materiál u dodavatele již existuje. Chcete ho přesto přidat?"))
            added = supplier->AddMaterialCopy(*material);
    }
    if (!added) return;
    PVirtualNode node = vstMat->AddChild(nullptr);
    node->Data = reinterpret_cast<intptr_t>(static_cast<TModelObject*>(added));
    // The new row needs its texts before it is focused and edited. The editor then opens on column
    // 0 if the material is marked as new.
    RefreshMaterials();
    vstMat->SetFocusedNode(node);
    vstMat->SetSelected(node, true);
    vstMat->EditNode(node, 0);
}

// Takes over the edited name. Leaving the name empty withdraws the material: it is removed from
// the focused source together with its row.
void TfrmStockpad::MaterialNameEdited(PVirtualNode node, const std::string& text) {
    TMaterial* material = NodeObject<TMaterial>(node);
    if (!material) return;
    material->Name = text;
    if (material->Name.empty()) {
        if (auto* source = NodeObject<TObjectWithMaterial>(vstSource->FocusedNode())) {
            // The row goes before the material, since its Data points to the material and the
            // repaint or refresh that follows would read it.
            vstMat->DeleteNode(node);
            source->RemoveMaterial(material);
        }
    }
    RefreshMaterials();
}

// Looks for the document by identity, not by text, so adding items to the same document again
// reuses its node. A new node has no texts until RefreshOutput fills them in.
PVirtualNode TfrmStockpad::FindOrAddDocumentNode(TMoveable* document) {
    for (PVirtualNode node = vstOutput->GetFirstChild(nullptr); node; node = vstOutput->GetNextSibling(node))
        if (NodeObject<TMoveable>(node) == document) return node;
    PVirtualNode node = vstOutput->AddChild(nullptr);
    node->Data = reinterpret_cast<intptr_t>(static_cast<TModelObject*>(document));
    return node;
}

// The same lookup among the children of one document. An item edited a second time keeps its
// single row, and the document is expanded only when a row is added.
PVirtualNode TfrmStockpad::FindOrAddItemNode(PVirtualNode documentNode, TMovement* item) {
    for (PVirtualNode node = vstOutput->GetFirstChild(documentNode); node; node = vstOutput->GetNextSibling(node))
        if (NodeObject<TMovement>(node) == item) return node;
    PVirtualNode node = vstOutput->AddChild(documentNode);
    node->Data = reinterpret_cast<intptr_t>(static_cast<TModelObject*>(item));
    vstOutput->SetExpanded(documentNode, true);
    return node;
}

// Brings the page in line with the data after documents or items change. The count of a document
// is left empty to match the cell that its caption spans. Materials are refreshed too, so their
// quantity texts are read again.
void TfrmStockpad::RefreshOutput() {
    for (PVirtualNode node = vstOutput->GetFirst(); node; node = vstOutput->GetNext(node)) {
        if (const TMovement* item = NodeObject<TMovement>(node))
            node->Texts = {item->Caption(), item->QuantityText(), item->PriceText()};
        else if (const TMoveable* document = NodeObject<TMoveable>(node))
            node->Texts = {document->Caption(), {}, document->TotalPriceText()};
    }
    vstOutput->viewport()->update();
    RefreshMaterials();
    UpdateActions();
}

void TfrmStockpad::AddItemClick() {
    TObjectDB* source = NodeObject<TObjectDB>(vstSource->FocusedNode());
    TObjectDB* destination = NodeObject<TObjectDB>(vstDest->FocusedNode());
    // The action's state is checked here as well, so a call that does not come through the action
    // obeys the same condition.
    if (!source || !destination || !acAddItem->isEnabled()) return;
    vstOutput->BeginUpdate();
    // The document and its node are made before any item is confirmed, because the items need
    // both. The check after the loop takes them back if nothing was added.
    TMoveable* document = manager_->GetMoveableFor(source, destination);
    PVirtualNode documentNode = FindOrAddDocumentNode(document);
    for (PVirtualNode row : vstMat->SelectedNodes()) {
        TMaterial* material = NodeObject<TMaterial>(row);
        if (!material) continue;
        if (kind_ == kModeIncoming) {
            auto* supplier = dynamic_cast<TObjectWithMaterial*>(source);
            auto* store = dynamic_cast<TObjectWithMaterial*>(destination);
            if (supplier && store) AddIncomeItem(*document, *supplier, *store, *material, documentNode);
        } else {
            // Only a transfer passes a store, in which the material is looked up or copied. In
            // distribution the items have no destination material.
            AddMovingItem(*document, *material,
                          kind_ == kModeTransfer ? dynamic_cast<TObjectWithMaterial*>(destination) : nullptr,
                          documentNode);
        }
    }
    // If the user cancels the dialog for each of, say, three selected materials, a new document
    // has no children and is removed. A document that already had items keeps them and stays.
    if (documentNode->ChildCount() == 0) RemoveDocument(document, documentNode);
    vstOutput->EndUpdate();
    RefreshOutput();
}

// The user edits a temporary item over a clone, so cancelling leaves the document, the supplier
// and the store unchanged. Only after confirmation is the real item fetched and, if the store has
// no matching material, a copy added to the store as its destination.
void TfrmStockpad::AddIncomeItem(TMoveable& document, TObjectWithMaterial&, TObjectWithMaterial& store,
                                 TMaterial& material, PVirtualNode documentNode) {
    // The clone outlives the temporary item, which gives it back its figures.
    const std::unique_ptr<TMaterial> clone = TMaterial::Clone(material);
    auto temporary = std::make_unique<TMovement>();
    temporary->SetDestination(clone.get());
    if (EditMovement(*temporary, manager_->AllowPrice, true, true)) {
        TMovement* item = document.GetMovement(nullptr, store.FindMaterial(*clone));
        if (!item->Destination) item->SetDestination(store.AddMaterialCopy(*clone));
        item->SetQuantityAndPrice(temporary->Quantity, temporary->Price);
        FindOrAddItemNode(documentNode, item);
    }
    temporary.reset();
}

void TfrmStockpad::AddMovingItem(TMoveable& document, TMaterial& source, TObjectWithMaterial* destinationStore,
                                 PVirtualNode documentNode) {
    TMaterial* destination = destinationStore ? destinationStore->FindMaterial(source) : nullptr;
    // Must be found out before GetMovement, because afterwards the item is in the document either
    // way and a new one could not be told from an old one.
    bool existed = false;
    for (const TMovement* item : document.Movements)
        existed = existed || (item->Source == &source && item->Destination == destination);
    TMovement* item = document.GetMovement(&source, destination);
    if (EditMovement(*item, manager_->AllowPrice, false, false)) {
        // The copy is made only after confirmation. When a store lacks the material, destination
        // is null and the item has none yet; cancelling then removes the item and the store gains
        // nothing.
        if (destinationStore && !item->Destination) item->SetDestination(destinationStore->AddMaterialCopy(source));
        FindOrAddItemNode(documentNode, item);
    } else if (!existed) {
        document.RemoveMovement(item);  // a cancelled new item leaves nothing behind
    }
}

// A double click on a document finds no TMovement and does nothing. The item is edited in place,
// with its node unchanged, so refreshing the texts is enough.
void TfrmStockpad::EditOutputItem(PVirtualNode node) {
    TMovement* item = NodeObject<TMovement>(node);
    if (!item || !manager_) return;
    EditMovement(*item, manager_->AllowPrice, kind_ == kModeIncoming, false);
    RefreshOutput();
}

// The node is deleted first, as it points to the document. The caller must not use either pointer
// afterwards and has to refresh the output itself.
void TfrmStockpad::RemoveDocument(TMoveable* document, PVirtualNode node) {
    vstOutput->DeleteNode(node);
    manager_->RemoveMoveable(document);
}

void TfrmStockpad::RemoveItemClick() {
    PVirtualNode node = vstOutput->FocusedNode();
    if (!node || !manager_) return;
    if (TMovement* item = NodeObject<TMovement>(node)) {
        // The parent is read while the item's node still exists; it is needed after the deletion
        // to remove a document left empty.
        PVirtualNode documentNode = node->Parent;
        TMoveable* document = NodeObject<TMoveable>(documentNode);
        if (!document || !AskYes(LangConst("STR_DELETE_MOVEMENT", "Chcete smazat pohyb?"))) return;
        vstOutput->DeleteNode(node);
        document->RemoveMovement(item);
        // A document does not outlive its last item: removing the only item of a document also
        // removes the document, without a second question.
        if (document->Movements.Empty()) RemoveDocument(document, documentNode);
    } else if (TMoveable* document = NodeObject<TMoveable>(node)) {
        std::string question;
        switch (kind_) {
            case kModeIncoming: question = LangConst("STR_DELETE_INCOMING", "Chcete smazat příjem?"); break;
            case kModeTransfer: question = LangConst("STR_DELETE_TRANSFER", "Chcete smazat přesun?"); break;
            default: question = LangConst("STR_DELETE_DISTRIBUTION", "Chcete smazat výdej?"); break;
        }
        if (!AskYes(question)) return;
        RemoveDocument(document, node);
    }
    RefreshOutput();
}

void TfrmStockpad::RemoveAllClick() {
    if (!manager_) return;
    std::string question;
    switch (kind_) {
        case kModeIncoming: question = LangConst("STR_DELETE_ALL_INCOMING", "Chcete smazat všechny příjmy?"); break;
        case kModeTransfer: question = LangConst("STR_DELETE_ALL_TRANSFER", "Chcete smazat všechny přesuny?"); break;
        default: question = LangConst("STR_DELETE_ALL_DISTRIBUTION", "Chcete smazat všechny výdeje?"); break;
    }
    if (!AskYes(question)) return;
    // The nodes are cleared before the documents they point to. The refresh then finds no output
    // rows, but still updates the materials and the actions.
    vstOutput->Clear();
    manager_->ClearMoveables();
    RefreshOutput();
}

// Column 2 is the price in both trees. With prices allowed, income shows it only in the output,
// while transfer and distribution show it in the materials too. Without a manager both are hidden.
void TfrmStockpad::UpdatePriceColumns() {
    const bool prices = manager_ && manager_->AllowPrice;
    vstOutput->setColumnHidden(2, !prices);
    vstMat->setColumnHidden(2, !prices || kind_ == kModeIncoming);
}

}  // namespace kx::stockpad
