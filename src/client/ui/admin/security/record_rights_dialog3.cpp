/*
 * Edits the rights that security groups have on one record. Load requests them, the answer fills
 * Groups, and the two lists show the visible groups and the rights of the focused one. Edits
 * change only Groups and mark the entry's ChangeState: 0 unchanged, 1 updated, 2 inserted, 3
 * deleted. Save writes the marked entries as one document, and the dialog closes when the answer
 * confirms it. Group rows refer to their entries by index, so Groups must not be reordered while
 * they are shown. Busy is above 0 while a request runs and holds back closing and saving.
 */
#include "client/ui/admin/security/record_rights_dialog3.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/core/records/record_readers.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/security/security_rights_cells.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/data_module_images.h"
#include "common/language/language_manager.h"
#include "common/records/dataset_fields.h"
#include "common/records/dataset_writer.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

// The names, the columns below and the fields in RightField share one order, so a right's number
// must mean the same in all three. The last two apply to the table "objects" alone, see
// RightsCount.
const char* const kRecordRightNames[] = {"Čtení", "Vkládání", "Změna", "Mazání", "Přesun", "Vazby"};
const char* const kRecordRightColumns[] = {"R_SELECT", "R_INSERT", "R_UPDATE", "R_DELETE", "R_MOVE", "R_RELS"};

// The part before the first blank: "securityForRecord 5" gives "securityForRecord". Without a
// blank find returns npos and substr keeps the whole text.
std::string RecordRightsAnswer(const std::string& text) { return text.substr(0, text.find(' ')); }

// Column 1 of the rights list: whether the right is shown pressed (fixed).
constexpr int kRecordRightFixedRole = Qt::UserRole + 2;

// Painting and the click test both use this rectangle, so a click counts exactly where the picture
// is drawn. It is centred vertically: a cell 24 high with an icon of 16 would leave 4 above it.
QRect RecordRightBox(const QRect& cell) {
    return QRect(cell.left() + 2, cell.top() + (cell.height() - kRightIconSize) / 2, kRightIconSize, kRightIconSize);
}

// The check box of a right drawn from the data module's check images; a
// click on it, or the space key, toggles a right the user may change.
class TRecordRightCheckDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.column() != 1) return QStyledItemDelegate::paint(painter, option, index);
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        // The style draws only the cell's background and selection; its own check box and text are
        // removed, or they would appear under the picture painted below.
        cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        cell.text.clear();
        QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
        // A right that can't be changed does not light up under the mouse.
        const bool checkable = index.flags() & Qt::ItemIsUserCheckable;
        const int image = RecordRightImage(index.data(Qt::CheckStateRole).toInt() == Qt::Checked,
                                           index.data(kRecordRightFixedRole).toBool(),
                                           checkable && (option.state & QStyle::State_MouseOver));
        painter->drawPixmap(RecordRightBox(option.rect), frmDM().ilChecks.Pixmap(image));
    }

    // Column 1 is handled here in full, because the base class would test the click against the
    // style's check box and not against the picture. False means that nothing was toggled.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (index.column() != 1) return QStyledItemDelegate::editorEvent(event, model, option, index);
        bool toggle = false;
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            toggle = mouse->button() == Qt::LeftButton && RecordRightBox(option.rect).contains(mouse->position().toPoint());
            break;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            toggle = key == Qt::Key_Space || key == Qt::Key_Select;
            break;
        }
        default: return false;
        }
        // Rows of a read-only dialog or of an inherited group lack this flag, so neither mouse nor
        // keyboard changes them.
        if (!toggle || !(index.flags() & Qt::ItemIsUserCheckable)) return false;
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // The change raises the list's itemChanged, through which the constructor's handler calls
        // SetRight.
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
};

}  // namespace

// The variants of a check image are reached by adding an offset to the normal one. Fixed goes
// before hot, so a fixed right keeps its pressed look under the mouse.
int RecordRightImage(bool granted, bool fixed, bool hot) {
    const int image = granted ? ckCheckCheckedNormal : ckCheckUncheckedNormal;
    return fixed ? image + kCheckPressed : hot ? image + kCheckHot : image;
}

