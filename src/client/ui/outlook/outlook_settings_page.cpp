#include "client/ui/outlook/outlook_settings_page.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "client/core/outlook/outlook_setting_rows.h"
#include "client/core/records/client_records.h"
#include "client/ui/connections/prop_kind_images.h"
#include "client/ui/outlook/outlook_images.h"
#include "client/ui/outlook/outlook_tree_painting.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/virtual_tree/vt_button_links.h"
#include "common/ui/virtual_tree/vt_combo_link.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

const char* const kSettingsAddTexts[] = {"OTL_ADDCONTACT", "OTL_ADDTASK", "OTL_ADDAPPOINTMENT", "OTL_ADDINBOX",
                                 "OTL_ADDSENTMAIL"};
const char* const kSettingsRemTexts[] = {"OTL_REMCONTACT", "OTL_REMTASK", "OTL_REMAPPOINTMENT", "OTL_REMINBOX",
                                 "OTL_REMSENTMAIL"};

QString SettingsQText(const std::string& text) { return QString::fromStdString(text); }

QAction* SettingsCheckItem(QMenu* menu, const char* id) {
    QAction* item = menu->addAction(SettingsQText(LangConst(id)));
    item->setCheckable(true);
    return item;
}

}  // namespace

TOutlookSettingsPage::TOutlookSettingsPage(QWidget* parent, THost host) : QWidget(parent), host_(std::move(host)) {
    setObjectName("tsSettings");
    FillPropKindImages(images_);
    BuildTools();
    SetupTree();
}

TOutlookSettingsPage::~TOutlookSettingsPage() {
    // The tree goes before the rows its handlers read.
    delete vstSettings;
    vstSettings = nullptr;
}

void TOutlookSettingsPage::BuildTools() {
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    acDefault = new QAction(SettingsQText(LangConst("OTL_DEFAULT")), this);
    acClean = new QAction(SettingsQText(LangConst("OTL_CLEAN")), this);
    acAddItem = new QAction(this);
    acRemItem = new QAction(this);
    acClearItem = new QAction(SettingsQText(LangConst("OTL_CLEARITEM")), this);
    acIsCompany = new QAction(SettingsQText(LangConst("OTL_ISCOMPANY")), this);
    acIsCompany->setCheckable(true);
    pumOtlSyncMap = new QMenu(this);
    pumOtlSyncMap->addAction(acAddItem);
    pumOtlSyncMap->addAction(acRemItem);
    pumOtlSyncMap->addAction(acClearItem);
    acCompanySeparator = pumOtlSyncMap->addSeparator();
    pumOtlSyncMap->addAction(acIsCompany);
    apmShowing = new QMenu(this);
    miContacts = SettingsCheckItem(apmShowing, "OTL_SETTING_CONTACTS");
    miTasks = SettingsCheckItem(apmShowing, "OTL_SETTING_TASKS");
    miAppointments = SettingsCheckItem(apmShowing, "OTL_SETTING_APPOINTMENTS");
    miInbox = SettingsCheckItem(apmShowing, "OTL_SETTING_INBOX");
    miSentMail = SettingsCheckItem(apmShowing, "OTL_SETTING_SENTMAIL");
    apmShowing->addSeparator();
    miShowAll = SettingsCheckItem(apmShowing, "OTL_SHOW_ALL");
    miShowSelected = SettingsCheckItem(apmShowing, "OTL_SHOW_SELECTED");
    // The clicked item has toggled its own mark already.
    connect(apmShowing, &QMenu::triggered, this, [this](QAction* item) { ApplyGroupFilter(item); });

    const auto tool = [this, tools](QToolButton*& button, QAction* action, const char* name) {
        button = new QToolButton(this);
        button->setObjectName(name);
        if (action) button->setDefaultAction(action);
        tools->addWidget(button);
    };
    tool(btnDefault, acDefault, "btnDefault");
    tool(btnClean, acClean, "btnClean");
    tool(btnItemActions, nullptr, "btnItemActions");
    btnItemActions->setText(SettingsQText(LangConst("OTL_ITEMACTIONS")));
    btnItemActions->setMenu(pumOtlSyncMap);
    btnItemActions->setPopupMode(QToolButton::InstantPopup);
    btnItemActions->setEnabled(false);
    tool(btnShowing, nullptr, "btnShowing");
    btnShowing->setText(SettingsQText(LangConst("OTL_SHOWING")));
    btnShowing->setMenu(apmShowing);
    btnShowing->setPopupMode(QToolButton::InstantPopup);
    tools->addStretch(1);
    layout->addLayout(tools);

    connect(acAddItem, &QAction::triggered, this, [this] { acAddItemExecute(); });
    connect(acRemItem, &QAction::triggered, this, [this] { acRemItemExecute(); });
    connect(acClearItem, &QAction::triggered, this, [this] { acClearItemExecute(); });
    connect(acIsCompany, &QAction::triggered, this, [this] { acIsCompanyExecute(); });
    connect(acDefault, &QAction::triggered, this, [this] {
        ClearSettingRows();
        if (host_.Default) host_.Default();
    });
    connect(acClean, &QAction::triggered, this, [this] {
        if (host_.Clean) host_.Clean();
    });
}

