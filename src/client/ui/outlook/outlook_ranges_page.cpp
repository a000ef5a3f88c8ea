/*
 * Shows the synchronisation range as a fixed tree of 18 rows and writes the user's changes
 * straight into it. The constructor builds the nodes from kRangeRows once; FillRangeTree later
 * binds each node's TRangeRow to a Boolean, a period or a location of the given range. InitRow
 * copies a row's value, check state and disabled state into the tree, and Checked, NewText and
 * PickRangeLocation store a change and then call InitRow or InitSubtree to show what the range now
 * holds. The rows refer to the range, so it has to outlive the binding.
 */
#include "client/ui/outlook/outlook_ranges_page.h"

#include <QMouseEvent>
#include <QPalette>
#include <QTimer>
#include <QVBoxLayout>

#include "client/core/records/client_records.h"
#include "client/ui/outlook/outlook_tree_painting.h"
#include "common/language/language_manager.h"
#include "common/records/object_records.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/virtual_tree/vt_button_links.h"
#include "common/ui/virtual_tree/vt_memo_date_links.h"

namespace kx {

namespace {

// The fixed rows: their parent row (-1 the top) and what they hold:
// 'b' a Boolean of the kind, 'p' a period of the kind, 'l' the range's
// location of the kind.
struct TRangeRowDef {
    // An index into kRangeRows. It has to be smaller than the row's own index, because BuildRows
    // looks the parent node up while it creates the rows in order.
    int Parent;
    char What;
    // Counted separately for each What: Booleans and locations run from 0 to 7, periods from 0 to
    // 1.
    int Kind;
};

constexpr TRangeRowDef kRangeRows[18] = {
    {-1, 'b', 0}, {0, 'l', 0},  {0, 'b', 1},  {2, 'l', 1},                              // contacts
    {-1, 'b', 2}, {4, 'l', 2},  {4, 'p', 0},  {4, 'b', 3},  {7, 'l', 3},                // tasks
    {-1, 'b', 4}, {9, 'l', 4},  {9, 'p', 1},  {9, 'b', 5},  {12, 'l', 5},               // appointments
    {-1, 'b', 6}, {14, 'l', 6}, {-1, 'b', 7}, {16, 'l', 7}};                            // mail

// The order of the array is the Kind of the 'l' rows: 0 gives InContactsLocation, 5
// OutAppointmentsLocation. The kind is not checked, so it has to be 0 to 7.
TRangeLocation* RangeLocationOf(TOutlSyncRange& range, int kind) {
    TRangeLocation* locations[] = {&range.InContactsLocation,     &range.OutContactsLocation,
                                   &range.InTasksLocation,        &range.OutTasksLocation,
                                   &range.InAppointmentsLocation, &range.OutAppointmentsLocation,
                                   &range.FSInboxLocation,        &range.FSSentMailLocation};
    return locations[kind];
}

// The period's date picker hands over its date in the user's date format,
// the format in which the period reads it back.
class TRangeDateLink : public TDateTimeLinkEx {
public:
    explicit TRangeDateLink(TColor color, TDateTime value) : TDateTimeLinkEx(color, value, true, false, "dd.MM.yyyy") {}

protected:
    // The text returned here ends in NewText and SetDateText. Without the picker in place the base
    // class supplies it.
    std::string EditorText() const override {
        const auto* picker = qobject_cast<TDateTimePickerEx*>(editor_.data());
        if (!picker) return TDateTimeLinkEx::EditorText();
        const auto settings = RegionalSettings();
        return FormatDateTime(FullYearPattern(settings->shortDateFormat), picker->DateTime(), *settings);
    }

private:
    // A two-digit year would be read back in another century.
    static std::string FullYearPattern(std::string pattern) {
        if (pattern.find("yyyy") != std::string::npos) return pattern;
        const size_t at = pattern.find("yy");
        if (at != std::string::npos) pattern.replace(at, 2, "yyyy");
        return pattern;
    }
};

// Milliseconds between the click on the focused cell and its editor.
constexpr int kRangeEditDelay = 100;

// The pressed state counts as checked too, so a box held down with the mouse does not disable its
// child rows.
bool RangeRowChecked(PVirtualNode node) {
    return node->CheckState == csCheckedNormal || node->CheckState == csCheckedPressed;
}

}  // namespace

TOutlookRangesPage::TOutlookRangesPage(QWidget* parent) : QWidget(parent) {
    setObjectName("tsRange");
    vstRanges = new TVirtualStringTree(this);
    vstRanges->setObjectName("vstRanges");
    vstRanges->AddColumn(LangConst("OTL_COL_NAME"), 240);
    vstRanges->AddColumn(LangConst("OTL_COL_FROM"), 120);
    vstRanges->AddColumn(LangConst("OTL_COL_TO"), 120);
    (new QVBoxLayout(this))->addWidget(vstRanges);
    vstRanges->CheckSupport = true;
    vstRanges->setItemDelegate(new TOutlookTreeDelegate(vstRanges, {}));
    // Location rows get no box: they have nothing to switch on or off.
    vstRanges->OnHasCheckBox = [this](PVirtualNode node) {
        const TRangeRow* row = Row(node);
        return row && (row->Boolean || row->Period);
    };
    vstRanges->OnChecked = [this](TVirtualStringTree*, PVirtualNode node) { Checked(node); };
    vstRanges->OnGetCellIsEmpty = [this](TVirtualStringTree*, PVirtualNode node, int column, bool& empty) {
        // A period's date cells count as filled even without a date, so that they can still be
        // told from the blank cells of the other rows.
        empty = column > 0 && CellText(node, column).empty() && !Row(node)->Period;
    };
    vstRanges->OnCreateEditor = [this](TVirtualStringTree*, PVirtualNode node, int column,
                                       std::shared_ptr<IVTEditLink>& link) { CreateEditor(node, column, link); };
    vstRanges->OnNewText = [this](TVirtualStringTree*, PVirtualNode node, int column, const std::string& text) {
        NewText(node, column, text);
    };
    // The dates of a period that is off are drawn in the disabled colour.
    vstRanges->OnGetCellData = [this](PVirtualNode node, int column, int role) -> QVariant {
        const TRangeRow* row = Row(node);
        // Column 0 keeps the normal colour, because the caption and its box stay usable while the
        // period is off.
        if (role == Qt::ForegroundRole && row && row->Period && column > 0 && !row->Period->GetEnabled())
            return palette().color(QPalette::Disabled, QPalette::Text);
        return {};
    };
    // A click on the focused cell starts its editor after the edit delay.
    vstRanges->viewport()->installEventFilter(this);
    // No row can be collapsed.
    connect(vstRanges, &QTreeView::collapsed, this,
            [this](const QModelIndex& index) { vstRanges->setExpanded(index, true); });
    BuildRows();
}

bool TOutlookRangesPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == vstRanges->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex at = vstRanges->indexAt(mouse->position().toPoint());
        // The filter runs before the tree handles the press, so currentIndex is still the cell
        // focused earlier. The first click on a cell therefore only focuses it, and the next one
        // asks for the editor.
        if (mouse->button() == Qt::LeftButton && at.isValid() && at == vstRanges->currentIndex()) {
            PVirtualNode node = vstRanges->NodeAt(mouse->position().toPoint());
            const int column = at.column();
            if (Editable(node, column))
                QTimer::singleShot(kRangeEditDelay, vstRanges, [this, node, column] {
                    if (vstRanges->FocusedNode() == node && vstRanges->FocusedColumn() == column && !vstRanges->IsEditing())
                        vstRanges->EditNode(node, column);
                });
        }
    }
    // The press is passed on, so the tree still handles focus and check boxes itself.
    return QWidget::eventFilter(watched, event);
}