TfrmSecurityRights::TfrmSecurityRights(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmSecurityRights");
    setWindowTitle(QString::fromStdString(LangConst("STR_SECURITYDLG", "Nastavení práv")));
    auto* layout = new QVBoxLayout(this);
    lbPage = new QLabel(this);
    lbPage->setObjectName("lbPage");
    lbPage->setTextFormat(Qt::PlainText);
    lbPageHint = new QLabel(QString::fromStdString(LangConst("STR_SECURITY_THEMEHINT", "Práva skupin na téma")), this);
    lbPageHint->setObjectName("lbPageHint");
    lbPageHint->setTextFormat(Qt::PlainText);
    lbFarInfo = new QLabel(
        QString::fromStdString(LangConst("STR_SECURITY_FARHINT", "Práva se nastavují přes témata záznamu.")), this);
    lbFarInfo->setObjectName("lbFarInfo");
    lbFarInfo->hide();
    layout->addWidget(lbPage);
    layout->addWidget(lbPageHint);
    auto* lists = new QHBoxLayout;
    vstGroups = new QTreeWidget(this);
    vstGroups->setObjectName("vstGroups");
    vstGroups->setRootIsDecorated(false);
    vstGroups->setHeaderLabels({QString::fromStdString(LangConst("STR_SECURITY_GROUP", "Skupina"))});
    vstRights = new QTreeWidget(this);
    vstRights->setObjectName("vstRights");
    vstRights->setRootIsDecorated(false);
    vstRights->setColumnCount(2);
    vstRights->setHeaderLabels({QString::fromStdString(LangConst("STR_SECURITY_RIGHTS", "Práva")), QString()});
    vstRights->setItemDelegate(new TRecordRightCheckDelegate(vstRights));
    vstRights->setMouseTracking(true);
    lists->addWidget(vstGroups, 1);
    lists->addWidget(vstRights, 1);
    layout->addLayout(lists, 1);
    auto* buttons = new QHBoxLayout;
    // Creates a button and adds it to the row at once, so the order of the calls is the order on
    // screen; the stretch between them pushes OK and Cancel to the right.
    const auto button = [&](const char* name, const std::string& text) {
        auto* b = new QPushButton(QString::fromStdString(text), this);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    sbAdd = button("sbAdd", LangConst("STR_SECURITY_ADD", "Přidat"));
    sbRemove = button("sbRemove", LangConst("STR_SECURITY_REMOVE", "Odebrat"));
    sbSetAll = button("sbSetAll", LangConst("STR_SECURITY_SETALL", "Vše povolit"));
    buttons->addStretch();
    sbOK = button("sbOK", LangConst("STR_SECURITY_OK", "OK"));
    sbCancel = button("sbCancel", LangConst("STR_SECURITY_CANCEL", "Storno"));
    layout->addLayout(buttons);
    connect(sbAdd, &QPushButton::clicked, this, [this] { AddGroups(); });
    connect(sbRemove, &QPushButton::clicked, this, [this] { RemoveGroup(); });
    connect(sbSetAll, &QPushButton::clicked, this, [this] { SetAll(); });
    connect(sbOK, &QPushButton::clicked, this, [this] { Save(); });
    connect(sbCancel, &QPushButton::clicked, this, [this] {
        // Cancel does nothing while a request runs, in line with DoClose.
        if (Busy == 0) SetModalResult(mrCancel);
    });
    connect(vstGroups, &QTreeWidget::currentItemChanged, this, [this] { ShowGroupRights(); });
    connect(vstRights, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) {
        // Filling the list raises itemChanged too, and showingRights_ keeps that from being taken
        // for an edit. The row's position serves as the right's number, so the rows must stay in
        // the order in which ShowGroupRights adds them.
        if (showingRights_ || column != 1) return;
        SetRight(vstRights->indexOfTopLevelItem(row), row->checkState(1) == Qt::Checked);
    });
}

TfrmSecurityRights::~TfrmSecurityRights() { BeginDestroy(); }

void TfrmSecurityRights::DoClose(TCloseAction& action) {
    // A request under way is waited for.
    if (Busy > 0 && !Destroying()) {
        action = caNone;
        return;
    }
    TQVC_Form::DoClose(action);
}