void TOutlookSettingsPage::SetupTree() {
    vstSettings = new TVirtualStringTree(this);
    vstSettings->setObjectName("vstSettings");
    vstSettings->AddColumn(LangConst("OTL_COL_NAME"), 240);
    vstSettings->AddColumn(LangConst("OTL_COL_VALUE"), 240);
    vstSettings->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* painting = new TOutlookTreeDelegate(vstSettings, [this](PVirtualNode node) {
        const TSettingsRow* row = Row(node);
        return row && row->Type == srGroup;
    });
    painting->StateImage = [this](PVirtualNode node, int column) {
        const int index = StateImageIndex(node, column);
        return index < 0 || !host_.OutlookImages ? QIcon() : host_.OutlookImages->Image(index);
    };
    vstSettings->setItemDelegate(painting);
    layout()->addWidget(vstSettings);
    connect(vstSettings, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pumOtlSyncMap->popup(vstSettings->viewport()->mapToGlobal(at)); });
    // Only the yes/no and field rows have a value; the others' captions span.
    vstSettings->OnGetCellIsEmpty = [this](TVirtualStringTree*, PVirtualNode node, int column, bool& empty) {
        const TSettingsRow* row = Row(node);
        empty = column > 0 && row && row->Type != srBoolean && row->Type != srProperty;
    };
    vstSettings->OnGetCellData = [this](PVirtualNode node, int column, int role) -> QVariant {
        if (role != Qt::DecorationRole) return {};
        const QIcon icon = CellImage(node, column);
        return icon.isNull() ? QVariant() : QVariant(icon);
    };
    vstSettings->OnCreateEditor = [this](TVirtualStringTree*, PVirtualNode node, int column,
                                         std::shared_ptr<IVTEditLink>& link) { CreateEditor(node, column, link); };
    vstSettings->OnNewText = [this](TVirtualStringTree*, PVirtualNode node, int column, const std::string& text) {
        TSettingsRow* row = Row(node);
        if (row && row->Type == srBoolean && row->Boolean && column == 1) row->Boolean->SetValueText(text);
        InitRow(node);
    };
    vstSettings->OnHasCheckBox = [this](PVirtualNode node) {
        const TSettingsRow* row = Row(node);
        return row && row->Type == srFolder;
    };
    vstSettings->CheckSupport = true;
    vstSettings->OnFocusChanging = [this](TVirtualStringTree*, PVirtualNode from, PVirtualNode to, int, int,
                                          bool& allowed) {
        allowed = true;
        if (from != to) FocusChanging(from, to);
    };
    connect(vstSettings->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                FocusChanged(current.isValid() ? vstSettings->FocusedNode() : nullptr);
            });
    // The user collapses no row and expands no class row; the program does both under the guard.
    connect(vstSettings, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (!expansionGuard_) SetExpandedGuarded(static_cast<PVirtualNode>(index.internalPointer()), true);
    });
    connect(vstSettings, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        auto* node = static_cast<PVirtualNode>(index.internalPointer());
        const TSettingsRow* row = Row(node);
        if (!expansionGuard_ && row && row->Type == srClass) SetExpandedGuarded(node, false);
    });
}

