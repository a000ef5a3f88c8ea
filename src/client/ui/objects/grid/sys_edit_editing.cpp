// In-place editing of the system edit grid: which cells open an editor, the
// editor each row gets, and storing the edited text into the row's record.
// Nothing reaches the server before posting.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStringList>
#include <QTimer>

#include "client/core/forms/data_mapping.h"
#include "client/core/options/kartex_conf.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "client/core/records/typed_values.h"
#include "client/ui/filters/calculator.h"
#include "client/ui/objects/objects_window.h"
#include "client/ui/objects/grid/sys_edit_links.h"
#include "client/ui/objects/grid/sys_edit_values.h"
#include "common/files/process_utils.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/language/language_manager.h"
#include "common/text/time_utils.h"
#include "common/ui/model/component_model.h"
#include "common/ui/virtual_tree/vt_button_links.h"
#include "common/ui/virtual_tree/vt_combo_link.h"
#include "common/ui/virtual_tree/vt_edit_links.h"
#include "common/ui/virtual_tree/vt_memo_date_links.h"

namespace kx {

namespace {

constexpr int kSysEditDropDownCount = 8;
// SysEditDropAccepted tests the same codes as bare 0 and 1 for class and icon drops, so the values
// must change in both places.
constexpr uint8_t kCodeClass = 0, kCodeIcon = 1, kCodeName = 2, kCodeNote = 3;

QStringList ToQStringList(const std::vector<std::string>& items) {
    QStringList list;
    for (const std::string& item : items) list << ToQString(item);
    return list;
}

// Gives a combo box for values chosen from a list, or null so that CreateSysEditEditor goes on to
// the next kind of editor.
std::shared_ptr<IVTEditLink> SysEditValueEditor(const TObjPropData& p, int column, const std::string& start) {
    const bool dataTo = column == 2;
    if (p.Kind == vkLogic && p.SpecialKind != skLabeledList && !dataTo) {
        const QStringList items{ToQString(LangConst("STR_NO")), ToQString(LangConst("STR_YES"))};
        // Any number but 0 selects the second entry, so Data "1" shows yes; an empty value falls
        // back to 0 and shows no.
        const int index = StrToIntDefEx(p.Data, 0) != 0 ? 1 : 0;
        return TComboEditLinkEx::Create(clWindow, csDropDownList, items, FromQString(items[index]), index,
                                        kSysEditDropDownCount);
    }
    std::vector<std::string> values;
    FillPropertyValueStrings(values, p, dataTo ? kPartDataTo : kPartData, false);
    // A labeled list gets its combo even when it has no entries; other values need at least one.
    // Free typing stays possible unless the values are fixed or labeled.
    if (p.SpecialKind == skLabeledList || !values.empty()) {
        const bool listOnly = p.FixedValues || p.SpecialKind == skLabeledList;
        return TComboEditLinkEx::Create(clWindow, listOnly ? csDropDownList : csDropDown, ToQStringList(values), start,
                                        -1, kSysEditDropDownCount);
    }
    return nullptr;
}

// The editor of these kinds is a button that hands the value to DocPreviewBtnClick; its text is
// not the way to change them.
bool IsDocumentWindowKind(int kind) { return (kind >= 7 && kind <= 10) || kind == 14 || kind == 16; }

// A picker whose text is the value's display text, which the value
// conversions read back (the locale's own text they might not).
class TSysEditDateLink : public TDateTimeLinkEx {
public:
    TSysEditDateLink(TDateTime value, bool date, bool time, const std::string& format, int kind, int special)
        : TDateTimeLinkEx(clWindow, value, date, time, format), kind_(kind), special_(special) {}

protected:
    std::string EditorText() const override {
        const auto* picker = qobject_cast<TDateTimePickerEx*>(editor_.data());
        // Without a picker widget there is no date to format, so the base class supplies the text.
        if (!picker) return TDateTimeLinkEx::EditorText();
        return FormatValueText(DateTimeToDEF_DateTimeFormat(picker->DateTime()), kind_, special_, true);
    }

private:
    int kind_, special_;
};

// Dates, times and date-times of a value get a picker in the formats of the options.
std::shared_ptr<IVTEditLink> SysEditDateEditor(const TObjPropData& p, int column) {
    if (p.Kind < vkDate || p.Kind > 5 || p.SpecialKind == 3) return nullptr;
    const TKartexConf& conf = KartexConf();
    // The options keep FormatDateTime's syntax, where mm of a date is the month, not the minutes.
    const std::string date = conf.DateFormat.empty() ? SystemShortDateFormat() : DisplayFormatToPicker(conf.DateFormat);
    const std::string time = DisplayFormatToPicker(conf.TimeFormat);
    // Kind 4 drops the date and vkDate drops the time; what remains in the range shows both,
    // joined as date, space, time.
    const bool withDate = p.Kind != 4, withTime = p.Kind != vkDate;
    const std::string format = withDate && withTime ? date + " " + time : withDate ? date : time;
    const std::string& stored = column == 2 ? p.DataTo : p.Data;
    // An empty value opens the picker at the zero date, so the ISO conversion is not asked to read
    // an empty string.
    return std::make_shared<TSysEditDateLink>(stored.empty() ? TDateTime(0) : IsoStrToDateTime(stored), withDate,
                                              withTime, format, p.Kind, p.SpecialKind);
}

}  // namespace

void TfrmObjects4::InstallSysEditEditing() {
    vstSysEdit->OnCreateEditor = [this](TVirtualStringTree*, PVirtualNode node, int column,
                                        std::shared_ptr<IVTEditLink>& link) {
        // For a cell that may not be edited link stays as the grid passed it, and no editor is
        // created here.
        if (SysEditCellEditable(node, column)) link = CreateSysEditEditor(node, column);
    };
    vstSysEdit->OnNewText = [this](TVirtualStringTree*, PVirtualNode node, int column, const std::string& text) {
        SetSysEditValue(node, column, text);
    };
}

// The one gate for editing: the editor hook, the delayed click and the read-only flag of the
// document window all ask it, so a new restriction belongs here.
bool TfrmObjects4::SysEditCellEditable(PVirtualNode node, int column) const {
    const TSysEditRow* row = SysEditRow(node);
    // Column 0 is not editable, nor is a negative column, which means that no column was hit.
    // While a post is running the rows stay locked, so they cannot change under it.
    if (column <= 0 || !row || row->IsGroup || row->Disabled || SysEditReadOnly() || SysEditPosting) return false;
    if (row->Category == secTimes || row->Category == secSystem) return false;
    if (row->Property) return !SysEditCellIsEmpty(node, column) && SysEditPropertyCellEditable(*row->Property, column);
    if (row->Relation) return !row->Relation->TargetNA;
    if (!row->Object || column != 1) return false;
    // Objects with a system flag keep their class.
    if (row->Code == kCodeClass) return row->Object->SystemFlag == 0;
    return row->Code == kCodeIcon || row->Code == kCodeName || row->Code == kCodeNote;
}

std::shared_ptr<IVTEditLink> TfrmObjects4::CreateSysEditEditor(PVirtualNode node, int column) {
    TSysEditRow* row = SysEditRow(node);
    if (!row) return nullptr;
    if (row->Property) {
        // The extension is plain text whatever the kind, so it is settled before the editors that
        // depend on the kind.
        if (column == 3) return TStringEditLinkEx::Create(clWindow, true, row->Property->Extension);
        const TObjPropData& p = *row->Property;
        const std::string start = SysEditText(node, column);
        // The first editor that fits wins, so the order matters: a number with a list of values
        // gets the combo here and never reaches the calculator below.
        if (auto link = SysEditValueEditor(p, column, start)) return link;
        if (auto link = SysEditDateEditor(p, column)) return link;
        if (IsDocumentWindowKind(p.Kind))
            return TButtonEditLinkEx::Create(
                clWindow, true, start,
                [this](TVirtualStringTree*, PVirtualNode n, int, std::string&) { DocPreviewBtnClick(n); }, QPixmap(),
                2, {}, true);
        if (p.Kind == vkLinkLabel || p.Kind == vkFileLink) {
            const bool web = p.Kind == vkLinkLabel;
            // The lambda copies web instead of keeping p, so a click does not depend on the row's
            // record still being there. Both handlers only read the text.
            return TButtonEditLinkEx::Create(
                clWindow, true, start,
                [this, web](TVirtualStringTree*, PVirtualNode, int, std::string& text) {
                    web ? WWWRefBtnClick(text) : FileRefBtnClick(text);
                },
                QPixmap(), 2, {}, false);
        }
        if (p.Kind == vkInteger || p.Kind == vkReal) {
            // Numbers get the calculator behind the "..." button.
            const bool integer = p.Kind == vkInteger;
            return TButtonEditLinkEx::Create(
                clWindow, true, start,
                [this, integer](TVirtualStringTree* tree, PVirtualNode n, int c, std::string& text) {
                    const QRect cell = tree->CellRect(n, c);
                    const QPoint at = tree->viewport()->mapToGlobal(cell.bottomRight());
                    // A calculator closed without a result leaves both the editor and the row as
                    // they were.
                    if (!ExecuteCalculator(SysEditRow(n) && SysEditRow(n)->Property ? SysEditRow(n)->Property->Name
                                                                                    : "",
                                           at, text, 6, integer))
                        return;
                    // The calculator took the focus and so ended the edit: its result goes to the row itself.
                    if (tree->IsEditing()) return;
                    // The rows may have been rebuilt while the calculator was open, which would
                    // leave n dangling. It is therefore only compared by address with the live
                    // nodes, and the result is dropped when none matches.
                    for (PVirtualNode x = tree->GetFirst(); x; x = tree->GetNext(x))
                        if (x == n) return SetSysEditValue(n, c, text);
                },
                QPixmap(), 2, {}, false);
        }
        return TStringEditLinkEx::Create(clWindow, true, start);
    }
    // The target comes from RelBtnClick, not from typing: SetSysEditValue ignores text for link
    // rows, as it does for the class and icon rows.
    if (row->Relation)
        return TButtonEditLinkEx::Create(
            clWindow, true, row->Relation->TargetName,
            [this](TVirtualStringTree*, PVirtualNode n, int, std::string&) { RelBtnClick(n); }, QPixmap(), 2, {},
            true);
    if (row->Object && row->Code == kCodeClass)
        return TButtonEditLinkEx::Create(
            clWindow, true, SysEditText(node, 1),
            [this](TVirtualStringTree*, PVirtualNode n, int, std::string&) { ClassBtnClick(n); }, QPixmap(), 2, {},
            true);
    if (row->Object && row->Code == kCodeIcon)
        return TSpeedButtonEditLinkEx::Create(
            QPixmap(), [this](TVirtualStringTree*, PVirtualNode n, int) { IconBtnClick(n); }, 1, {}, 0, 0, false);
    // The field shown follows the same version test that SetSysEditValue passes when storing; if
    // the two differed, the edit would start from one name and change another.
    if (row->Object && row->Code == kCodeName)
        return TStringEditLinkEx::Create(clWindow, true, GetDbVersion() >= 4 ? row->Object->OName : row->Object->Name);
    if (row->Object && row->Code == kCodeNote)
        return TMemoEditLinkEx::Create(clWindow, true, true, true, ssVertical, row->Object->Note, 0, 0);
    return nullptr;
}

// Takes the text from the in-place editors and from the calculator. It stores the text in the
// record, then refreshes the cached cell texts and marks the edit as modified; problems found
// while storing are shown last, when row and grid already agree.
void TfrmObjects4::SetSysEditValue(PVirtualNode node, int column, const std::string& text) {
    TSysEditRow* row = SysEditRow(node);
    if (!row || row->IsGroup) return;
    TCheckMsgs msgs;
    if (row->Property) {
        StoreSysEditPropertyText(*row->Property, column, text, msgs);
    } else if (row->Object && row->Code == kCodeName) {
        StoreSysEditObjectName(*row->Object, text, GetDbVersion() >= 4);
        vstTree->viewport()->update();
    } else if (row->Object && row->Code == kCodeNote) {
        row->Object->Note = text;
        vstTree->viewport()->update();
    } else {
        // Rows without a text of their own leave here, before anything is marked as changed.
        return;
    }
    // An inserted row keeps its state, since marking it modified would lose the fact that it is
    // new.
    if (row->State != rsInserted) row->State = rsModified;
    // The node holds copies of the cell texts, so all four are rebuilt from the record; otherwise
    // the grid would go on painting the old ones.
    for (int c = 0; c < 4; ++c) node->Texts[static_cast<size_t>(c)] = SysEditText(node, c);
    vstSysEdit->viewport()->update();
    SetSysEditModified(true);
    // The invalid text stays in the row; posting checks it again.
    if (msgs.Count() > 0) MessageBox(1, LangConst("MT_INVALIDVALUES", "Některé údaje jsou chybně zadány."), msgs.GetText());
}

// A click on the cell that already has the focus opens its editor, but only after the double-click
// time, which leaves room for a double click to be told apart.
void TfrmObjects4::SysEditClicked(QPoint viewportPoint) {
    PVirtualNode node = vstSysEdit->NodeAt(viewportPoint);
    const int column = vstSysEdit->header()->logicalIndexAt(viewportPoint.x());
    if (!node || vstSysEdit->IsEditing() || node != vstSysEdit->FocusedNode() ||
        column != vstSysEdit->FocusedColumn() || !SysEditCellEditable(node, column))
        return;
    // The parent doubles as a mark that the timer is set up. Connecting on each click would add
    // another handler every time.
    if (sysEditClickEdit_.parent() != this) {
        sysEditClickEdit_.setParent(this);
        sysEditClickEdit_.setSingleShot(true);
        connect(&sysEditClickEdit_, &QTimer::timeout, this, [this] {
            // The focus may have moved during the wait, so the cell and its right to be edited are
            // read anew instead of being kept from the click.
            PVirtualNode focused = vstSysEdit->FocusedNode();
            const int at = vstSysEdit->FocusedColumn();
            if (!vstSysEdit->IsEditing() && focused && SysEditRow(focused) && SysEditCellEditable(focused, at))
                vstSysEdit->EditNode(focused, at);
        });
    }
    // Starting a running timer restarts it, so the wait counts from the last click.
    sysEditClickEdit_.start(QApplication::doubleClickInterval());
}

// Keeps the first key typed during the wait: pressing "a" opens the editor at once and puts the
// "a" into it. False means that the key was not passed on and is still the caller's to handle.
bool TfrmObjects4::SysEditKeyWhileClickPending(QKeyEvent& key) {
    if (!sysEditClickEdit_.isActive()) return false;
    // Stopped before the editor opens, or the timeout would still fire for this click.
    sysEditClickEdit_.stop();
    const PVirtualNode focused = vstSysEdit->FocusedNode();
    if (vstSysEdit->IsEditing() || !focused || !vstSysEdit->EditNode(focused, vstSysEdit->FocusedColumn()))
        return false;
    QWidget* editor = QApplication::focusWidget();
    // If the focus stayed on the grid, sending the key there would only bring it back to where it
    // came from.
    if (!editor || editor == vstSysEdit) return false;
    // The copy can live on the stack because sendEvent delivers it before returning and does not
    // take ownership.
    QKeyEvent typed(key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(), key.count());
    QApplication::sendEvent(editor, &typed);
    return true;
}

// Settles the open edit before the shortcut's action runs: the post key stores the typed text, so
// that it is posted too, and the cancel key discards it.
void TfrmObjects4::SysEditShortcutOverride(const QKeyEvent& key) {
    if (!vstSysEdit->IsEditing()) return;
    const QKeySequence typed(key.keyCombination());
    if (typed == acPost->shortcut())
        vstSysEdit->EndEditNode();
    else if (typed == acCancel->shortcut())
        vstSysEdit->CancelEditNode();
}

void TfrmObjects4::DocPreviewBtnClick(PVirtualNode node) {
    const TSysEditRow* row = SysEditRow(node);
    if (!row || !row->Property) return;
    const TSysEditRow* parent = SysEditRow(node->Parent);
    // The editable test is inverted into a read-only flag, and the last argument is true for a
    // value that sits under a link. Without a handler nothing opens, yet the edit is still closed
    // below.
    if (OnOpenDocument)
        OnOpenDocument(Connection, row->Property->Key, row->Property->Name, row->Property.get(),
                       !SysEditCellEditable(node, 1), false, parent && parent->Relation);
    vstSysEdit->CancelEditNode();
}

void TfrmObjects4::acCancelExecute() {
    // The open editor is cancelled first, so that its text is not stored into rows about to be
    // cleared. There is no undo by row: the focused object is requested again.
    vstSysEdit->CancelEditNode();
    ClearCurrentDetail();
    if (PVirtualNode node = vstTree->FocusedNode()) RequestObject(node);
}

// Refuse ends with a warning, Ask opens only after Yes, and any other outcome opens without a
// question.
void TfrmObjects4::OpenStoredTarget(const TStoredLinkTarget& target, const std::string& text) {
    if (target.How == TStoredLinkOpen::Refuse) {
        MessageBox(mtWarning, LangFormat("MT_LINKREFUSED", {text}), {});
        return;
    }
    // The question shows target.Target, the very string handed to ShellExec, which may differ from
    // the text in the cell.
    if (target.How == TStoredLinkOpen::Ask &&
        MessageBox(mtQuestion, LangFormat("MT_OPENSTOREDFILE", {target.Target}), {}) != IDYES)
        return;
    ShellExec(target.Target, {}, "open");
}

void TfrmObjects4::WWWRefBtnClick(const std::string& text) { OpenStoredTarget(StoredLinkTarget(text), text); }

void TfrmObjects4::FileRefBtnClick(const std::string& text) { OpenStoredTarget(StoredFileTarget(text), text); }

}  // namespace kx