// Has to run before Load, which sends the key and table stored here. The table name is kept in
// lower case because the comparisons with "objects" and "themes" are exact. Without an open
// database, or with a level below kSecurityAdmins, the dialog only shows the rights.
void TfrmSecurityRights::Init(TConnectionRec* connection, const TRPL_KEY& key, const std::string& table,
                              const std::string& caption) {
    SetConnection(connection);
    TableName = AsciiLowerCase(table);
    RecordKey = key;
    ReadOnly = !OpenDatabase || OpenDatabase->GetSecurityLevel() < kSecurityAdmins;
    // The constructor's hint is the one for themes, so that table needs no change; tables other
    // than these two show the text saying that rights are set through the record's themes.
    if (TableName == "objects")
        lbPageHint->setText(QString::fromStdString(LangConst("STR_SECURITY_OBJECTHINT", "Práva skupin na objekt")));
    else if (TableName != "themes")
        lbPageHint->setText(lbFarInfo->text());
    // Without a caption the key stands in for it: database 3 and id 15 give "Klíč 3, 15" with the
    // default text.
    lbPage->setText(QString::fromStdString(
        !caption.empty() ? caption
                         : LangConst("STR_RPL_GUID_ID", "Klíč") + " " + std::to_string(key.DbID) + ", " +
                               std::to_string(key.ID)));
    UpdateButtons();
    // OK stays off until an edit turns it on.
    sbOK->setEnabled(false);
}

void TfrmSecurityRights::Load() {
    if (!Connection) return;
    // Set before the request is sent, so that the dialog can't be closed until LoadRecordRights or
    // a failure counts it down.
    Busy = 1;
    // For key 3, 15 of the themes table the arguments read "key=3,15","table=themes", each pair in
    // its own quotes.
    SendCommand("getSecurityForRecord", "\"key=" + std::to_string(RecordKey.DbID) + "," +
                                            std::to_string(RecordKey.ID) + "\",\"table=" + TableName + "\"");
}

// Limits both the loops over the rights and RightField, so the rights to move and to relations are
// neither shown nor written for tables other than "objects".
int TfrmSecurityRights::RightsCount() const { return TableName == "objects" ? 6 : 4; }

void TfrmSecurityRights::ProcessStream(TPrcResponse& r) {
    if (RecordRightsAnswer(r.StreamName) == "securityForRecord") LoadRecordRights(r.Stream);
}

void TfrmSecurityRights::ProcessCommand(TPrcResponse& r) {
    const std::string name = RecordRightsAnswer(r.Event);
    if (name == "securityForRecordsDone") {
        // Cleared before Close is called, since DoClose refuses to close while Busy is above 0.
        // The timer has the dialog as its context, so it does not fire if the dialog has been
        // deleted within the 200 ms.
        Busy = 0;
        SetModalResult(mrOk);
        QTimer::singleShot(200, this, [this] { Close(); });
    } else if (name == "commandFail" || name == "commandWarning") {
        // Groups and its marks stay as they are after a failure, so the edits are not lost and can
        // be sent again.
        if (Busy > 0) --Busy;
        UpdateButtons();
    }
}

// Reads the answer in two passes: GROUPS creates one entry for each group, then RIGHTS puts the
// rights on the entry with the same group key and makes it visible. A rights row whose group was
// not listed is passed over. AddGroups later offers the entries that are not visible.
void TfrmSecurityRights::LoadRecordRights(const std::string& bytes) {
    Groups.clear();
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(bytes, "securityForRecord");
        if (XmlNode groups = doc.root().child("GROUPS"))
            for (const XmlNode& row : groups.children("R")) {
                TSecurityRightsEntry entry;
                ReadSecurityRightsData(row, &entry, false);
                entry.GroupKey = {SelectNodeInt(row, "SECURITY_GROUPS_DB"), SelectNodeInt(row, "SECURITY_GROUPS_ID")};
                // The row describes a group and not a right, so the key by which a stored right is
                // updated or deleted is cleared.
                entry.Key = {};
                entry.RecordKey = RecordKey;
                Groups.push_back(std::move(entry));
            }
        if (XmlNode rights = doc.root().child("RIGHTS"))
            for (const XmlNode& row : rights.children("R")) {
                const TRPL_KEY group{SelectNodeInt(row, "SECURITY_GROUPS_DB"), SelectNodeInt(row, "SECURITY_GROUPS_ID")};
                for (TSecurityRightsEntry& entry : Groups) {
                    if (!(entry.GroupKey == group)) continue;
                    // The rights row is read into the same entry, so the group's name and note are
                    // set aside and put back in case the reading replaces them.
                    const std::string name = entry.Name, note = entry.Note;
                    ReadSecurityRightsData(row, &entry, true);
                    entry.Name = name, entry.Note = note, entry.GroupKey = group;
                    if (entry.Inherited) entry.RecordKey = RecordKey;
                    entry.Visible = true;
                }
            }
    } catch (const std::exception&) {
        // What was read stays.
    }
    // Reached after a failed read as well; otherwise a malformed answer would leave the dialog
    // busy and impossible to close.
    if (Busy > 0) --Busy;
    RebuildGroups();
}