// The tree goes before the members do. Its handlers capture this and read data_, which would be
// gone already if the tree were left to the QWidget destructor as an ordinary child.
TOutlookRangesPage::~TOutlookRangesPage() {
    delete vstRanges;
    vstRanges = nullptr;
}

void TOutlookRangesPage::BuildRows() {
    for (int i = 0; i < 18; ++i) {
        const int parent = kRangeRows[i].Parent;
        rows_[i] = vstRanges->AddChild(parent < 0 ? nullptr : rows_[parent]);
        // Creates an empty entry, so Row finds every node even before FillRangeTree; until then
        // the cells have no text.
        data_[rows_[i]];
        if (kRangeRows[i].What == 'b') SpanFirstColumn(vstRanges, rows_[i]);
    }
    vstRanges->expandAll();
    for (PVirtualNode node : rows_) node->Expanded = true;
}

// Null for a node that is not one of the 18 rows. Map entries do not move, so the pointer holds
// while the entry exists, but FillRangeTree replaces what is in it.
TRangeRow* TOutlookRangesPage::Row(PVirtualNode node) const {
    const auto it = data_.find(node);
    return it == data_.end() ? nullptr : const_cast<TRangeRow*>(&it->second);
}

void TOutlookRangesPage::FillRangeTree(TOutlSyncRange& range) {
    // An open editor belongs to a row of the old binding and has to close before that row is
    // replaced.
    vstRanges->CancelEditNode();
    vstRanges->BeginUpdate();
    for (int i = 0; i < 18; ++i) {
        TRangeRow& row = data_[rows_[i]];
        // Drops the old binding first: exactly one of the three members is set afterwards.
        row = {};
        const TRangeRowDef& def = kRangeRows[i];
        if (def.What == 'b') row.Boolean = std::make_unique<TRangeBoolean>(range, def.Kind);
        else if (def.What == 'p') row.Period = std::make_unique<TRangeDateTime>(range, def.Kind);
        else row.Location = RangeLocationOf(range, def.Kind);
    }
    // Starts after all rows are bound and goes down from the top rows, since InitRow derives a
    // row's disabled state from its parent.
    for (int i = 0; i < 18; ++i)
        if (kRangeRows[i].Parent < 0) InitSubtree(rows_[i]);
    vstRanges->EndUpdate();
}