TSettingsRow* TOutlookSettingsPage::Row(PVirtualNode node) const {
    const auto it = rows_.find(node);
    return it == rows_.end() ? nullptr : it->second.get();
}

PVirtualNode TOutlookSettingsPage::AddRow(PVirtualNode parent, std::unique_ptr<TSettingsRow> row) {
    PVirtualNode node = vstSettings->AddChild(parent);
    const TSettingsRowType type = row->Type;
    rows_[node] = std::move(row);
    // Captions without values take the whole row.
    if (type != srBoolean && type != srProperty) SpanFirstColumn(vstSettings, node);
    InitRow(node);
    QueueDetail(node);
    return node;
}

void TOutlookSettingsPage::DeleteRow(PVirtualNode node) {
    for (PVirtualNode n = node; n; n = vstSettings->GetNext(n)) {
        // The subtree ends at the first row that is not below node.
        bool below = false;
        for (PVirtualNode p = n; p; p = p->Parent) below = below || p == node;
        if (!below) break;
        rows_.erase(n);
    }
    vstSettings->DeleteNode(node);
}

void TOutlookSettingsPage::BuildRows(const std::vector<std::string>& inboxFolders,
                                     const std::vector<std::string>& sentFolders) {
    vstSettings->BeginUpdate();
    for (int kind = 0; kind < 5; ++kind) {
        auto group = std::make_unique<TSettingsRow>();
        group->Type = srGroup;
        group->SettingKind = kind;
        group->Group = std::make_unique<TSettingGroup>(kind);
        groups_[kind] = AddRow(nullptr, std::move(group));
        if (kind == 1 || kind == 2) {
            auto yesNo = std::make_unique<TSettingsRow>();
            yesNo->Type = srBoolean;
            yesNo->SettingKind = kind;
            booleans_[kind - 1] = AddRow(groups_[kind], std::move(yesNo));
        }
        if (kind >= 3) {
            auto folders = std::make_unique<TSettingsRow>();
            folders->Type = srFolders;
            folders->SettingKind = kind;
            folders->Folders = std::make_unique<TSettingOutlookFolders>(kind - 3);
            PVirtualNode foldersRow = folders_[kind - 3] = AddRow(groups_[kind], std::move(folders));
            for (const std::string& line : kind == 3 ? inboxFolders : sentFolders) {
                auto folder = std::make_unique<TSettingsRow>();
                folder->Type = srFolder;
                folder->SettingKind = kind;
                folder->Folder = std::make_unique<TSettingOutlookFolder>(line);
                AddRow(foldersRow, std::move(folder));
            }
        }
        auto types = std::make_unique<TSettingsRow>();
        types->Type = srClassList;
        types->SettingKind = kind;
        types->Types = std::make_unique<TSettingTypes>(kind);
        classLists_[kind] = AddRow(groups_[kind], std::move(types));
    }
    expansionGuard_ = true;
    for (PVirtualNode n = vstSettings->GetFirst(); n; n = vstSettings->GetNext(n))
        if (Row(n)->Type != srClass) vstSettings->SetExpanded(n, true);
    expansionGuard_ = false;
    vstSettings->EndUpdate();
}

void TOutlookSettingsPage::ClearSettingRows() {
    vstSettings->CancelEditNode();
    for (PVirtualNode list : classLists_) {
        if (!list) continue;
        while (PVirtualNode child = vstSettings->GetFirstChild(list)) DeleteRow(child);
    }
    for (PVirtualNode yesNo : booleans_)
        if (TSettingsRow* row = yesNo ? Row(yesNo) : nullptr) {
            row->Boolean.reset();
            InitRow(yesNo);
        }
    // The queued mappings belong to classes that are about to go.
    detailQueue_.clear();
}