void TfrmSecurityRights::RebuildGroups() {
    const TSecurityRightsEntry* focused = FocusedGroup();
    // The key is copied before the rows are cleared. Focus is restored by group key, because a
    // group's row moves when others appear or vanish.
    const TRPL_KEY keep = focused ? focused->GroupKey : TRPL_KEY{};
    // Blocked so that clearing and adding rows does not run ShowGroupRights for each change of the
    // current row.
    vstGroups->blockSignals(true);
    vstGroups->clear();
    QTreeWidgetItem* focus = nullptr;
    for (size_t i = 0; i < Groups.size(); ++i) {
        if (!Groups[i].Visible) continue;
        auto* row = new QTreeWidgetItem(vstGroups, {QString::fromStdString(Groups[i].Name)});
        row->setData(0, Qt::UserRole, static_cast<int>(i));
        // The first visible group is the fallback, and the previously focused group replaces it if
        // it is still visible.
        if (Groups[i].GroupKey == keep || !focus) focus = row;
    }
    vstGroups->blockSignals(false);
    vstGroups->setCurrentItem(focus);
    // With no visible group the current item stays null and no signal comes, so this call is what
    // empties the rights list.
    ShowGroupRights();
}

// The pointer leads into the Groups vector and holds only until entries are added or cleared. Null
// when no row is current or its index is out of range.
TSecurityRightsEntry* TfrmSecurityRights::FocusedGroup() const {
    QTreeWidgetItem* row = vstGroups->currentItem();
    if (!row) return nullptr;
    const int index = row->data(0, Qt::UserRole).toInt();
    return index >= 0 && index < static_cast<int>(Groups.size()) ? const_cast<TSecurityRightsEntry*>(&Groups[index])
                                                                 : nullptr;
}

// The index is a position in Groups, not a row number: with group 0 hidden, group 1 is found in
// row 0. An index without a row, such as -1, leaves the focus where it is.
void TfrmSecurityRights::FocusGroup(int index) {
    for (int i = 0; i < vstGroups->topLevelItemCount(); ++i)
        if (vstGroups->topLevelItem(i)->data(0, Qt::UserRole).toInt() == index)
            vstGroups->setCurrentItem(vstGroups->topLevelItem(i));
}

// Null for a number the table has no right for: 4 gives RMove for "objects" and null for "themes".
bool* TfrmSecurityRights::RightField(TSecurityRightsEntry& e, int n) const {
    bool* fields[] = {&e.RSelect, &e.RInsert, &e.RUpdate, &e.RDelete, &e.RMove, &e.RRels};
    return n >= 0 && n < RightsCount() ? fields[n] : nullptr;
}

void TfrmSecurityRights::ShowGroupRights() {
    showingRights_ = true;
    vstRights->clear();
    if (TSecurityRightsEntry* group = FocusedGroup())
        for (int n = 0; n < RightsCount(); ++n) {
            auto* row = new QTreeWidgetItem(
                vstRights, {QString::fromStdString(LangConst("STR_SECURITYRIGHTS_" + std::to_string(n), kRecordRightNames[n]))});
            Qt::ItemFlags flags = Qt::ItemIsEnabled;
            // Rights of a read-only dialog or inherited ones are fixed.
            if (!ReadOnly && !group->Inherited) flags |= Qt::ItemIsUserCheckable;
            row->setFlags(flags);
            // n is below RightsCount here, so RightField does not return null.
            const bool granted = *RightField(*group, n);
            row->setCheckState(1, granted ? Qt::Checked : Qt::Unchecked);
            // Fixed rights show pressed: granted ones of a read-only dialog
            // or an inherited group, and the denied ones inherited.
            row->setData(1, kRecordRightFixedRole, granted ? ReadOnly || group->Inherited : group->Inherited);
        }
    vstRights->resizeColumnToContents(0);
    showingRights_ = false;
    // Whether a group can be removed or given all rights depends on the focused group, so the
    // buttons follow each change of focus.
    UpdateButtons();
}