void TOutlookRangesPage::InitRow(PVirtualNode node) {
    const TRangeRow* row = Row(node);
    if (!row) return;
    PVirtualNode parent = node->Parent == vstRanges->RootNode() ? nullptr : node->Parent;
    // Disabling passes down level by level. Unchecking row 4 disables rows 5, 6 and 7, and row 8
    // follows because row 7 is disabled, even if row 7 itself is checked.
    vstRanges->SetDisabled(node, parent && (parent->Disabled || !RangeRowChecked(parent)));
    // While the flag is set Checked returns at once, so a state that is only being shown is not
    // written back to the range.
    initialising_ = true;
    if (row->Boolean) vstRanges->SetCheckState(node, row->Boolean->GetValue() ? csCheckedNormal : csUncheckedNormal);
    if (row->Period) vstRanges->SetCheckState(node, row->Period->GetEnabled() ? csCheckedNormal : csUncheckedNormal);
    initialising_ = false;
    node->Texts = {CellText(node, 0), CellText(node, 1), CellText(node, 2)};
}

void TOutlookRangesPage::InitSubtree(PVirtualNode node) {
    InitRow(node);
    for (PVirtualNode child = vstRanges->GetFirstChild(node); child; child = vstRanges->GetNextSibling(child))
        InitSubtree(child);
}

void TOutlookRangesPage::Checked(PVirtualNode node) {
    TRangeRow* row = Row(node);
    if (!row || initialising_) return;
    if (row->Boolean) row->Boolean->SetValue(RangeRowChecked(node));
    if (row->Period) row->Period->SetEnabled(RangeRowChecked(node));
    // The row itself is initialised again too, so its box shows what the range holds now; the rows
    // below it take over the new disabled state.
    InitSubtree(node);
    vstRanges->viewport()->update();
}

std::string TOutlookRangesPage::CellText(PVirtualNode node, int column) const {
    const TRangeRow* row = Row(node);
    if (!row) return {};
    if (row->Boolean) return column == 0 ? row->Boolean->Caption() : std::string();
    // Column 1 is date 0, the start, and column 2 is date 1, the end.
    if (row->Period) return column == 0 ? row->Period->Caption() : row->Period->GetDateText(column - 1);
    if (row->Location) return column == 0 ? RangeLocationCaption(*row->Location) : column == 1 ? row->Location->Name : "";
    return {};
}

// Asked before an editor is made and again in CreateEditor. Boolean rows have no editable cell; a
// location can be changed in column 1 only, a period in both date columns while it is on.
bool TOutlookRangesPage::Editable(PVirtualNode node, int column) const {
    const TRangeRow* row = Row(node);
    if (!row || node->Disabled) return false;
    if (row->Period) return (column == 1 || column == 2) && row->Period->GetEnabled();
    return row->Location && column == 1;
}

void TOutlookRangesPage::CreateEditor(PVirtualNode node, int column, std::shared_ptr<IVTEditLink>& link) {
    // link stays as it was passed in when the cell cannot be edited.
    if (!Editable(node, column)) return;
    const TRangeRow* row = Row(node);
    if (row->Period) {
        link = std::make_shared<TRangeDateLink>(vstRanges->Color, row->Period->GetDate(column - 1));
        return;
    }
    link = TButtonEditLinkEx::Create(
        vstRanges->Color, false, row->Location->Name,
        [this](TVirtualStringTree*, PVirtualNode n, int, std::string& text) {
            // The button's handler stores the picked location first and then hands its name back
            // as the editor's text. After a cancelled pick that is the old name.
            PickRangeLocation(n);
            text = CellText(n, 1);
        },
        {}, 2, {}, true);
}

// The typed text of a location row is not stored: a location changes through the picker alone, and
// InitRow puts its stored name back into the cell. The same call restores the old date after a
// refused text.
void TOutlookRangesPage::NewText(PVirtualNode node, int column, const std::string& text) {
    TRangeRow* row = Row(node);
    if (row && row->Period && column > 0) {
        try {
            row->Period->SetDateText(column - 1, text);
        } catch (const std::exception& e) {
            if (OnDateError) OnDateError(e.what());  // the stored date stays
        }
    }
    InitRow(node);
    vstRanges->viewport()->update();
}

void TOutlookRangesPage::PickRangeLocation(PVirtualNode node) {
    TRangeRow* row = Row(node);
    if (!row || !row->Location || !PickObject) return;
    TObjectData data;
    // The picker starts from the current location.
    row->Location->AssignTo(data);
    const QPoint at = vstRanges->viewport()->mapToGlobal(vstRanges->CellRect(node, 1).bottomRight());
    // A cancelled pick leaves the range and the row untouched.
    if (!PickObject(at, data)) return;
    row->Location->AssignFrom(data);
    InitRow(node);
    vstRanges->viewport()->update();
    vstRanges->setFocus();
}

}  // namespace kx