std::vector<TClassDB*> TOutlookSettingsPage::Classes(int kind) const {
    TOutlSyncSetting& s = host_.Setting();
    std::vector<TClassDB*> list;
    const auto take = [&](int count, auto at) {
        for (int i = 0; i < count; ++i) list.push_back(at(i));
    };
    switch (kind) {
        case 0: take(s.ContactClassCount(), [&](int i) { return s.ContactClasses(i); }); break;
        case 1: take(s.TaskClassCount(), [&](int i) { return s.TaskClasses(i); }); break;
        case 2: take(s.AppointmentClassCount(), [&](int i) { return s.AppointmentClasses(i); }); break;
        case 3: take(s.InboxClassCount(), [&](int i) { return s.InboxClasses(i); }); break;
        default: take(s.SentMailClassCount(), [&](int i) { return s.SentMailClasses(i); }); break;
    }
    return list;
}

void TOutlookSettingsPage::FillSettingTree() {
    vstSettings->BeginUpdate();
    ClearSettingRows();
    TOutlSyncSetting& setting = host_.Setting();
    for (int i = 0; i < 2; ++i) {
        Row(booleans_[i])->Boolean = std::make_unique<TSettingBoolean>(setting, i);
        InitRow(booleans_[i]);
    }
    for (int kind = 0; kind < 5; ++kind) {
        for (TClassDB* cls : Classes(kind)) AddClassRow(kind, cls, true);
        SetExpandedGuarded(classLists_[kind], true);
    }
    for (int f = 0; f < 2; ++f) {
        const std::vector<std::string>& chosen = f == 0 ? setting.InboxFolders : setting.SentFolders;
        for (PVirtualNode n = vstSettings->GetFirstChild(folders_[f]); n; n = vstSettings->GetNextSibling(n)) {
            const std::string& id = Row(n)->Folder->EntryID;
            const bool checked = std::find(chosen.begin(), chosen.end(), id) != chosen.end();
            vstSettings->SetCheckState(n, checked ? csCheckedNormal : csUncheckedNormal);
        }
    }
    vstSettings->EndUpdate();
}

PVirtualNode TOutlookSettingsPage::AddClassRow(int kind, TClassDB* cls, bool companyRule) {
    auto row = std::make_unique<TSettingsRow>();
    row->Type = srClass;
    row->SettingKind = kind;
    row->Class = cls;
    ClassImage(*cls);
    PVirtualNode classRow = AddRow(classLists_[kind], std::move(row));
    for (int r = 0; r < SettingRowCount(kind); ++r) {
        auto property = std::make_unique<TSettingsRow>();
        property->Type = srProperty;
        property->SettingKind = kind;
        property->Index = r;
        property->Property = SettingRowProperty(*cls, kind, r);
        AddRow(classRow, std::move(property));
    }
    if (companyRule) ApplyCompanyRule(classRow);
    return classRow;
}

QIcon TOutlookSettingsPage::CellImage(PVirtualNode node, int column) const {
    const TSettingsRow* row = Row(node);
    if (!row) return {};
    if (row->Type == srProperty && column == 1 && row->Property && row->Property->PropertyID != 0)
        return images_.Image(row->Property->Kind);
    if (row->Type == srClass && column == 0 && row->Class && row->Class->ImageIndex >= 0)
        return images_.Image(row->Class->ImageIndex);
    return {};
}

int TOutlookSettingsPage::StateImageIndex(PVirtualNode node, int column) const {
    const TSettingsRow* row = Row(node);
    if (!row || column != 0) return -1;
    if (row->Type == srGroup) return row->SettingKind + 1;
    if (row->Type == srProperty)
        return row->Property && row->Property->PropertyID != 0 ? kOutlookMappedImage : kOutlookUnmappedImage;
    const auto* contact = row->Type == srClass ? dynamic_cast<const TClassContactDB*>(row->Class) : nullptr;
    return contact && contact->IsCompany ? kOutlookCompanyImage : -1;
}