void TfrmSecurityRights::SetRight(int n, bool on) {
    TSecurityRightsEntry* group = FocusedGroup();
    if (!group || ReadOnly || group->Inherited) return;
    bool* field = RightField(*group, n);
    if (!field) return;
    *field = on;
    // A group added in this dialog keeps its 2, so it is written once as an insert with its final
    // rights and not as an update of a right that is not stored yet.
    if (group->ChangeState == 0) group->ChangeState = 1;
    sbOK->setEnabled(true);
}

void TfrmSecurityRights::SetAll() {
    if (Busy > 0 || ReadOnly || !FocusedGroup()) return;
    for (int n = 0; n < RightsCount(); ++n) SetRight(n, true);
    // SetRight changes only the entry, so the check boxes are drawn again from it.
    ShowGroupRights();
}

void TfrmSecurityRights::AddGroups() {
    if (ReadOnly) return;
    std::vector<std::string> names;
    // Offers the groups that are not listed and those listed with inherited rights, which may get
    // rights of their own.
    for (const TSecurityRightsEntry& e : Groups)
        if (!e.Visible || e.Inherited) names.push_back(e.Name);
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return CompareTextAscii(a, b) < 0; });
    if (names.empty()) return;
    if (!SecurityUGDialog({}, names, LangConst("STR_SECURITYDLG", "Nastavení práv"),
                          LangConst("STR_SECGROUPADD", "Vyberte skupiny, kterým chcete nastavit práva."), true,
                          RunDialog, this))
        return;
    int first = -1;
    for (const std::string& name : names)
        for (size_t i = 0; i < Groups.size(); ++i) {
            TSecurityRightsEntry& e = Groups[i];
            // An entry that is visible with its own rights is left alone, even if its name is the
            // same as a chosen one.
            if (e.Name != name || (e.Visible && !e.Inherited)) continue;
            // A removed right (3) is still stored, so taking the group back makes it an update
            // (1), while an unmarked entry becomes an insert (2). A group changed, removed and
            // added again thus goes 1, 3, 1.
            if (e.ChangeState == 0) e.ChangeState = 2;
            else if (e.ChangeState == 3) e.ChangeState = 1;
            e.Inherited = false;
            e.Visible = true;
            if (first < 0) first = static_cast<int>(i);
        }
    sbOK->setEnabled(true);
    RebuildGroups();
    // RebuildGroups restores the old focus, so the first added group is focused after it.
    FocusGroup(first);
    ShowGroupRights();
}

void TfrmSecurityRights::RemoveGroup() {
    TSecurityRightsEntry* group = FocusedGroup();
    if (!group || ReadOnly || group->Inherited) return;
    QTreeWidgetItem* row = vstGroups->currentItem();
    const int at = vstGroups->indexOfTopLevelItem(row);
    // The focus goes to the row below, or to the one above when the last row is removed; for a
    // single row both are null and nextIndex is -1.
    QTreeWidgetItem* next = vstGroups->topLevelItem(at + 1) ? vstGroups->topLevelItem(at + 1)
                                                            : vstGroups->topLevelItem(at - 1);
    // Kept as an index into Groups, because RebuildGroups deletes the row items.
    const int nextIndex = next ? next->data(0, Qt::UserRole).toInt() : -1;
    // A group added and removed again before saving returns to 0 and nothing is sent for it;
    // otherwise the stored right is marked for deletion.
    if (group->ChangeState == 2) {
        group->ChangeState = 0;
    } else {
        group->ChangeState = 3;
        sbOK->setEnabled(true);
    }
    // The entry is hidden but stays in Groups, so that ChangesDocument can still write its key and
    // AddGroups can offer the group again.
    group->Visible = false;
    RebuildGroups();
    FocusGroup(nextIndex);
}

