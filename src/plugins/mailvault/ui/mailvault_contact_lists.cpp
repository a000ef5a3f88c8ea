// The contact lists of the data box window: the contacts to search, the
// new senders with their type and class, the contacts built from searched
// boxes, and the detail lists that set a contact beside its data box.
#include <QStandardItemModel>

#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "plugins/mailvault/core/object_model.h"
#include "plugins/mailvault/ui/mailvault_choice_delegate.h"
#include "plugins/mailvault/ui/mailvault_window.h"
#include "plugins/support/app_main_request.h"
#include "plugins/support/server_commander.h"

namespace mailvault {
namespace {

QStandardItemModel* ModelOf(QTreeView* list) { return static_cast<QStandardItemModel*>(list->model()); }

void Reset(QTreeView* list, const QStringList& header) {
    ModelOf(list)->clear();
    ModelOf(list)->setHorizontalHeaderLabels(header);
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

QStringList TypeNames() {
    return Q(kx::LangConst("STR_NEWCONTACT_SELTYPE", "Nic nedělat\nZaložit nový kontakt\nPřiřadit k existujícímu záznamu"))
        .split('\n');
}

QStringList ClassNames() {
    QStringList names;
    for (const auto& c : SyncSettings().ContactTypes) names << Q(c->Name);
    return names;
}

std::string ClassNameOf(const TRecordKey& key) {
    const TClassContact* c = SyncSettings().FindContactType(key.SolID, key.ID);
    return c ? c->Name : std::string();
}

template <typename T>
T* Ptr(QTreeView* list, const char* name) {
    return static_cast<T*>(list->property(name).value<void*>());
}

// Starts editing a cell once the focus change is done; the rows may have
// been refilled by then, which leaves nothing to edit.
void OpenEditorLater(QTreeView* list, const QModelIndex& index) {
    const QPersistentModelIndex at(index);
    QMetaObject::invokeMethod(
        list, [list, at] {
            if (at.isValid()) list->edit(at);
        },
        Qt::QueuedConnection);
}

}  // namespace

void TfrmMailvault::FillContactList() {
    Reset(vstContact, {Q(kx::LangConst("STR_COL_NAME", "Název")), Q(kx::LangConst("STR_COL_DBID", "ID schránky")), {}});
    for (const TContactRow& row : ContactRows) {
        QStandardItem* name = ReadOnlyCell(row.Stored->Name);
        name->setCheckable(true);
        name->setCheckState(row.Checked ? Qt::Checked : Qt::Unchecked);
        ModelOf(vstContact)->appendRow({name, ReadOnlyCell(row.BoxID),
                                        ReadOnlyCell(row.BoxID.empty() ? kx::LangConst("STR_BT_SEARCH", "Hledat") : "")});
    }
    for (size_t i = 0; i < ContactRows.size(); ++i) vstContact->setRowHidden(static_cast<int>(i), {}, ContactRows[i].Hidden);
    // The search cells once the boxes were searched.
    vstContact->setColumnHidden(2, ContactState < 3);
    ShowContactDetail(vstContactDetail, nullptr, nullptr);
}

void TfrmMailvault::FillNewContactList() {
    const int focused = vstNewContact->currentIndex().row();
    Reset(vstNewContact, {Q(kx::LangConst("STR_COL_NAME", "Název")), Q(kx::LangConst("STR_COL_ACTION", "Akce")),
                          Q(kx::LangConst("STR_COL_CLASS", "Typ kontaktu"))});
    const QStringList types = TypeNames();
    for (const TNewContactRow& row : NewContactRows) {
        const QString type = row.Type >= 0 && row.Type < types.size() ? types[row.Type] : QString();
        QList<QStandardItem*> cells{ReadOnlyCell(NewContactName(*row.Box)), ReadOnlyCell(type.toStdString()), ReadOnlyCell(row.ClassName)};
        cells[1]->setEditable(true);
        cells[2]->setEditable(row.Type == 1 || row.Type == 2);
        ModelOf(vstNewContact)->appendRow(cells);
    }
    ShowContactDetail(vstNewContactDetail, nullptr, nullptr);
    if (focused >= 0 && focused < ModelOf(vstNewContact)->rowCount())
        vstNewContact->setCurrentIndex(ModelOf(vstNewContact)->index(focused, 0));
}

void TfrmMailvault::FillContactSearchList() {
    Reset(vstContactSearch, {Q(kx::LangConst("STR_COL_NAME", "Název")), Q(kx::LangConst("STR_COL_ADDRESS", "Adresa")),
                             Q(kx::LangConst("STR_COL_CLASS", "Typ kontaktu"))});
    for (const TContactSearchRow& row : ContactSearchRows) {
        const TVXContact* c = row.Contact.get();
        const bool keyed = c && (c->ClassKey.SolID != 0 || c->ClassKey.ID != 0);
        QList<QStandardItem*> cells{ReadOnlyCell(c ? ContactSearchName(*c) : ""), ReadOnlyCell(c ? ContactSearchAddress(*c) : ""),
                                    ReadOnlyCell(keyed ? ClassNameOf(c->ClassKey) : "")};
        cells[2]->setEditable(true);
        ModelOf(vstContactSearch)->appendRow(cells);
    }
    ShowContactDetail(vstContactSearchDetail, nullptr, nullptr);
}

void TfrmMailvault::ShowContactDetail(QTreeView* detail, const TVXContact* contact, const TVXContact* box) {
    const bool twoSided = detail != vstContactSearchDetail;
    Reset(detail, twoSided ? QStringList{{}, Q(kx::LangConst("STR_COL_STORED", "Záznam")), {},
                                         Q(kx::LangConst("STR_COL_MAILVAULT", "Datová schránka"))}
                           : QStringList{{}, Q(kx::LangConst("STR_COL_STORED", "Záznam"))});
    detail->setProperty("contact", QVariant::fromValue<void*>(const_cast<TVXContact*>(contact)));
    detail->setProperty("box", QVariant::fromValue<void*>(const_cast<TVXContact*>(box)));
    if (!contact && !box) return;
    for (size_t n : DetailRows(SyncSettings(), contact, twoSided ? box : nullptr)) {
        QList<QStandardItem*> cells{ReadOnlyCell(kx::LangConst("STR_DETAIL_CONTACT_" + std::to_string(n))),
                                    ReadOnlyCell(contact ? FormatDetailValue(*contact, n) : "")};
        cells[0]->setData(static_cast<int>(n), Qt::UserRole);
        if (twoSided) {
            const bool differ = contact && box && DetailValuesDiffer(*contact, *box, n);
            cells << ReadOnlyCell(differ ? "<<" : "") << ReadOnlyCell(box ? FormatDetailValue(*box, n) : "");
        }
        ModelOf(detail)->appendRow(cells);
    }
}

void TfrmMailvault::ContactDetailClicked(QTreeView* detail, const QModelIndex& index) {
    // The difference mark copies the data box's value into the contact.
    auto* contact = Ptr<TVXContact>(detail, "contact");
    auto* box = Ptr<TVXContact>(detail, "box");
    if (index.column() != 2 || !contact || !box) return;
    const auto n = static_cast<size_t>(ModelOf(detail)->item(index.row(), 0)->data(Qt::UserRole).toInt());
    if (!DetailValuesDiffer(*contact, *box, n)) return;
    CopyDetailValue(*box, *contact, n);
    ShowContactDetail(detail, contact, box);
}

void TfrmMailvault::vstContactClicked(const QModelIndex& index) {
    const int row = index.row();
    if (row < 0 || row >= static_cast<int>(ContactRows.size())) return;
    if (index.column() == 2 && ContactRows[static_cast<size_t>(row)].BoxID.empty() && !vstContact->isColumnHidden(2)) {
        vstContact->setCurrentIndex(index);
        ContactState = 4;
        PostContactStep();
    }
}

void TfrmMailvault::vstNewContactNewText(int row, int column, int item) {
    if (row < 0 || row >= static_cast<int>(NewContactRows.size())) return;
    TNewContactRow& r = NewContactRows[static_cast<size_t>(row)];
    if (column == 1) {
        if (item == r.Type) return;
        r.Type = item;
        r.ClassName.clear();
        r.ClassKey = {};
        r.Contact = std::make_unique<TVXContact>();
    } else if (column == 2 && r.Type == 1) {
        const TKX_SettingMailvault& settings = SyncSettings();
        if (item < 0 || item >= static_cast<int>(settings.ContactTypes.size())) return;
        const TClassContact& c = *settings.ContactTypes[static_cast<size_t>(item)];
        r.ClassName = c.Name;
        r.ClassKey = {c.SolID, c.ClassID};
        r.Contact->Set_dbID(r.Box->dbID());
        if (kx::MsgBox(kx::LangConst("STR_CONTACT_COPYALL", "Převzít do kontaktu všechny údaje datové schránky?"),
                       kx::LangConst("STR_CONFIRM", "Potvrzení"), kx::MB_YESNO | kx::MB_ICONQUESTION) == kx::IDYES)
            CopyContactData(*r.Box, *r.Contact);
        r.Contact->ClassKey = r.ClassKey;
        r.Contact->Checked = true;
    }
    FillNewContactList();
    vstNewContact->setCurrentIndex(ModelOf(vstNewContact)->index(row, column));
}

void TfrmMailvault::ContactSelClick(int row) {
    if (row < 0 || row >= static_cast<int>(NewContactRows.size())) return;
    std::vector<std::string> lines{"TCP_Connection=" + kx::ServerCommander().GetConnectionID()};
    if (kx::CallAppMainRequestList(1, lines) != 0 || lines.empty()) return;
    TObjectDB picked;
    if (!picked.LoadFromStrings(lines)) return;
    TNewContactRow& r = NewContactRows[static_cast<size_t>(row)];
    r.Contact = std::make_unique<TVXContact>();
    r.Contact->ObjectKey = {picked.SolID, picked.ObjectID};
    r.Contact->ClassKey = {static_cast<int32_t>(std::atoi(LineValue(lines, "Object_Class_DB").c_str())),
                           static_cast<int32_t>(std::atoi(LineValue(lines, "Object_Class_ID").c_str()))};
    r.Contact->Name = picked.Name;
    r.ClassKey = r.Contact->ClassKey;
    r.ClassName = picked.Name;
    r.Contact->Set_dbID(r.Box->dbID());
    r.Contact->Checked = true;
    FillNewContactList();
    vstNewContact->setCurrentIndex(ModelOf(vstNewContact)->index(row, 2));
    LoadContact(*r.Contact);
}

void TfrmMailvault::vstContactSearchNewText(int row, int item) {
    const TKX_SettingMailvault& settings = SyncSettings();
    if (row < 0 || row >= static_cast<int>(ContactSearchRows.size())) return;
    if (item < 0 || item >= static_cast<int>(settings.ContactTypes.size())) return;
    TContactSearchRow& r = ContactSearchRows[static_cast<size_t>(row)];
    if (!r.Contact) r.Contact = std::make_unique<TVXContact>();
    const TClassContact& c = *settings.ContactTypes[static_cast<size_t>(item)];
    r.Contact->ClassKey = {c.SolID, c.ClassID};
    if (r.Box) CopyContactData(*r.Box, *r.Contact);
    r.Contact->Checked = true;
    FillContactSearchList();
    vstContactSearch->setCurrentIndex(ModelOf(vstContactSearch)->index(row, 2));
}

void TfrmMailvault::actAddContact() {
    ContactSearchRows.emplace_back();
    FillContactSearchList();
    const int row = static_cast<int>(ContactSearchRows.size()) - 1;
    vstContactSearch->setCurrentIndex(ModelOf(vstContactSearch)->index(row, 0));
    ContactState = 24;
    PostContactStep();
}

void TfrmMailvault::actDelContact() {
    std::vector<int> rows;
    for (const QModelIndex& i : vstContactSearch->selectionModel()->selectedRows()) rows.push_back(i.row());
    if (rows.empty() && vstContactSearch->currentIndex().isValid()) rows.push_back(vstContactSearch->currentIndex().row());
    std::sort(rows.rbegin(), rows.rend());
    ShowContactDetail(vstContactSearchDetail, nullptr, nullptr);
    for (int row : rows)
        if (row >= 0 && row < static_cast<int>(ContactSearchRows.size()))
            ContactSearchRows.erase(ContactSearchRows.begin() + row);
    FillContactSearchList();
}

void TfrmMailvault::ConnectContactLists() {
    connect(ModelOf(vstContact), &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (item->column() != 0 || item->row() >= static_cast<int>(ContactRows.size())) return;
        TContactRow& row = ContactRows[static_cast<size_t>(item->row())];
        row.Checked = item->checkState() == Qt::Checked;
        row.Stored->Set_IsSearchMailvault(row.Checked);
    });
    connect(vstContact, &QTreeView::clicked, this, &TfrmMailvault::vstContactClicked);
    connect(vstContact->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (i.row() >= 0 && i.row() < static_cast<int>(ContactRows.size()))
            ShowContactDetail(vstContactDetail, ContactRows[static_cast<size_t>(i.row())].Stored,
                              ContactRows[static_cast<size_t>(i.row())].Box.get());
    });
    connect(vstNewContact->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (i.row() < 0 || i.row() >= static_cast<int>(NewContactRows.size())) return;
        const TNewContactRow& r = NewContactRows[static_cast<size_t>(i.row())];
        const bool keyed = r.Contact->ClassKey.SolID != 0 || r.Contact->ClassKey.ID != 0;
        ShowContactDetail(vstNewContactDetail, keyed && r.Type != 0 ? r.Contact.get() : nullptr,
                          keyed && r.Type != 0 ? r.Box : nullptr);
        // The user is led to the next choice of the row.
        if (r.Type != 0 && !r.ClassName.empty()) return;
        OpenEditorLater(vstNewContact, ModelOf(vstNewContact)->index(i.row(), r.Type == 0 ? 1 : 2));
    });
    connect(vstContactSearch->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                if (i.row() < 0 || i.row() >= static_cast<int>(ContactSearchRows.size())) return;
                const TContactSearchRow& r = ContactSearchRows[static_cast<size_t>(i.row())];
                const bool keyed = r.Contact && (r.Contact->ClassKey.SolID != 0 || r.Contact->ClassKey.ID != 0);
                ShowContactDetail(vstContactSearchDetail, keyed ? r.Contact.get() : nullptr, nullptr);
                if (!keyed) {
                    OpenEditorLater(vstContactSearch, ModelOf(vstContactSearch)->index(i.row(), 2));
                }
            });
    for (QTreeView* detail : {vstContactDetail, vstNewContactDetail})
        connect(detail, &QTreeView::clicked, this, [this, detail](const QModelIndex& i) { ContactDetailClicked(detail, i); });

    auto* newContacts = new TChoiceDelegate(vstNewContact);
    newContacts->Choices = [this](const QModelIndex& i) -> QStringList {
        if (i.row() >= static_cast<int>(NewContactRows.size())) return {};
        const TNewContactRow& r = NewContactRows[static_cast<size_t>(i.row())];
        if (i.column() == 1) return TypeNames();
        if (i.column() == 2 && r.Type == 1) return ClassNames();
        if (i.column() == 2 && r.Type == 2) return {QString()};
        return {};
    };
    newContacts->Current = [this](const QModelIndex& i) {
        return i.column() == 1 ? NewContactRows[static_cast<size_t>(i.row())].Type : -1;
    };
    newContacts->Chosen = [this](const QModelIndex& i, int item) { vstNewContactNewText(i.row(), i.column(), item); };
    newContacts->Pick = [this](const QModelIndex& i) { ContactSelClick(i.row()); };
    vstNewContact->setItemDelegate(newContacts);

    auto* searched = new TChoiceDelegate(vstContactSearch);
    searched->Choices = [](const QModelIndex& i) { return i.column() == 2 ? ClassNames() : QStringList(); };
    searched->Chosen = [this](const QModelIndex& i, int item) { vstContactSearchNewText(i.row(), item); };
    vstContactSearch->setItemDelegate(searched);
    connect(sbAddContact, &QPushButton::clicked, this, &TfrmMailvault::actAddContact);
    connect(sbDelContact, &QPushButton::clicked, this, &TfrmMailvault::actDelContact);
}

}  // namespace mailvault
