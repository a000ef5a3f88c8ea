/*
 * Builds the settings tabs and edits the shared settings object in place. SettingsLoaded takes the
 * object and makes a tree row for each location, type and option; a row holds only the address or
 * number of what it shows. Moving the focus runs FocusChanged, which sets the buttons, fills the
 * list of property mappings and readies the one editor that fits. Edits go straight into the
 * object and the rows are then refreshed from it, while certificate and group ticks wait for
 * StoreLists. Settings must be loaded before anything can be added or changed.
 */
#include "plugins/mailvault/ui/settings/settings_pages.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <limits>

#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"

namespace mailvault {

namespace {

constexpr int kKindRole = Qt::UserRole;       // TSettingRowKind
constexpr int kIndexRole = Qt::UserRole + 1;  // category kind or other kind
constexpr int kItemRole = Qt::UserRole + 2;   // the item's address
// The same number as kKindRole, without a clash: this one is set on rows of the mapping list, the
// other on rows of the settings tree.
constexpr int kSlotRole = Qt::UserRole;       // mapping slot of a detail row

// A null row reads as kind 0 and index -1, so the result of currentItem() can be passed in
// unchecked.
int RowKind(const QTreeWidgetItem* row) { return row ? row->data(0, kKindRole).toInt() : 0; }
int RowIndex(const QTreeWidgetItem* row) { return row ? row->data(0, kIndexRole).toInt() : -1; }
QString Q(const std::string& text) { return QString::fromStdString(text); }

// The message mappings in the list's order: dmType (slot 30) last.
std::vector<size_t> MessageSlotOrder() {
    std::vector<size_t> order;
    // With 33 slots the order is 0 to 29, 31, 32, 30. The number is a slot, not a position, so it
    // is stored with each row.
    for (size_t n = 0; n < TClassMessage::kSlotCount; ++n)
        if (n != 30) order.push_back(n);
    order.push_back(30);
    return order;
}

// The row keeps a bare address and owns nothing. As the type is lost on the way, callers cast to
// TObjectDB or TClassDB first, and Address must ask for that same base; a derived pointer need not
// have the same address.
QTreeWidgetItem* NewRow(QTreeWidgetItem* parent, int kind, int index, const void* item) {
    auto* row = new QTreeWidgetItem(parent);
    row->setData(0, kKindRole, kind);
    row->setData(0, kIndexRole, index);
    row->setData(0, kItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(item)));
    return row;
}

template <typename T>
T* Address(const QTreeWidgetItem* row) {
    return reinterpret_cast<T*>(row->data(0, kItemRole).value<quintptr>());
}

QPushButton* ToolButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    button->setAccessibleName(QString::fromUtf8(caption));
    // In a dialog Qt would otherwise let Enter press such a button, also while the user is
    // finishing a value in the editor.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// Creates the three tabs with their widgets, then the fixed category rows, and connects the
// signals last. The pages hold no settings until SettingsLoaded is called.
TMailvaultSettingsPages::TMailvaultSettingsPages(QWidget* parent) : QTabWidget(parent) {
    setObjectName("PageControl2");
    // Held as a function so that the dialog can be exchanged. On cancel it returns false and
    // leaves folder as it was.
    FolderPicker = [this](std::string& folder) {
        const QString chosen = QFileDialog::getExistingDirectory(
            this, Q(kx::LangConst("STR_SELECT_PLACE", "Vyberte složku")), Q(folder), QFileDialog::DontUseNativeDialog);
        if (chosen.isEmpty()) return false;
        folder = chosen.toStdString();
        return true;
    };

    auto* general = new QWidget(this);
    general->setObjectName("tsGeneralSettings");
    auto* layout = new QVBoxLayout(general);
    auto* tools = new QHBoxLayout;
    acAdd = ToolButton(general, "acAdd", "Přidat");
    acDelete = ToolButton(general, "acDelete", "Odebrat");
    acIsComp = ToolButton(general, "acIsComp", "Firma");
    acIsComp->setCheckable(true);
    for (QPushButton* b : {acAdd, acDelete, acIsComp}) tools->addWidget(b);
    tools->addStretch(1);
    layout->addLayout(tools);
    vstSetting = new QTreeWidget(general);
    vstSetting->setObjectName("vstSetting");
    vstSetting->setAccessibleName(QString::fromUtf8("Nastavení"));
    vstSetting->setHeaderLabels({QString::fromUtf8("Nastavení"), QString::fromUtf8("Hodnota")});
    vstSetting->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    layout->addWidget(vstSetting, 3);
    auto* editor = new QHBoxLayout;
    edValue = new QLineEdit(general);
    edValue->setObjectName("edValue");
    edValue->setAccessibleName(QString::fromUtf8("Hodnota"));
    cmbYesNo = new QComboBox(general);
    cmbYesNo->setObjectName("cmbYesNo");
    cmbYesNo->setAccessibleName(QString::fromUtf8("Hodnota ano/ne"));
    edNumber = new QSpinBox(general);
    edNumber->setObjectName("edNumber");
    edNumber->setAccessibleName(QString::fromUtf8("Počet"));
    // The lower limit of 1 is the same one that OtherValueChanged applies to this value.
    edNumber->setRange(1, std::numeric_limits<int>::max());
    btnPick = ToolButton(general, "btnPick", "...");
    btnPick->setAccessibleName(QString::fromUtf8("Vybrat hodnotu"));
    btnClear = ToolButton(general, "acClear", "Vymazat");
    // The three editors share one place in the row; ShowEditor makes one of them visible at a
    // time.
    for (QWidget* w : std::initializer_list<QWidget*>{edValue, cmbYesNo, edNumber}) editor->addWidget(w, 1);
    editor->addWidget(btnPick);
    editor->addWidget(btnClear);
    layout->addLayout(editor);
    vstSettingDetail = new QTreeWidget(general);
    vstSettingDetail->setObjectName("vstSettingDetail");
    vstSettingDetail->setAccessibleName(QString::fromUtf8("Mapování vlastností"));
    vstSettingDetail->setRootIsDecorated(false);
    vstSettingDetail->setHeaderLabels({QString::fromUtf8("Položka zprávy"), QString::fromUtf8("Vlastnost")});
    layout->addWidget(vstSettingDetail, 2);
    addTab(general, QString::fromUtf8("Obecné"));

    auto* certificates = new QWidget(this);
    certificates->setObjectName("tsCertificates");
    auto* certLayout = new QVBoxLayout(certificates);
    acViewRootCert = ToolButton(certificates, "acViewRootCert", "Zobrazit certifikát");
    acViewRootCert->setEnabled(false);
    auto* certTools = new QHBoxLayout;
    certTools->addWidget(acViewRootCert);
    certTools->addStretch(1);
    certLayout->addLayout(certTools);
    lvRootCerts = new QTreeWidget(certificates);
    lvRootCerts->setObjectName("lvRootCerts");
    lvRootCerts->setAccessibleName(QString::fromUtf8("Kořenové certifikáty"));
    lvRootCerts->setRootIsDecorated(false);
    lvRootCerts->setHeaderLabels({QString::fromUtf8("Vydáno pro"), QString::fromUtf8("Platnost do"), QString::fromUtf8("Vydavatel")});
    certLayout->addWidget(lvRootCerts, 1);
    addTab(certificates, QString::fromUtf8("Certifikáty"));

    auto* groups = new QWidget(this);
    groups->setObjectName("tsSecureGroups");
    auto* groupLayout = new QVBoxLayout(groups);
    groupLayout->addWidget(new QLabel(QString::fromUtf8("Skupiny, které nové přijaté zprávy neuvidí:"), groups));
    lvSecureGroups = new QTreeWidget(groups);
    lvSecureGroups->setObjectName("lvSecureGroups");
    lvSecureGroups->setAccessibleName(QString::fromUtf8("Skupiny uživatelů"));
    lvSecureGroups->setRootIsDecorated(false);
    lvSecureGroups->setHeaderLabels({QString::fromUtf8("Skupina"), QString::fromUtf8("Uživatel")});
    groupLayout->addWidget(lvSecureGroups, 1);
    addTab(groups, QString::fromUtf8("Skupiny"));

    // Comes after all widgets exist, because BuildTree ends with UpdateActions and ShowEditor,
    // which touch the buttons, the editors and the mapping list.
    BuildTree();
    connect(vstSetting, &QTreeWidget::currentItemChanged, this, [this] {
        // The mapping list's current row belongs to the tree row just left. If it stayed,
        // FillDetail would select the same position again and ShowEditor would show a mapping
        // instead of the new row.
        vstSettingDetail->setCurrentItem(nullptr);
        FocusChanged();
    });
    connect(vstSettingDetail, &QTreeWidget::currentItemChanged, this, [this] { ShowEditor(); });
    connect(acAdd, &QPushButton::clicked, this, &TMailvaultSettingsPages::AddClick);
    connect(acDelete, &QPushButton::clicked, this, &TMailvaultSettingsPages::DeleteClick);
    connect(acIsComp, &QPushButton::clicked, this, &TMailvaultSettingsPages::IsCompClick);
    connect(btnPick, &QPushButton::clicked, this, &TMailvaultSettingsPages::PickClick);
    connect(btnClear, &QPushButton::clicked, this, &TMailvaultSettingsPages::ClearMappingClick);
    connect(acViewRootCert, &QPushButton::clicked, this, &TMailvaultSettingsPages::ViewRootCertClick);
    connect(lvRootCerts, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { acViewRootCert->setEnabled(current != nullptr); });
    // activated is sent only when the user chooses, so ShowEditor can refill the box without
    // changing the settings.
    connect(cmbYesNo, &QComboBox::activated, this, [this] {
        OtherValueChanged(RowIndex(vstSetting->currentItem()), cmbYesNo->currentText().toStdString());
    });
    // Sent on Enter or when the focus leaves, not while ShowEditor sets the number.
    connect(edNumber, &QSpinBox::editingFinished, this, [this] {
        OtherValueChanged(2, std::to_string(edNumber->value()));
    });
    connect(edValue, &QLineEdit::editingFinished, this, [this] {
        // Only the folder row is typed by hand. The signal also comes when the focus leaves an
        // unchanged text, and the comparison then spares a needless folder check.
        if (RowKind(vstSetting->currentItem()) == srOther && RowIndex(vstSetting->currentItem()) == 1 &&
            edValue->text() != RowValue(vstSetting->currentItem()))
            OtherValueChanged(1, edValue->text().toStdString());
    });
}

// Adds the seven category rows in the order of their kinds. Category finds a row by that position,
// so none may be inserted, removed or sorted.
void TMailvaultSettingsPages::BuildTree() {
    for (int kind = 0; kind <= 6; ++kind) {
        auto* row = new QTreeWidgetItem(vstSetting, {Q(CategoryCaption(kind))});
        row->setData(0, kKindRole, srCategory);
        row->setData(0, kIndexRole, kind);
        // Works only once the row belongs to a tree, which its constructor has already seen to.
        row->setFirstColumnSpanned(true);
        QFont bold = row->font(0);
        bold.setBold(true);
        row->setFont(0, bold);
        row->setBackground(0, QColor(0xdc, 0xe6, 0xf2));
    }
    UpdateActions();
    ShowEditor();
}

QTreeWidgetItem* TMailvaultSettingsPages::Category(int kind) const { return vstSetting->topLevelItem(kind); }

// Removes the rows below the categories but keeps the categories. The objects in the settings are
// untouched, since rows hold only their addresses.
void TMailvaultSettingsPages::Clear() {
    for (int kind = 0; kind <= 6; ++kind) qDeleteAll(Category(kind)->takeChildren());
    vstSettingDetail->clear();
}

// Shows a settings object and may be called again for a later load. The order counts: the pointer,
// the old rows removed, the new rows, their texts, and last the names still to be read.
void TMailvaultSettingsPages::SettingsLoaded(TKX_SettingMailvault& settings) {
    // Not owned. It is set first because RowValue and both list loaders below read from it.
    settings_ = &settings;
    Clear();
    // The inbox is one row, always there, so that a new database can pick it.
    if (!settings.InboxLocation) settings.InboxLocation = std::make_unique<TObjectMessageIn>();
    // The cast to the base matches the type that RowObject and RowClass read back from the row.
    NewRow(Category(0), srLocation, 0, static_cast<TObjectDB*>(settings.InboxLocation.get()));
    for (const auto& o : settings.OutboxLocations) NewRow(Category(1), srLocation, 1, static_cast<TObjectDB*>(o.get()));
    for (const auto& o : settings.ContactLocations) NewRow(Category(2), srLocation, 2, static_cast<TObjectDB*>(o.get()));
    for (const auto& c : settings.MessageInTypes) NewRow(Category(3), srClass, 3, static_cast<TClassDB*>(c.get()));
    for (const auto& c : settings.MessageOutTypes) NewRow(Category(4), srClass, 4, static_cast<TClassDB*>(c.get()));
    for (const auto& c : settings.ContactTypes) NewRow(Category(5), srClass, 5, static_cast<TClassDB*>(c.get()));
    // These rows stand for plain members of the settings, so they carry a number and no address.
    for (int kind = 0; kind < 4; ++kind) NewRow(Category(6), srOther, kind, nullptr);
    for (int kind = 0; kind <= 6; ++kind)
        for (int i = 0; i < Category(kind)->childCount(); ++i) RefreshRow(Category(kind)->child(i));
    // Child 1 is the folder, which matters only while saving to a folder is switched on.
    Category(6)->child(1)->setHidden(!settings.SavingPlace);
    vstSetting->expandAll();
    LoadRootCertificates();
    LoadSecureGroups();
    // The names the settings keep only by id are read, then shown. The
    // settings outlive the window, so their answers may come after it closed.
    settings.OnLoaded = [page = QPointer<TMailvaultSettingsPages>(this)](TKX_SettingMailvault&) {
        // The guarded pointer turns null when the pages are destroyed, so a late answer ends here.
        if (!page) return;
        for (int kind = 0; kind <= 6; ++kind)
            for (int i = 0; i < page->Category(kind)->childCount(); ++i) page->RefreshRow(page->Category(kind)->child(i));
        page->FillDetail();
    };
    // Called after the handler is in place, so that an answer arriving during the call is shown
    // too.
    settings.ResolveNames();
    FocusChanged();
}

// Null for rows of another kind, so callers use the result both as a test and as the object.
TObjectDB* TMailvaultSettingsPages::RowObject(QTreeWidgetItem* row) const {
    return RowKind(row) == srLocation ? Address<TObjectDB>(row) : nullptr;
}
TClassDB* TMailvaultSettingsPages::RowClass(QTreeWidgetItem* row) const {
    return RowKind(row) == srClass ? Address<TClassDB>(row) : nullptr;
}

// Tells three states apart: an id of 0 is not picked yet and shows blank, an id with a name shows
// the name, and an id without one is reported as missing. ObjectID 120 with an empty Name gives
// the bracketed text.
QString TMailvaultSettingsPages::RowValue(QTreeWidgetItem* row) const {
    if (TObjectDB* o = RowObject(row))
        return Q(!o->Name.empty() || o->ObjectID == 0
                     ? o->Name
                     : kx::LangConst("STR_OBJNOTINDB", "[záznam neexistuje v databázi]"));
    if (TClassDB* c = RowClass(row))
        return Q(!c->Name.empty() || c->ClassID == 0
                     ? c->Name
                     : kx::LangConst("STR_CLASSNOTINDB", "[typ objektu neexistuje v databázi]"));
    // Category rows, and any row before settings are loaded, have no value.
    if (RowKind(row) != srOther || !settings_) return {};
    const std::string yes = kx::LangConst("STR_YES", "Ano"), no = kx::LangConst("STR_NO", "Ne");
    switch (RowIndex(row)) {
        case 0: return Q(settings_->SavingPlace ? yes : no);
        case 1: return Q(settings_->SavingPath);
        case 2: return QString::number(settings_->MaxDownMess);
        default: return Q(settings_->AutoCreateNewContact ? yes : no);
    }
}

// Rewrites both columns from the settings and changes nothing in them, so it can be called at any
// time after an edit.
void TMailvaultSettingsPages::RefreshRow(QTreeWidgetItem* row) {
    const int kind = RowKind(row);
    if (kind == srLocation) row->setText(0, Q(kx::LangConst("STR_LOCATION", "Umístění")));
    if (kind == srClass) row->setText(0, Q(kx::LangConst("STR_CLASS_OBJECT", "Typ objektu")));
    if (kind == srOther) row->setText(0, Q(GlobalCaption(RowIndex(row))));
    row->setText(1, RowValue(row));
}

void TMailvaultSettingsPages::UpdateActions() {
    QTreeWidgetItem* row = vstSetting->currentItem();
    const int kind = RowKind(row);
    // Kinds 1 to 5 are lists that can grow; the inbox (0) is a single row and the options (6) are
    // fixed.
    acAdd->setEnabled(kind == srCategory && RowIndex(row) >= 1 && RowIndex(row) <= 5);
    // The inbox row may be picked anew but not removed.
    acDelete->setEnabled((kind == srLocation && RowIndex(row) != 0) || kind == srClass);
    // A null pointer here hides the button; only a row under the contact types (5) yields a
    // contact.
    auto* contact = RowIndex(row) == 5 ? dynamic_cast<TClassContact*>(RowClass(row)) : nullptr;
    acIsComp->setVisible(contact != nullptr);
    acIsComp->setEnabled(contact != nullptr);
    // Setting the state from code sends no clicked signal, so IsCompClick is not called back.
    acIsComp->setChecked(contact && contact->IsCompany != 0);
}

// ShowEditor comes last because it reads the mapping list's current row, which FillDetail
// rebuilds.
void TMailvaultSettingsPages::FocusChanged() {
    UpdateActions();
    FillDetail();
    ShowEditor();
}

// Returns the place that holds the mapping, not the mapping itself, so that PickClick can put a
// new one in and ClearMappingClick can empty it. Null when no mapping row is given, the tree row
// is not a type, or the slot is out of range.
std::unique_ptr<TPropertyDB>* TMailvaultSettingsPages::DetailSlot(QTreeWidgetItem* row) const {
    TClassDB* c = RowClass(vstSetting->currentItem());
    if (!row || !c) return nullptr;
    const size_t slot = row->data(0, kSlotRole).toUInt();
    if (auto* m = dynamic_cast<TClassMessage*>(c)) return slot < m->Slots.size() ? &m->Slots[slot] : nullptr;
    if (auto* k = dynamic_cast<TClassContact*>(c)) return slot < k->Slots.size() ? &k->Slots[slot] : nullptr;
    return nullptr;
}

TPropertyDB* TMailvaultSettingsPages::DetailProperty(QTreeWidgetItem* row) const {
    std::unique_ptr<TPropertyDB>* slot = DetailSlot(row);
    // Null has two sources: no slot for this row, or a slot with nothing mapped.
    return slot ? slot->get() : nullptr;
}

// Rebuilds the mapping list for the current tree row. Rows that are not types give a null class,
// both casts fail and the list stays empty.
void TMailvaultSettingsPages::FillDetail() {
    const QTreeWidgetItem* current = vstSettingDetail->currentItem();
    // Clearing destroys the rows, so the position is remembered instead of the row. It is -1 after
    // a move in the tree, where the current mapping was dropped first.
    const int keep = current ? vstSettingDetail->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(current)) : -1;
    vstSettingDetail->clear();
    TClassDB* c = RowClass(vstSetting->currentItem());
    std::vector<std::pair<size_t, std::string>> rows;
    if (dynamic_cast<TClassMessage*>(c))
        for (size_t n : MessageSlotOrder()) rows.emplace_back(n, MessageDetailCaption(n));
    else if (dynamic_cast<TClassContact*>(c))
        for (size_t n = 0; n < TClassContact::kSlotCount; ++n)
            rows.emplace_back(n, kx::LangConst("STR_DETAIL_CONTACT_" + std::to_string(n)));
    for (const auto& [slot, caption] : rows) {
        auto* row = new QTreeWidgetItem(vstSettingDetail, {Q(caption)});
        // Stored before DetailProperty is called, which reads the slot from the row.
        row->setData(0, kSlotRole, static_cast<uint>(slot));
        const TPropertyDB* p = DetailProperty(row);
        // An id of 0 counts as empty just like no property at all; an id without a name means that
        // the database does not know it.
        row->setText(1, Q(!p || p->PropertyID == 0 ? kx::LangConst("STR_EMPTY", "(prázdné)")
                          : p->Name.empty()       ? kx::LangConst("STR_NOT_IN_DB", "[vlastnost neexistuje v databázi]")
                                                  : p->Name));
        // The icon looks at the id alone: a property with id 7 and no name still gets the tick
        // mark.
        row->setIcon(0, style()->standardIcon(p && p->PropertyID ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
    }
    // The new list may be shorter than the old one, so the position is checked against it.
    if (keep >= 0 && keep < vstSettingDetail->topLevelItemCount())
        vstSettingDetail->setCurrentItem(vstSettingDetail->topLevelItem(keep));
}

// Readies one of the three editors for the current row. A current mapping row goes before the tree
// row, which stays current underneath it.
void TMailvaultSettingsPages::ShowEditor() {
    QTreeWidgetItem* row = vstSetting->currentItem();
    QTreeWidgetItem* detail = vstSettingDetail->currentItem();
    const int kind = RowKind(row), index = RowIndex(row);
    const bool other = kind == srOther;
    const bool yesNo = other && (index == 0 || index == 3);
    const bool number = other && index == 2;
    // Covers what can be chosen with the button: a mapping, a location, a type or the folder.
    const bool picked = detail || kind == srLocation || kind == srClass || (other && index == 1);
    edValue->setVisible(!yesNo && !number);
    // Only the folder can be typed; the other texts are names belonging to an id and change
    // through the picker.
    edValue->setReadOnly(!(other && index == 1));
    edValue->setEnabled(picked);
    cmbYesNo->setVisible(yesNo);
    edNumber->setVisible(number);
    btnPick->setEnabled(picked);
    btnClear->setEnabled(detail != nullptr);
    if (detail) {
        edValue->setText(detail->text(1));
    } else if (yesNo) {
        // Filled anew each time from the same constants as RowValue, so the current text is found
        // among the two entries.
        cmbYesNo->clear();
        cmbYesNo->addItems({Q(kx::LangConst("STR_YES", "Ano")), Q(kx::LangConst("STR_NO", "Ne"))});
        cmbYesNo->setCurrentText(RowValue(row));
    } else if (number) {
        // The same 1000 that OtherValueChanged falls back to.
        edNumber->setValue(settings_ ? settings_->MaxDownMess : 1000);
    } else {
        edValue->setText(kind == srCategory ? QString() : RowValue(row));
    }
}

// Takes the text of an option row, checks it and stores it. Afterwards the row and the editor are
// refreshed from the settings, so a refused or corrected input is replaced by the value in force.
void TMailvaultSettingsPages::OtherValueChanged(int kind, const std::string& text) {
    if (!settings_) return;
    const std::string yes = kx::LangConst("STR_YES", "Ano");
    switch (kind) {
        case 0:
            settings_->SavingPlace = text == "1" || text == yes;
            Category(6)->child(1)->setHidden(text != yes);
            break;
        case 1: {
            std::string reason;
            // A refused folder leaves SavingPath unchanged, and the refresh at the end puts the
            // former path back into the editor.
            if (CheckFolder(text, reason))
                settings_->SavingPath = text;
            else
                kx::MsgBox(kx::LangConst("ERR_CHECK_FOLDER", "Složku nelze použít pro soubory zpráv."),
                           kx::LangConst("STR_CHECK_FOLDER", "Kontrola složky"), kx::MB_OK | kx::MB_ICONERROR, reason);
            break;
        }
        case 2: {
            char* end = nullptr;
            const long long n = std::strtoll(text.c_str(), &end, 10);
            // The whole text must be a number from 1 to the 32-bit maximum, otherwise 1000 is
            // taken: "25" gives 25, while "25x", "0" and an empty text give 1000. strtoll caps a
            // number too large for it, so that one fails the upper limit too.
            settings_->MaxDownMess =
                !text.empty() && end && *end == 0 && n >= 1 && n <= std::numeric_limits<int32_t>::max()
                    ? static_cast<int32_t>(n)
                    : 1000;
            break;
        }
        case 3: settings_->AutoCreateNewContact = text == "1" || text == yes; break;
        default: return;
    }
    // The option's number is also its position under category 6.
    RefreshRow(Category(6)->child(kind));
    ShowEditor();
}

// Adds an empty location or type to the list of the current category; the user then picks what it
// stands for.
void TMailvaultSettingsPages::AddClick() {
    QTreeWidgetItem* category = vstSetting->currentItem();
    if (!settings_ || RowKind(category) != srCategory) return;
    const int kind = RowIndex(category);
    QTreeWidgetItem* row = nullptr;
    // base is never read; its type alone tells to which base the address is cast before it goes
    // into the row.
    const auto add = [&](auto& list, auto item, int rowKind, auto* base) {
        // Taken before the move, after which item is empty.
        auto* raw = item.get();
        if (ListAdd(list, std::move(item))) row = NewRow(category, rowKind, kind, static_cast<decltype(base)>(raw));
    };
    switch (kind) {
        case 1: add(settings_->OutboxLocations, std::make_unique<TObjectMessageOut>(), srLocation, (TObjectDB*)nullptr); break;
        case 2: add(settings_->ContactLocations, std::make_unique<TObjectContact>(), srLocation, (TObjectDB*)nullptr); break;
        case 3: add(settings_->MessageInTypes, std::make_unique<TClassMessageIn>(), srClass, (TClassDB*)nullptr); break;
        case 4: add(settings_->MessageOutTypes, std::make_unique<TClassMessageOut>(), srClass, (TClassDB*)nullptr); break;
        case 5: add(settings_->ContactTypes, std::make_unique<TClassContact>(), srClass, (TClassDB*)nullptr); break;
        default: return;
    }
    // ListAdd refused the object, so there is no row to show.
    if (!row) return;
    RefreshRow(row);
    category->setExpanded(true);
    // Sets off the currentItemChanged handler, which fills the mapping list and the editor for the
    // new row.
    vstSetting->setCurrentItem(row);
}

// Removes the row first and the object second, since drawing and the focus handlers reach the
// object through the row's address.
void TMailvaultSettingsPages::DeleteClick() {
    QTreeWidgetItem* row = vstSetting->currentItem();
    // The button's state carries the rule set in UpdateActions, so the inbox, options and
    // categories are turned away here too.
    if (!settings_ || !acDelete->isEnabled() || !row) return;
    vstSettingDetail->clear();
    // The kind and both addresses are read now, because they are gone once the row is deleted.
    const int kind = RowIndex(row);
    TObjectDB* o = RowObject(row);
    TClassDB* c = RowClass(row);
    // Moving the focus runs FocusChanged while row and object both still exist. There is always a
    // row above, at least the category.
    vstSetting->setCurrentItem(vstSetting->itemAbove(row));
    delete row;
    switch (kind) {
        // Each list needs its own type back from the base address. Kinds 1 and 2 have only o set,
        // kinds 3 to 5 only c.
        case 1: ListRemove(settings_->OutboxLocations, static_cast<TObjectMessageOut*>(o)); break;
        case 2: ListRemove(settings_->ContactLocations, static_cast<TObjectContact*>(o)); break;
        case 3: ListRemove(settings_->MessageInTypes, static_cast<TClassMessageIn*>(c)); break;
        case 4: ListRemove(settings_->MessageOutTypes, static_cast<TClassMessageOut*>(c)); break;
        case 5: ListRemove(settings_->ContactTypes, static_cast<TClassContact*>(c)); break;
        default: break;
    }
}

void TMailvaultSettingsPages::IsCompClick() {
    // Any non-zero value becomes 0. UpdateActions then sets the button from the stored value, so
    // the two cannot drift apart.
    if (auto* contact = dynamic_cast<TClassContact*>(RowClass(vstSetting->currentItem())))
        contact->IsCompany = contact->IsCompany ? 0 : 1;
    UpdateActions();
}

// Lets the user choose the value of the current mapping, location, type or folder. As in
// ShowEditor, a mapping row goes first. An empty answer from the picker changes nothing.
void TMailvaultSettingsPages::PickClick() {
    QTreeWidgetItem* row = vstSetting->currentItem();
    if (QTreeWidgetItem* detail = vstSettingDetail->currentItem()) {
        std::unique_ptr<TPropertyDB>* slot = DetailSlot(detail);
        const std::vector<std::string> lines = slot ? Picker(5) : std::vector<std::string>{};
        auto property = std::make_unique<TPropertyDB>();
        // The new property takes the slot only when its lines could be read; otherwise the former
        // mapping stays. slot is not null here, because lines is filled only when there is a slot.
        if (!lines.empty() && property->LoadFromStrings(lines)) *slot = std::move(property);
        FillDetail();
        ShowEditor();
        return;
    }
    if (TObjectDB* o = RowObject(row)) {
        const std::vector<std::string> lines = Picker(1);
        // Loaded into the existing object, so the address kept in the row stays valid.
        if (!lines.empty()) o->LoadFromStrings(lines);
    } else if (TClassDB* c = RowClass(row)) {
        const std::vector<std::string> lines = Picker(4);
        if (!lines.empty()) c->LoadFromStrings(lines);
    } else if (RowKind(row) == srOther && RowIndex(row) == 1 && settings_) {
        std::string folder = settings_->SavingPath;
        // Works on a copy, so the path reaches the settings only through the check in
        // OtherValueChanged. That call also refreshes the row and the editor, hence the return.
        if (FolderPicker && FolderPicker(folder)) OtherValueChanged(1, folder);
        return;
    } else {
        return;
    }
    RefreshRow(row);
    FillDetail();
    ShowEditor();
}

void TMailvaultSettingsPages::ClearMappingClick() {
    // An emptied slot shows the text for empty after the refill, and FillDetail selects the same
    // row again.
    if (std::unique_ptr<TPropertyDB>* slot = DetailSlot(vstSettingDetail->currentItem())) slot->reset();
    FillDetail();
    ShowEditor();
}

}  // namespace mailvault