void TOutlookSettingsPage::ClassImage(TClassDB& cls) {
    if (cls.IconID == 0 || cls.ImageIndex != -1 || !host_.ClassIcon) return;
    const QIcon icon = host_.ClassIcon(cls.IconID);
    if (!icon.isNull()) cls.ImageIndex = images_.Add(icon);
}

void TOutlookSettingsPage::ApplyCompanyRule(PVirtualNode classRow) {
    const TSettingsRow* row = Row(classRow);
    const auto* contact = row ? dynamic_cast<const TClassContactDB*>(row->Class) : nullptr;
    if (!contact) return;
    for (PVirtualNode n = vstSettings->GetFirstChild(classRow); n; n = vstSettings->GetNextSibling(n))
        vstSettings->SetVisible(n, ContactRowVisible(contact->IsCompany, Row(n)->Index));
}

std::string TOutlookSettingsPage::CellText(PVirtualNode node, int column) const {
    const TSettingsRow* row = Row(node);
    if (!row) return {};
    switch (row->Type) {
        case srGroup: return column == 0 ? row->Group->Caption() : std::string();
        case srClassList: return column == 0 ? row->Types->Caption() : std::string();
        case srFolders: return column == 0 ? row->Folders->Caption() : std::string();
        case srFolder: return column == 0 ? row->Folder->Caption : std::string();
        case srBoolean: {
            if (column == 0) return LangConst(row->SettingKind == 1 ? "OTL_SETTING_BOOLEAN_TASK"
                                                                    : "OTL_SETTING_BOOLEAN_APPOINTMENT");
            return row->Boolean ? row->Boolean->GetValueText() : std::string();
        }
        case srClass: return column == 0 && row->Class ? row->Class->Name : std::string();
        case srProperty:
            if (column == 0) return MappingFieldCaption(row->SettingKind, row->Index);
            return row->Property ? row->Property->Name : std::string();
    }
    return {};
}

void TOutlookSettingsPage::InitRow(PVirtualNode node) {
    node->Texts = {CellText(node, 0), CellText(node, 1)};
    if (vstSettings->updatesEnabled()) vstSettings->viewport()->update();
}

void TOutlookSettingsPage::QueueDetail(PVirtualNode node) {
    // A mapping known by id only gets its name from the server.
    TSettingsRow* row = Row(node);
    if (!row) return;
    TDetailEntry entry;
    if (row->Type == srClass && row->Class && row->Class->ClassID != 0 && row->Class->Name.empty())
        entry.Class = row->Class;
    else if (row->Type == srProperty && row->Property && row->Property->PropertyID != 0 && row->Property->Name.empty())
        entry.Property = row->Property;
    else
        return;
    for (const TDetailEntry& queued : detailQueue_)
        if (queued.Class == entry.Class && queued.Property == entry.Property) return;
    detailQueue_.push_back(entry);
    if (detailQueue_.size() == 1 && host_.PostNextDetail) host_.PostNextDetail();
}

void TOutlookSettingsPage::RequestNextDetail() {
    while (!detailQueue_.empty()) {
        const TDetailEntry& entry = detailQueue_.front();
        if (entry.Class) {
            host_.SendSelect("sqlSelect", "select * from classes where sol_id=" + std::to_string(entry.Class->SolID) +
                                              " and class_id=" + std::to_string(entry.Class->ClassID));
            return;
        }
        if (entry.Property) {
            host_.SendSelect("sqlSelect",
                             "select * from properties where property_id=" + std::to_string(entry.Property->PropertyID));
            return;
        }
        detailQueue_.pop_front();  // its mapping went away
    }
    RefreshTexts();
}

void TOutlookSettingsPage::RefreshTexts() {
    for (PVirtualNode n = vstSettings->GetFirst(); n; n = vstSettings->GetNext(n)) InitRow(n);
}

