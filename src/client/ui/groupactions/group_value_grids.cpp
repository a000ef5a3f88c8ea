// The value grids of the property pages: one row of data, data-to and
// extension cells, each edited in place with the editor of the value's kind.
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QStringList>
#include <QTimer>

#include "client/core/options/kartex_conf.h"
#include "client/core/records/typed_values.h"
#include "client/ui/objects/grid/sys_edit_links.h"
#include "client/ui/filters/calculator.h"
#include "client/ui/groupactions/group_actions.h"
#include "client/ui/groupactions/group_fields.h"
#include "common/language/language_manager.h"
#include "common/files/process_utils.h"
#include "common/text/time_utils.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/virtual_tree/vt_button_links.h"
#include "common/ui/virtual_tree/vt_combo_link.h"
#include "common/ui/virtual_tree/vt_edit_links.h"
#include "common/ui/virtual_tree/vt_memo_date_links.h"

namespace kx {
namespace {

constexpr int kGvDropDownCount = 8;

QStringList GvItems(const std::vector<std::string>& items) {
    QStringList list;
    for (const std::string& item : items) list << QString::fromStdString(item);
    return list;
}

// The drop-down of the allowed values; null when the value has none.
std::shared_ptr<IVTEditLink> GvAllowedValues(const TObjPropData& v, int part, const std::string& start) {
    std::vector<std::string> values;
    FillPropertyValueStrings(values, v, part == gvpDataTo ? kPartDataTo : kPartData, false);
    // A labelled list or fixed values allow a choice from the list only. Otherwise the values are
    // suggestions and other text can be typed.
    const bool listOnly = v.SpecialKind == skLabeledList || v.FixedValues != 0;
    // A labelled list gets its drop-down even when it has no entries, so callers need no other
    // editor for it.
    if (values.empty() && v.SpecialKind != skLabeledList) return nullptr;
    return TComboEditLinkEx::Create(clWindow, listOnly ? csDropDownList : csDropDown, GvItems(values), start, -1,
                                    kGvDropDownCount);
}

// A date, time or date-time picker in the client's display formats.
std::shared_ptr<IVTEditLink> GvDateEditor(const TObjPropData& v, int part) {
    const TKartexConf& conf = KartexConf();
    // With no date format set, the system's short format is used.
    const std::string date = conf.DateFormat.empty() ? SystemShortDateFormat() : DisplayFormatToPicker(conf.DateFormat);
    const std::string time = DisplayFormatToPicker(conf.TimeFormat);
    // A date kind drops the time and a time kind drops the date; a date-time keeps both, with the
    // formats joined by a blank.
    const bool withDate = v.Kind != vkTime, withTime = v.Kind != vkDate;
    const std::string& stored = part == gvpDataTo ? v.DataTo : v.Data;
    // The picker is filled from the stored ISO text, not from the displayed text, so the display
    // format cannot alter the value. An empty value starts at the zero date.
    return TDateTimeLinkEx::Create(clWindow, stored.empty() ? TDateTime(0) : IsoStrToDateTime(stored), withDate,
                                   withTime, withDate && withTime ? date + " " + time : withDate ? date : time);
}

std::shared_ptr<IVTEditLink> GvButtonEditor(const std::string& start, bool readOnly, TVTLinkEditButtonClickEvent click) {
    return TButtonEditLinkEx::Create(clWindow, true, start, std::move(click), QPixmap(), 2, {}, readOnly);
}

}  // namespace

// Builds a grid with one row. One column gives the headerless cell used in a value box; up to
// three give the full row with a header, as the table of widths has three entries.
TVirtualStringTree* TfrmGroupActions::NewValueGrid(const char* name, int columns) {
    auto* grid = new TVirtualStringTree;
    grid->setObjectName(name);
    grid->setAccessibleName(name);
    grid->setRootIsDecorated(false);
    grid->StringOptions = toAutoAcceptEditChange;
    const int widths[] = {120, 120, 85};
    for (int c = 0; c < columns; ++c) grid->AddColumn({}, columns == 1 ? 200 : widths[c]);
    if (columns == 1) grid->header()->hide();
    grid->header()->setStretchLastSection(true);
    // The only row: the code that opens an edit on its own reaches it through GetFirst.
    grid->AddChild(grid->RootNode());
    grid->setFixedHeight(columns == 1 ? 24 : 48);
    return grid;
}

// Connects a grid to a value it does not own. The callbacks keep the raw pointers to the value and
// the check box, so both must live as long as the grid uses them. Cells read from the value when
// painted and write back to it when an edit is accepted, so the grid itself stores nothing.
void TfrmGroupActions::InstallValueGrid(TVirtualStringTree* grid, TObjPropData* value, int part, QCheckBox* check,
                                        bool newValue) {
    // part < 0: the parts are the columns.
    auto partOf = [part](int column) { return part >= 0 ? part : column; };
    grid->OnGetCellData = [=](PVirtualNode, int column, int role) -> QVariant {
        if (role != Qt::DisplayRole) return {};
        // An unticked new value shows as blank, though its text is kept and comes back when the
        // box is ticked.
        if (newValue && check && !check->isChecked()) return QString();
        return QString::fromStdString(ValuePartText(*value, partOf(column)));
    };
    grid->OnCreateEditor = [=, this](TVirtualStringTree* tree, PVirtualNode node, int column,
                                     std::shared_ptr<IVTEditLink>& link) {
        // For a part that cannot be edited, link is left as it came in.
        if (ValuePartEditable(*value, partOf(column))) link = CreateValueEditor(*value, partOf(column), tree, node, column);
    };
    grid->OnNewText = [=](TVirtualStringTree* tree, PVirtualNode, int column, const std::string& text) {
        StoreEnteredValueText(*value, partOf(column), text);
        // Typing a text ticks the box, but clearing the text does not untick it.
        if (check && !text.empty()) check->setChecked(true);
        tree->viewport()->update();
    };
    if (part < 0) {
        // Inapplicable cells pass the focus on.
        grid->OnFocusChanging = [value](TVirtualStringTree* tree, PVirtualNode, PVirtualNode, int from, int to,
                                        bool& allowed) {
            // Refuses the move to a cell that does not apply and goes on to a cell that does. From
            // data to an unused data-to cell the focus goes on to the extension; coming back from
            // the extension it goes to data. If the extension does not apply either, data is
            // taken.
            if (ValuePartApplicable(*value, to)) return;
            allowed = false;
            int target = from == gvpData && to == gvpDataTo ? gvpExtension : gvpData;
            if (!ValuePartApplicable(*value, target)) target = gvpData;
            // The jump waits until the present focus change is over, since it ends an edit and
            // moves the focus itself. With tree as its context, the call is dropped if the grid is
            // deleted first.
            QTimer::singleShot(0, tree, [tree, target] {
                tree->EndEditNode();
                tree->SetFocusedColumn(target);
                tree->EditNode(tree->GetFirst(), target);
            });
        };
    }
    // FocusMoved finds the value grids by this property.
    grid->setProperty("valueGrid", true);
}

// Picks the editor for one cell. The checks run from the special to the general: extension,
// labelled list, then the value's kind. A kind without a case gets no editor.
std::shared_ptr<IVTEditLink> TfrmGroupActions::CreateValueEditor(TObjPropData& v, int part, TVirtualStringTree* grid,
                                                                 TVirtualNode* node, int column) {
    const std::string start = ValuePartText(v, part);
    // The extension is plain text whatever the kind of the value, so it must be handled before the
    // kind is looked at.
    if (part == gvpExtension) return TStringEditLinkEx::Create(clWindow, true, start);
    // A labelled list overrides the kind: an integer with labels gets the list and not the
    // calculator.
    if (v.SpecialKind == skLabeledList) return GvAllowedValues(v, part, start);
    switch (v.Kind) {
    case vkString:
    case vkLongString:
        if (auto link = GvAllowedValues(v, part, start)) return link;
        return TStringEditLinkEx::Create(clWindow, true, start);
    case vkInteger:
    case vkReal: {
        if (auto link = GvAllowedValues(v, part, start)) return link;
        const bool integer = v.Kind == vkInteger;
        return GvButtonEditor(start, false, [integer](TVirtualStringTree* tree, PVirtualNode n, int c, std::string& text) {
            QRect cell = tree->CellRect(n, c);
            // The cell is widened over the empty cells beside it, so the calculator opens at the
            // corner of the space the text really takes.
            VTAddEmptyCellSpan(cell, tree, n, c);
            const QPoint at = tree->viewport()->mapToGlobal(cell.bottomRight());
            // The calculator works on a copy, so cancelling leaves the editor's text untouched.
            std::string value = text;
            if (!ExecuteCalculator(LangConst("LB_CALCULATOR"), at, value, 6, integer)) return;
            text = value;
            // The calculator took the focus and so ended the edit: the result goes to the cell itself.
            if (!tree->IsEditing()) tree->SetText(n, c, value);
        });
    }
    case vkDate:
    case vkTime:
    case vkDateTime: return GvDateEditor(v, part);
    case vkLogic: {
        const QStringList items{QString::fromStdString(LangConst("STR_NO")), QString::fromStdString(LangConst("STR_YES"))};
        // A number other than 0 selects the second entry, yes. An empty or unreadable text falls
        // back to 0 and so to no.
        const int index = StrToIntDefEx(v.Data, 0) != 0 ? 1 : 0;
        return TComboEditLinkEx::Create(clWindow, csDropDownList, items, items[index].toStdString(), index,
                                        kGvDropDownCount);
    }
    case vkImage:
    case vkAudio:
    case vkMultimedia:
    case vkDocument:
        // These values cannot be typed here, and the button only closes the editor. The cancel is
        // delayed because the click comes from the very editor it removes.
        return GvButtonEditor(start, true, [grid](TVirtualStringTree*, PVirtualNode, int, std::string&) {
            QTimer::singleShot(0, grid, [grid] { grid->CancelEditNode(); });
        });
    case vkLinkLabel:
    case vkFileLink: {
        // Web and mail links open, a local file after a question, programs never.
        const bool web = v.Kind == vkLinkLabel;
        return GvButtonEditor(start, false, [this, web](TVirtualStringTree*, PVirtualNode, int, std::string& text) {
            // The text as it stands in the editor is examined at each click, so a link just typed
            // can be opened before it is stored. What is opened is the target worked out from it,
            // not the raw text.
            const TStoredLinkTarget target = web ? StoredLinkTarget(text) : StoredFileTarget(text);
            if (target.How == TStoredLinkOpen::Refuse)
                Message(mtWarning, LangFormat("MT_LINKREFUSED", {text}), {});
            else if (target.How == TStoredLinkOpen::Open ||
                     Message(mtQuestion, LangFormat("MT_OPENSTOREDFILE", {target.Target}), {}) == IDYES)
                ShellExec(target.Target, {}, "open");
        });
    }
    case vkBarCode: return TStringEditLinkEx::Create(clWindow, true, start);
    default: break;
    }
    (void)node;
    (void)column;
    return nullptr;
}

// Opens the editor when the focus arrives in a grid, so the user can type at once.
void TfrmGroupActions::GridEntered(TVirtualStringTree* grid) {
    if (!grid->FocusedNode()) grid->SetFocusedNode(grid->GetFirst());
    // An editor inside the grid reports focus as well. Stopping here for the grid last entered
    // keeps an edit that was just closed from being opened again.
    if (LastEnteredControl == grid) return;
    LastEnteredControl = grid;
    QTimer::singleShot(0, grid, [grid] {
        // Checked only when the timer runs, as a click may have started an edit by then. A focused
        // column of -1 becomes column 0.
        if (!grid->IsEditing()) grid->EditNode(grid->GetFirst(), std::max(grid->FocusedColumn(), 0));
    });
}

// The windowed controls of the window record themselves as last entered;
// the change-property page and the value grids do the same.
void TfrmGroupActions::FocusMoved(QWidget* now) {
    // Focus that leaves the window keeps the last entry, so coming back to the same grid does not
    // open its editor again.
    if (!now || !isAncestorOf(now)) return;
    // Climbs from the focused widget to the window and stops at the first match. An inner control,
    // such as an open editor, is thereby counted for the grid or the page around it.
    for (QWidget* w = now; w && w != this; w = w->parentWidget()) {
        if (auto* grid = qobject_cast<TVirtualStringTree*>(w); grid && grid->property("valueGrid").toBool())
            return GridEntered(grid);
        if (w == tabChangeProp) {
            LastEnteredControl = w;
            return;
        }
        // Any other control is recorded as the direct child of the window that contains it.
        if (w->parentWidget() == this) {
            LastEnteredControl = w;
            return;
        }
    }
}

// Completes an open edit so that the typed text is in the value before the caller reads it. If the
// grid then has the focus, the edit is opened again, and the user can go on typing.
void TfrmGroupActions::EndGridEdit(TVirtualStringTree* grid) {
    grid->EndEditNode();
    grid->viewport()->update();
    if (grid->hasFocus()) grid->EditNode(grid->GetFirst(), std::max(grid->FocusedColumn(), 0));
}

void TfrmGroupActions::EndBoxesEdit(TGroupValueBoxes& boxes) {
    for (TGroupValueBox& b : boxes) EndGridEdit(b.Grid);
}

// Builds three single-cell grids, each with a check box, all working on the same value. Walking
// through the boxes must yield data, data-to and extension in that order, because the part number
// is counted along. The prefix "Old" gives the second pair the names vstOldDataTo and
// chkOldDataTo.
TGroupValueBoxes TfrmGroupActions::NewValueBoxes(const char* prefix, TObjPropData* value, bool newValue) {
    TGroupValueBoxes boxes;
    boxes.Panel = new QWidget;
    boxes.Panel->setObjectName(QString("pnl") + prefix);
    const char* parts[] = {"Data", "DataTo", "Extension"};
    int part = 0;
    for (TGroupValueBox& b : boxes) {
        const std::string name = std::string(prefix) + parts[part];
        b.Part = part++;
        b.Grid = NewValueGrid(("vst" + name).c_str(), 1);
        b.Check = NewGroupCheck(("chk" + name).c_str());
        InstallValueGrid(b.Grid, value, b.Part, b.Check, newValue);
        // Ticking changes whether a new value's text is shown, so the cell is repainted. The grid
        // pointer is copied into the callback because b refers to the local boxes, which are gone
        // after the return.
        connect(b.Check, &QCheckBox::toggled, b.Grid, [g = b.Grid] { g->viewport()->update(); });
    }
    return boxes;
}

// Takes the state of the three boxes at the time of the call; later clicks do not change the
// result.
TGroupValueTicks TfrmGroupActions::Ticks(const TGroupValueBoxes& boxes) const {
    return {boxes.Data.Check->isChecked(), boxes.DataTo.Check->isChecked(), boxes.Extension.Check->isChecked()};
}

}  // namespace kx