// An empty string means that no entry is marked, and Save then sends nothing. Sections without
// entries are left out of the document.
std::string TfrmSecurityRights::ChangesDocument() const {
    const auto count = [&](uint8_t state) {
        return std::count_if(Groups.begin(), Groups.end(), [state](const auto& e) { return e.ChangeState == state; });
    };
    if (count(1) + count(2) + count(3) == 0) return {};
    std::string out;
    TDataSetWriter w(out, ClientDataSetOptions());
    w.BeginDocument();
    const auto rights = [&](const TSecurityRightsEntry& e) {
        // The cast is there because RightField takes a changeable entry; the field is only read
        // here.
        auto& entry = const_cast<TSecurityRightsEntry&>(e);
        for (int n = 0; n < RightsCount(); ++n) w.WriteIntegerField(kRecordRightColumns[n], *RightField(entry, n) ? 1 : 0);
    };
    const auto section = [&](const char* name, uint8_t state, auto row) {
        if (count(state) == 0) return;
        w.BeginElement(name);
        for (const TSecurityRightsEntry& e : Groups)
            if (e.ChangeState == state) {
                w.BeginRow();
                row(e);
                w.EndRow();
            }
        w.EndElement(name);
    };
    // Deleted and updated rights are named by their own key; an inserted one has none yet and is
    // described by its group and record.
    section("DELETED", 3, [&](const TSecurityRightsEntry& e) {
        w.WriteIntegerField("RPL_GUID_DB", e.Key.DbID);
        w.WriteIntegerField("RPL_GUID_ID", e.Key.ID);
    });
    section("UPDATED", 1, [&](const TSecurityRightsEntry& e) {
        w.WriteIntegerField("RPL_GUID_DB", e.Key.DbID);
        w.WriteIntegerField("RPL_GUID_ID", e.Key.ID);
        rights(e);
    });
    const bool objects = TableName == "objects";
    section("INSERTED", 2, [&](const TSecurityRightsEntry& e) {
        w.WriteIntegerField("SECURITY_GROUPS_DB", e.GroupKey.DbID);
        w.WriteIntegerField("SECURITY_GROUPS_ID", e.GroupKey.ID);
        rights(e);
        const bool empty = RecordKey.IsEmpty();
        const std::string db = std::to_string(RecordKey.DbID), id = std::to_string(RecordKey.ID);
        // The record's columns depend on the table: OBJECTS_DB and OBJECTS_ID for "objects",
        // THEMES_DB and THEMES_ID otherwise. An empty record key is passed on as an empty field.
        w.WriteField({objects ? "OBJECTS_DB" : "THEMES_DB", TDataSetFieldType::Integer, db, empty});
        w.WriteField({objects ? "OBJECTS_ID" : "THEMES_ID", TDataSetFieldType::Integer, id, empty});
    });
    w.EndDocument();
    return out;
}

void TfrmSecurityRights::Save() {
    if (Busy > 0 || ReadOnly || !Connection) return;
    const std::string doc = ChangesDocument();
    // Possible although OK is enabled, for instance after a group was added and removed again.
    if (doc.empty()) return;
    // Bars a second Save and closing until ProcessCommand gets the answer; the dialog does not
    // close from here.
    Busy = 1;
    SendStream(doc, "setSecurityForRecords", "\"table=" + TableName + "\"");
    UpdateButtons();
}

void TfrmSecurityRights::UpdateButtons() {
    sbAdd->setEnabled(!ReadOnly && Connection);
    const TSecurityRightsEntry* group = FocusedGroup();
    const bool own = sbAdd->isEnabled() && group && !group->Inherited;
    sbRemove->setEnabled(own);
    sbSetAll->setEnabled(own);
    // OK is only switched off here, never on: enabling it is left to the edits, so that it shows
    // there is something to save.
    if (ReadOnly) sbOK->setEnabled(false);
}

// Runs the dialog from creation to deletion; the answers to its requests arrive while ShowModal
// waits. True only after a save was confirmed, as mrOk is set nowhere else in the dialog;
// cancelling or a null connection gives false.
bool ShowRecordRightsDialog(const TRPL_KEY& key, const std::string& tableName, TConnectionRec* connection,
                            const std::string& caption) {
    if (!connection) return false;
    auto* dialog = new TfrmSecurityRights;
    dialog->Init(connection, key, tableName, caption);
    dialog->Load();
    const int result = dialog->ShowModal();
    delete dialog;
    return result == mrOk;
}

}  // namespace kx