void TOutlookSettingsPage::ReceiveDetail(const std::string& stream) {
    if (detailQueue_.empty()) return;
    const TDetailEntry entry = detailQueue_.front();
    detailQueue_.pop_front();
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "sqlSelect");
        if (XmlNode first = doc.root() ? doc.root().child() : XmlNode()) {
            if (entry.Class) {
                entry.Class->LoadFromRow(first);
                ClassImage(*entry.Class);
            }
            else if (entry.Property) entry.Property->LoadFromRow(first);
        }
    } catch (const std::exception&) {
        // An answer that does not parse leaves the mapping without name.
    }
    RefreshTexts();
    if (host_.PostNextDetail) host_.PostNextDetail();
}

void TOutlookSettingsPage::ForgetDetails(const TClassDB* cls) {
    for (TDetailEntry& entry : detailQueue_) {
        if (entry.Class == cls) entry = {};
        for (int i = 0; cls && entry.Property && i < cls->PropertyCount(); ++i)
            if (entry.Property == cls->GetProperty(i)) entry = {};
    }
}

int TOutlookSettingsPage::SettingKindOf(PVirtualNode node) const {
    const TSettingsRow* row = Row(node);
    if (!row) throw std::logic_error("TfrmOutlookSync - Data have to be assigned.");
    if (row->Type == srClassList) return row->SettingKind;
    if (row->Type == srClass && row->Class) {
        if (dynamic_cast<const TClassContactDB*>(row->Class)) return 0;
        if (dynamic_cast<const TClassTaskDB*>(row->Class)) return 1;
        if (dynamic_cast<const TClassAppointmentDB*>(row->Class)) return 2;
        if (dynamic_cast<const TClassInboxDB*>(row->Class)) return 3;
        if (dynamic_cast<const TClassSentMailDB*>(row->Class)) return 4;
    }
    throw std::logic_error(std::string("TfrmOutlookSync - unknown class of Data ") +
                           (row->Class ? typeid(*row->Class).name() : "TSettingsRow"));
}

void TOutlookSettingsPage::UpdateItemActions(PVirtualNode node) {
    const TSettingsRow* row = node ? Row(node) : nullptr;
    const bool list = row && row->Type == srClassList;
    const bool cls = row && row->Type == srClass && row->Class;
    const bool property = row && row->Type == srProperty;
    const bool contact = cls && row->SettingKind == 0;
    btnItemActions->setEnabled(list || cls || property);
    acAddItem->setVisible(list || cls);
    acRemItem->setVisible(cls);
    acClearItem->setVisible(cls || property);
    acIsCompany->setVisible(contact);
    acCompanySeparator->setVisible(contact);
    acAddItem->setEnabled(list || cls);
    acRemItem->setEnabled(cls);
    acClearItem->setEnabled(cls || property);
    acIsCompany->setEnabled(contact);
    if (contact) acIsCompany->setChecked(static_cast<const TClassContactDB*>(row->Class)->IsCompany);
    if (list || cls) {
        acAddItem->setText(SettingsQText(LangConst(kSettingsAddTexts[row->SettingKind])));
        acRemItem->setText(SettingsQText(LangConst(kSettingsRemTexts[row->SettingKind])));
    }
}

TClassDB* TOutlookSettingsPage::AddClass(int kind) {
    TOutlSyncSetting& s = host_.Setting();
    switch (kind) {
        case 0: return s.AddContactClass();
        case 1: return s.AddTaskClass();
        case 2: return s.AddAppointmentClass();
        case 3: return s.AddInboxClass();
        default: return s.AddSentMailClass();
    }
}

int TOutlookSettingsPage::RemoveClass(int kind, const TClassDB* cls) {
    TOutlSyncSetting& s = host_.Setting();
    switch (kind) {
        case 0: return s.RemoveContactClass(cls);
        case 1: return s.RemoveTaskClass(cls);
        case 2: return s.RemoveAppointmentClass(cls);
        case 3: return s.RemoveInboxClass(cls);
        default: return s.RemoveSentMailClass(cls);
    }
}

