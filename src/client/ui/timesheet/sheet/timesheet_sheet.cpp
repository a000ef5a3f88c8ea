/*
 * Keeps the periods of a sheet as rows and the groups as columns, and shows them in two trees
 * whose nodes carry raw pointers into rows_. SetColumns sets the columns and calls BuildRows,
 * which makes the periods with empty cells; Fill then places the items. Whatever replaces rows or
 * child rows must be followed by RebuildNodes, or by clearing the trees, because the old pointers
 * no longer hold. building_ is set while columns or nodes are being exchanged, as focus and
 * selection then pass through states that mean nothing.
 */
#include "client/ui/timesheet/sheet/timesheet_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include "client/ui/timesheet/data/timesheet_records.h"
#include "common/ui/planners/sp_resources.h"
#include "common/ui/planners/sp_source.h"

namespace kx {

TTimeSheetSheet::TTimeSheetSheet(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pSheetCap = new QLabel(this);
    pSheetCap->setObjectName("pSheetCap");
    QFont bold = pSheetCap->font();
    bold.setBold(true);
    pSheetCap->setFont(bold);
    layout->addWidget(pSheetCap);
    auto* trees = new QHBoxLayout;
    trees->setSpacing(0);
    // The trees must exist before they are laid out and before the two Bind methods attach to
    // them; SetColumns comes last because it fills them.
    CreateTrees();
    trees->addWidget(vstHSheet);
    trees->addWidget(vstSheet, 1);
    layout->addLayout(trees, 1);
    BindSynchronisation();
    BindEditing();
    SetColumns(TSPPlannerResources());
}

// The nodes point into the rows: they go first.
TTimeSheetSheet::~TTimeSheetSheet() {
    // The trees are child widgets, which QWidget's destructor deletes after rows_ and columns_ are
    // gone. Dropping the callbacks first keeps a late paint from reading those members.
    vstSheet->OnGetCellData = nullptr;
    vstHSheet->OnGetCellData = nullptr;
    vstSheet->Clear();
    vstHSheet->Clear();
}

void TTimeSheetSheet::SetColumns(const TSPPlannerResources& resources) {
    // Removing the columns announces a new selection and may repaint: the
    // old columns are forgotten first, and nothing is announced until the
    // new ones stand.
    columns_.clear();
    building_ = true;
    vstSheet->ClearColumns();
    for (int i = 0; i < resources.Count(); ++i) {
        vstSheet->AddColumn(resources.Items(i).Name(), 192);
        columns_.push_back(&resources.Items(i));
    }
    // A null entry stands for the column without a group, so columns_ is not empty after this
    // method and each row has at least one cell.
    if (columns_.empty()) {
        vstSheet->AddColumn({}, 192);
        columns_.push_back(nullptr);
    }
    building_ = false;
    // The rows are made anew because the length of their Cells follows the number of columns. The
    // start date is kept, while period_ may carry a value set earlier through SetPeriod. All cells
    // are empty afterwards until Fill runs.
    BuildRows(rows_.Start != 0 ? rows_.Start : 0, period_);
}

void TTimeSheetSheet::ForgetItemsAndGroups() {
    // The nodes point into the rows whose child rows go with the cells.
    building_ = true;
    vstSheet->Clear();
    vstHSheet->Clear();
    building_ = false;
    // The root rows and their dates remain, so a later SetColumns can rebuild the same period from
    // rows_.Start.
    ClearSheetCells(rows_);
    columns_.clear();
}

void TTimeSheetSheet::BuildRows(TDateTime date, int period) {
    period_ = period;
    // A date of 0 gives a sheet without rows.
    rows_ = date == 0 ? TSheetRows{} : BuildSheetPeriods(date, period, int(columns_.size()));
    // Needed for that empty sheet, which has not gone through BuildSheetPeriods.
    rows_.Period = period;
    pSheetCap->setText(QString::fromStdString(rows_.Caption));
    SizeHeaderColumn();
    RebuildNodes();
}

void TTimeSheetSheet::Fill(const TSPCustomSource& source, const std::function<bool(const TTSPlanItem&)>& shown) {
    ClearSheetCells(rows_);
    if (!rows_.Rows.empty()) {
        for (int i = 0; i < source.Count(); ++i) {
            auto* item = dynamic_cast<TTSPlanItem*>(source.Items(i));
            // Passes over items of another type, items outside the period and those the filter
            // rejects.
            if (!item || !SheetShows(rows_, *item) || (shown && !shown(*item))) continue;
            PlaceSheetItem(rows_, item, SheetColumnOf(*item, columns_));
        }
    }
    // The nodes follow only after the last item is placed: adding a child row can move its
    // siblings in memory, and pointers taken earlier would dangle.
    RebuildNodes();
    // The status describes the focused cell as it is now.
    if (OnSelectionChanged) OnSelectionChanged();
}

// Recreates the nodes of both trees from rows_. Since the old nodes vanish, the focus is
// remembered by position, as root index and child index, and looked up again at the end.
void TTimeSheetSheet::RebuildNodes() {
    building_ = true;
    int focusRoot = -1, focusChild = -1;
    if (PVirtualNode focused = vstSheet->FocusedNode()) {
        const bool child = focused->Parent && focused->Parent != vstSheet->RootNode();
        focusRoot = int(child ? focused->Parent->Index : focused->Index);
        focusChild = child ? int(focused->Index) : -1;
    }
    const int focusColumn = vstSheet->FocusedColumn();
    vstSheet->BeginUpdate();
    vstHSheet->BeginUpdate();
    vstSheet->Clear();
    vstHSheet->Clear();
    for (TSheetRow& row : rows_.Rows) {
        PVirtualNode cells = vstSheet->AddChild(nullptr);
        PVirtualNode header = vstHSheet->AddChild(nullptr);
        // Both trees point to the same TSheetRow, so a header and its cells cannot disagree about
        // the period.
        cells->Data = header->Data = reinterpret_cast<intptr_t>(&row);
        for (TSheetRow& child : row.Children) {
            vstSheet->AddChild(cells)->Data = reinterpret_cast<intptr_t>(&child);
            vstHSheet->AddChild(header)->Data = reinterpret_cast<intptr_t>(&child);
        }
        if (!row.Children.empty()) {
            vstSheet->SetExpanded(cells, true);
            vstHSheet->SetExpanded(header, true);
        }
    }
    // The header tree gets one root node more than the sheet; the indexes of the nodes before it
    // still match.
    vstHSheet->AddChild(nullptr)->Data = reinterpret_cast<intptr_t>(&emptyRow_);
    vstSheet->EndUpdate();
    vstHSheet->EndUpdate();
    // If the child row is gone, the focus falls back to its root: child 1 of row 4 becomes row 4
    // when only one child is left there. If the root row is gone too, nothing is focused here.
    if (focusRoot >= 0 && focusRoot < int(rows_.Rows.size())) {
        PVirtualNode node = vstSheet->RootNode()->Children[size_t(focusRoot)].get();
        if (focusChild >= 0 && focusChild < int(node->ChildCount())) node = node->Children[size_t(focusChild)].get();
        vstSheet->SetFocusedNode(node);
        vstSheet->SetSelected(node, true);
        // Clamps to the existing columns: column 3 becomes 1 when two are left, and -1 becomes 0.
        vstSheet->SetFocusedColumn(std::min(std::max(focusColumn, 0), vstSheet->ColumnCount() - 1));
    }
    building_ = false;
}

// Answers null for a null node, a column outside the row and an empty cell alike, so callers can
// pass a focus or hit position unchecked.
TTSPlanItem* TTimeSheetSheet::CellItem(PVirtualNode node, int column) const {
    const TSheetRow* row = RowOf(node);
    if (!row || column < 0 || column >= int(row->Cells.size())) return nullptr;
    return row->Cells[size_t(column)];
}

TTSPlanItem* TTimeSheetSheet::FocusedSheetItem() const {
    return CellItem(vstSheet->FocusedNode(), vstSheet->FocusedColumn());
}

std::vector<TTSPlanItem*> TTimeSheetSheet::GetSheetSelectedItems() const {
    std::vector<TTSPlanItem*> items;
    const int column = vstSheet->FocusedColumn();
    if (column < 0) return items;
    for (PVirtualNode node : vstSheet->SelectedNodes())
        if (TTSPlanItem* item = CellItem(node, column)) items.push_back(item);
    return items;
}

bool TTimeSheetSheet::SheetFocusedRange(TDateTime& start, TDateTime& end) const {
    start = end = 0;
    if (rows_.Rows.empty()) return false;
    const std::vector<PVirtualNode> selected = vstSheet->SelectedNodes();
    // Takes the ends of the selection as SelectedNodes lists them, so that list must be in row
    // order. A row's End is the start of the next day or month: selecting 3 to 5 May gives 3 May
    // up to 6 May, midnight.
    const TSheetRow* first = selected.empty() ? &rows_.Rows.front() : RowOf(selected.front());
    const TSheetRow* last = selected.empty() ? first : RowOf(selected.back());
    start = first->Start;
    end = last->End;
    return true;
}

std::string TTimeSheetSheet::FocusedColumnCaption() const {
    const int column = vstSheet->FocusedColumn();
    if (column < 0 || column >= int(columns_.size()) || !columns_[size_t(column)]) return {};
    return columns_[size_t(column)]->Name();
}

// An item spanning several rows sits in a cell of each; the test on its start time picks the row
// where it begins. column is set even when no row is found.
PVirtualNode TTimeSheetSheet::FindSheetRow(const TTSPlanItem* item, int& column) const {
    column = item ? SheetColumnOf(*item, columns_) : 0;
    if (!item) return nullptr;
    for (PVirtualNode node = vstSheet->GetFirst(); node; node = vstSheet->GetNext(node)) {
        const TSheetRow* row = RowOf(node);
        if (item->StartTime() >= row->Start && item->StartTime() <= row->End && CellItem(node, column) == item)
            return node;
    }
    return nullptr;
}

bool TTimeSheetSheet::ShowItem(const TTSPlanItem* item) {
    int column = 0;
    PVirtualNode node = FindSheetRow(item, column);
    if (!node) return false;
    // The earlier selection is removed first, so that only the item's row ends up selected.
    for (PVirtualNode selected : vstSheet->SelectedNodes()) vstSheet->SetSelected(selected, false);
    vstSheet->SetFocusedNode(node);
    vstSheet->SetFocusedColumn(column);
    vstSheet->SetSelected(node, true);
    return true;
}

}  // namespace kx