void TOutlookSettingsPage::acAddItemExecute() {
    PVirtualNode node = vstSettings->FocusedNode();
    const TSettingsRow* row = node ? Row(node) : nullptr;
    if (!row || (row->Type != srClassList && !(row->Type == srClass && row->Class))) return;
    const int kind = SettingKindOf(node);
    vstSettings->BeginUpdate();
    PVirtualNode classRow = AddClassRow(kind, AddClass(kind), false);
    SetExpandedGuarded(classLists_[kind], true);
    vstSettings->EndUpdate();
    vstSettings->selectionModel()->clearSelection();
    vstSettings->SetFocusedColumn(0);
    vstSettings->SetFocusedNode(classRow);
    vstSettings->SetSelected(classRow, true);
}

void TOutlookSettingsPage::acRemItemExecute() {
    PVirtualNode node = vstSettings->FocusedNode();
    TSettingsRow* row = node ? Row(node) : nullptr;
    if (!row || row->Type != srClass || !row->Class) return;
    if (host_.MessageBox(LangConst("MT_REMOVEITEM"), LangConst("MT_QUESTION"), MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    vstSettings->CancelEditNode();
    const int kind = SettingKindOf(node);
    TClassDB* cls = row->Class;
    ForgetDetails(cls);
    DeleteRow(node);  // before the class its rows point to goes
    RemoveClass(kind, cls);
}

void TOutlookSettingsPage::acClearItemExecute() {
    PVirtualNode node = vstSettings->FocusedNode();
    TSettingsRow* row = node ? Row(node) : nullptr;
    if (!row) return;
    if (row->Type == srClass && row->Class) {
        row->Class->SolID = row->Class->ClassID = 0;
        row->Class->Name.clear();
        SetExpandedGuarded(node, false);
    } else if (row->Type == srProperty && row->Property) {
        row->Property->Clear();
    } else {
        return;
    }
    InitRow(node);
}

void TOutlookSettingsPage::acIsCompanyExecute() {
    PVirtualNode node = vstSettings->FocusedNode();
    TSettingsRow* row = node ? Row(node) : nullptr;
    auto* contact = row && row->Type == srClass ? dynamic_cast<TClassContactDB*>(row->Class) : nullptr;
    if (!contact) return;
    contact->IsCompany = !contact->IsCompany;
    acIsCompany->setChecked(contact->IsCompany);
    ApplyCompanyRule(node);
    vstSettings->viewport()->update();  // the company mark
}

void TOutlookSettingsPage::ApplyGroupFilter(QAction* item) {
    QAction* groups[] = {miContacts, miTasks, miAppointments, miInbox, miSentMail};
    if (item == miShowAll) {
        for (QAction* g : groups) g->setChecked(true);
        miShowSelected->setChecked(false);
    } else if (item == miShowSelected) {
        const TOutlSyncRange& range = host_.Range();
        const bool selected[] = {range.SyncContacts, range.SyncTasks, range.SyncAppointments, range.SyncInbox,
                                 range.SyncSentMail};
        for (int i = 0; i < 5; ++i) groups[i]->setChecked(selected[i]);
        miShowAll->setChecked(false);
    } else {
        miShowAll->setChecked(false);
        miShowSelected->setChecked(false);
    }
    for (int i = 0; i < 5; ++i)
        if (groups_[i]) vstSettings->SetVisible(groups_[i], groups[i]->isChecked());
}

void TOutlookSettingsPage::StoreFolderSelection() {
    TOutlSyncSetting& setting = host_.Setting();
    for (int f = 0; f < 2; ++f) {
        std::vector<std::string>& chosen = f == 0 ? setting.InboxFolders : setting.SentFolders;
        chosen.clear();
        for (PVirtualNode n = vstSettings->GetFirstChild(folders_[f]); n; n = vstSettings->GetNextSibling(n))
            if (vstSettings->CheckState(n) == csCheckedNormal || vstSettings->CheckState(n) == csCheckedPressed)
                chosen.push_back(Row(n)->Folder->EntryID);
    }
}

void TOutlookSettingsPage::SetExpandedGuarded(PVirtualNode node, bool expanded) {
    const bool guard = expansionGuard_;
    expansionGuard_ = true;
    vstSettings->SetExpanded(node, expanded);
    expansionGuard_ = guard;
}

void TOutlookSettingsPage::FocusChanging(PVirtualNode from, PVirtualNode to) {
    const TSettingsRow* a = from ? Row(from) : nullptr;
    const TSettingsRow* b = to ? Row(to) : nullptr;
    if (a && a->Type == srClass) {
        if (!(to && to->Parent == from)) SetExpandedGuarded(from, false);
    } else if (a && a->Type == srProperty) {
        PVirtualNode classRow = from->Parent;
        if (to != classRow && !(to && to->Parent == classRow)) SetExpandedGuarded(classRow, false);
    }
    if (b && b->Type == srClass && b->Class && b->Class->ClassID != 0) SetExpandedGuarded(to, true);
}

void TOutlookSettingsPage::FocusChanged(PVirtualNode node) {
    UpdateItemActions(node);
    if (!node) return;
    const TSettingsRow* row = Row(node);
    const int column = row && row->Type == srClass ? 0 : 1;
    if (!Editable(node, column)) return;
    vstSettings->CancelEditNode();
    vstSettings->EditNode(node, column);
}

bool TOutlookSettingsPage::Editable(PVirtualNode node, int column) const {
    const TSettingsRow* row = Row(node);
    if (!row) return false;
    if (row->Type == srClass) return column == 0 && row->Class;
    if (row->Type == srBoolean) return column == 1 && row->Boolean;
    if (row->Type == srProperty) return column == 1 && row->Property;
    return false;
}

QPoint TOutlookSettingsPage::PickerPoint(PVirtualNode node) const {
    return vstSettings->viewport()->mapToGlobal(vstSettings->CellRect(node, 1).bottomRight());
}

void TOutlookSettingsPage::CreateEditor(PVirtualNode node, int column, std::shared_ptr<IVTEditLink>& link) {
    if (!Editable(node, column)) return;
    const TSettingsRow* row = Row(node);
    if (row->Type == srBoolean) {
        const QStringList items = {SettingsQText(LangConst("STR_YES")), SettingsQText(LangConst("STR_NO"))};
        const std::string current = row->Boolean->GetValueText();
        link = TComboEditLinkEx::Create(vstSettings->Color, csDropDownList, items, current,
                                        current == LangConst("STR_YES") ? 0 : 1, 8);
        return;
    }
    const bool cls = row->Type == srClass;
    link = TButtonEditLinkEx::Create(
        vstSettings->Color, false, CellText(node, column),
        [this, cls](TVirtualStringTree*, PVirtualNode n, int, std::string& text) {
            cls ? PickMappingClass(n) : PickMappingProperty(n);
            text = CellText(n, cls ? 0 : 1);
        },
        {}, 2, {}, true);
}

void TOutlookSettingsPage::PickMappingClass(PVirtualNode node) {
    TSettingsRow* row = Row(node);
    if (!row || row->Type != srClass || !row->Class || !Pickers.Class) return;
    TClassData data;
    row->Class->AssignTo(data);
    // OK on the picker's database node is no choice.
    if (!Pickers.Class(PickerPoint(node), data) || data.Key.IsEmpty()) return;
    row->Class->AssignFrom(data);
    row->Class->ImageIndex = -1;
    ClassImage(*row->Class);
    SetExpandedGuarded(node, true);
    InitRow(node);
    vstSettings->setFocus();
}

void TOutlookSettingsPage::PickMappingProperty(PVirtualNode node) {
    TSettingsRow* row = Row(node);
    if (!row || row->Type != srProperty || !row->Property || !Pickers.Property) return;
    TPropertyData data;
    row->Property->AssignTo(data);
    if (!Pickers.Property(PickerPoint(node), data) || data.Key.IsEmpty()) return;
    row->Property->AssignFrom(data);
    InitRow(node);
    vstSettings->setFocus();
}

}  // namespace kx
