// The rights pages of the 4.x security manager: one grid per securable
// kind, one row per record and one column per group.
#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

#include "client/core/caches/solution_list.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/security/security_manager4.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/picture_icons.h"
#include "common/templates/template_kinds.h"
#include "client/ui/admin/security/security_rights_cells.h"
#include "client/ui/admin/security/security_rights_dialog.h"
#include "client/ui/admin/security/security_rights_look.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/controls/styled_rows_delegate.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

// Column 0 of a row keeps the index of its entry in the list of the grid's kind, such as Classes
// or Templates. Erasing or reordering that list leaves the rows pointing at other entries until
// BuildPage makes them anew.
constexpr int kSecGridEntryRole = Qt::UserRole;
// Marks a grouping row of the templates grid. SecGridEntry also gives it for a null row, so a
// single test for a negative index turns away both.
constexpr int kSecTemplateGroupRow = -1;
constexpr int kSecRelationImage = 48;  // the action image of relations

// The object names, tab caption and first column heading of one page. kSecPages is indexed by the
// integer value of the kind, so its order has to follow the enum and not the order of the tabs.
struct TSecPageInfo {
    const char* page;
    const char* grid;
    const char* captionKey;
    const char* caption;
    const char* column;
};
// By securable kind.
constexpr TSecPageInfo kSecPages[] = {
    {"aopClasses", "vstClasses", "TfrmSecurityMng4.aopClasses.Caption", "Typy objektů", "Typ objektu"},
    {"aopProperties", "vstProperties", "TfrmSecurityMng4.aopProperties.Caption", "Vlastnosti", "Vlastnost"},
    {"aopRelations", "vstRelations", "TfrmSecurityMng4.aopRelations.Caption", "Vazby", "Vazba"},
    {"aopTemplates", "vstTemplates", "TfrmSecurityMng4.aopTemplates.Caption", "Šablony", "name"},
    {"aopSolutions", "vstSolutions", "TfrmSecurityMng4.aopSolutions.Caption", "Řešení", "Reseni"},
    {"aopObjects", "vstObjects", "TfrmSecurityMng4.aopObjects.Caption", "Objekty", "Object"},
};
// The order of the tabs.
constexpr TSecurityTableType kSecTabOrder[] = {TSecurityTableType::Solution, TSecurityTableType::Prop,
                                               TSecurityTableType::Rel,      TSecurityTableType::Class,
                                               TSecurityTableType::Object,   TSecurityTableType::Template};

// A row on which the role was never set reads as 0, that is as the first entry, so code that makes
// a row has to set the role, group rows included.
int SecGridEntry(const QTreeWidgetItem* row) { return row ? row->data(0, kSecGridEntryRole).toInt() : kSecTemplateGroupRow; }

// Sorting by name, group rows of the templates grid first.
class TSecGridRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Compares column 0 whichever column the grid sorts by. The group test comes before the names,
    // so in ascending order a group "Z" still stands above a template "a".
    bool operator<(const QTreeWidgetItem& other) const override {
        const bool groupA = SecGridEntry(this) == kSecTemplateGroupRow, groupB = SecGridEntry(&other) == kSecTemplateGroupRow;
        if (groupA != groupB) return groupA;
        return text(0).compare(other.text(0), Qt::CaseInsensitive) < 0;
    }
};

// Drops the entry a single row reload is about to replace, matched by the key its type uses:
// classes and templates by solution and id, solutions by solution alone, the others by id alone.
template <class TEntry>
void SecEraseEntry(std::vector<TEntry>& list, TSecurityTableType kind, const TSecReloadRequest& request) {
    // Removes every match, and none is fine too. Entries behind a removed one move down by one
    // index.
    std::erase_if(list, [&](const TEntry& e) {
        if constexpr (std::is_same_v<TEntry, TScClass> || std::is_same_v<TEntry, TScTemplate>)
            return e.SolId == request.rowSolId && e.Id == request.rowId;
        else if constexpr (std::is_same_v<TEntry, TScSolution>)
            return e.SolId == request.rowSolId;
        else
            return e.Id == request.rowId;
        (void)kind;
    });
}

}  // namespace

// Templates have the name plus the extension and category columns, which are filled but kept
// hidden. Group columns start at this number, so the column arithmetic of the rights pages depends
// on it.
int TfrmSecurityMng4::FixedColumns(TSecurityTableType kind) const {
    return kind == TSecurityTableType::Template ? 3 : 1;
}

// Needs aopMain and btnGroupBy to exist already. Tabs are added in kSecTabOrder while grids_ and
// pages_ are filled by kind, so a tab's position is not its kind; later code finds a tab through
// pages_.
void TfrmSecurityMng4::BuildRightsPages() {
    for (TSecurityTableType kind : kSecTabOrder) {
        const int k = static_cast<int>(kind);
        const TSecPageInfo& info = kSecPages[k];
        auto* page = new QWidget(this);
        page->setObjectName(info.page);
        auto* layout = new QVBoxLayout(page);
        if (kind == TSecurityTableType::Template) {
            auto* bar = new QToolBar(page);
            bar->addWidget(btnGroupBy);
            layout->addWidget(bar);
        }
        auto* grid = new QTreeWidget(page);
        grid->setObjectName(info.grid);
        grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Only classes and objects nest by parent. The templates grid gets its branch marks from
        // SetGroupTemplateState when it is grouped.
        grid->setRootIsDecorated(kind == TSecurityTableType::Class || kind == TSecurityTableType::Object);
        // Group columns show the page's letters under the group's name.
        auto* header = new TRightsHeaderView(grid, FixedColumns(kind));
        header->SetKind(kind);
        // Group columns keep their 80 pixels; the last one does not fill the width.
        header->setStretchLastSection(false);
        grid->setHeader(header);
        grid->setItemDelegate(new TRightsCellDelegate(grid, FixedColumns(kind)));
        grid->setContextMenuPolicy(Qt::DefaultContextMenu);
        // Mouse and context menu events arrive at the viewport but key presses at the grid itself,
        // so eventFilter has to watch both.
        grid->viewport()->installEventFilter(this);
        grid->installEventFilter(this);
        grid->setColumnCount(FixedColumns(kind));
        QStringList fixed{QString::fromUtf8(info.column)};
        if (kind == TSecurityTableType::Template) fixed << QStringLiteral("ext") << QStringLiteral("cat");
        grid->setHeaderLabels(fixed);
        if (kind == TSecurityTableType::Solution) grid->setColumnWidth(0, 200);
        connect(grid, &QTreeWidget::itemDoubleClicked, this,
                [this, kind](QTreeWidgetItem* row) { OpenRowRights(kind, row); });
        layout->addWidget(grid, 1);
        grids_[k] = grid;
        pages_[k] = page;
        const int tab = aopMain->addTab(page, QString::fromStdString(LangProperty(info.captionKey, info.caption)));
        // The objects page is built and then only its tab is hidden, so loops over the six kinds
        // find a grid and a page for it as well.
        if (kind == TSecurityTableType::Object) aopMain->setTabVisible(tab, false);
        switch (kind) {
        case TSecurityTableType::Class: aopClasses = page; break;
        case TSecurityTableType::Prop: aopProperties = page; break;
        case TSecurityTableType::Rel: aopRelations = page; break;
        case TSecurityTableType::Template: aopTemplates = page; break;
        case TSecurityTableType::Solution: aopSolutions = page; break;
        case TSecurityTableType::Object: aopObjects = page; break;
        }
    }
}

// The upper limit for a row's entry index. A value outside the enum counts as an empty list, which
// makes RowKey refuse its rows.
size_t TfrmSecurityMng4::EntryCount(TSecurityTableType kind) const {
    switch (kind) {
    case TSecurityTableType::Class: return Classes.size();
    case TSecurityTableType::Prop: return Properties.size();
    case TSecurityTableType::Rel: return Relations.size();
    case TSecurityTableType::Template: return Templates.size();
    case TSecurityTableType::Solution: return Solutions.size();
    case TSecurityTableType::Object: return Objects.size();
    }
    return 0;
}

// Makes room for the answer of the pending reload. A negative RefreshGrid means a full load: the
// six lists go and the window counts as unchanged. Otherwise only the list of that grid is
// emptied, or one entry of it for a row reload. The Rights tables are not touched here.
void TfrmSecurityMng4::DropReloadedEntries() {
    if (RefreshGrid < 0) {
        Classes.clear(), Properties.clear(), Relations.clear(), Templates.clear(), Solutions.clear(), Objects.clear();
        Modified = false;
        return;
    }
    // Modified stays as it is on this path, because a reload of one page or row does not settle
    // changes made on the others.
    const auto kind = static_cast<TSecurityTableType>(RefreshGrid);
    const bool row = RefreshRequest.scope == TSecReloadRequest::Scope::Row;
    switch (kind) {
    case TSecurityTableType::Class: row ? SecEraseEntry(Classes, kind, RefreshRequest) : Classes.clear(); break;
    case TSecurityTableType::Prop: row ? SecEraseEntry(Properties, kind, RefreshRequest) : Properties.clear(); break;
    case TSecurityTableType::Rel: row ? SecEraseEntry(Relations, kind, RefreshRequest) : Relations.clear(); break;
    case TSecurityTableType::Template: row ? SecEraseEntry(Templates, kind, RefreshRequest) : Templates.clear(); break;
    case TSecurityTableType::Solution: row ? SecEraseEntry(Solutions, kind, RefreshRequest) : Solutions.clear(); break;
    case TSecurityTableType::Object: row ? SecEraseEntry(Objects, kind, RefreshRequest) : Objects.clear(); break;
    }
}

// Each reader gets the rights table and the entry list of the same kind. The six tables share one
// type, so a swapped index would still compile and show one kind's rights on another's page.
void TfrmSecurityMng4::ReadEntries(const XmlDocument& doc) {
    auto& r = Rights;
    ReadSolutionRights(doc, r[static_cast<int>(TSecurityTableType::Solution)], Solutions);
    ReadClassRights(doc, r[static_cast<int>(TSecurityTableType::Class)], Classes);
    ReadPropertyRights(doc, r[static_cast<int>(TSecurityTableType::Prop)], Properties);
    ReadRelationRights(doc, r[static_cast<int>(TSecurityTableType::Rel)], Relations);
    ReadTemplateRights(doc, r[static_cast<int>(TSecurityTableType::Template)], Templates);
    ReadObjectRights(doc, r[static_cast<int>(TSecurityTableType::Object)], Objects);
}

// Adds the rows flat, hangs children under their parents, then makes the group columns and sorts.
// The old rows are deleted by clear, so no row pointer of this grid may be kept across a call.
void TfrmSecurityMng4::BuildPage(TSecurityTableType kind) {
    QTreeWidget* grid = Grid(kind);
    // With sorting on, the tree would reorder itself while rows are being added and moved.
    grid->setSortingEnabled(false);
    grid->clear();
    const auto add = [this, grid, kind](int index, const std::string& name) {
        auto* row = new TSecGridRow(grid);
        row->setData(0, kSecGridEntryRole, index);
        row->setText(0, QString::fromStdString(name));
        row->setIcon(0, RowImage(kind, static_cast<size_t>(index)));
        return row;
    };
    // Filled for classes and objects only, so the parent loop below does nothing for the other
    // kinds. Parents are sought here once all rows exist, since a child may come before its parent
    // in the list.
    std::map<std::pair<int, int>, QTreeWidgetItem*> byKey;
    for (size_t i = 0; i < EntryCount(kind); ++i) {
        const int index = static_cast<int>(i);
        switch (kind) {
        case TSecurityTableType::Class: byKey[{Classes[i].SolId, Classes[i].Id}] = add(index, Classes[i].Name); break;
        case TSecurityTableType::Prop: add(index, Properties[i].Name); break;
        case TSecurityTableType::Rel: add(index, Relations[i].Name); break;
        case TSecurityTableType::Solution: add(index, Solutions[i].Name); break;
        case TSecurityTableType::Object: byKey[{0, Objects[i].Id}] = add(index, Objects[i].Name); break;
        case TSecurityTableType::Template: {
            QTreeWidgetItem* row = add(index, Templates[i].Caption);
            row->setText(1, QString::fromStdString(Templates[i].Extension));
            row->setText(2, QString::fromStdString(Templates[i].Category));
            break;
        }
        }
    }
    // Classes and objects hang under their parents.
    for (auto& [key, row] : byKey) {
        // A class finds its parent only within its own solution: class 7 of solution 2 with
        // ParentId 5 looks for the key {2, 5}. Objects use 0 in place of the solution.
        const int index = SecGridEntry(row);
        const std::pair<int, int> parentKey = kind == TSecurityTableType::Class
                                                  ? std::pair{Classes[index].SolId, Classes[index].ParentId}
                                                  : std::pair{0, Objects[index].ParentId};
        // A ParentId of 0 means a root.
        if (parentKey.second == 0) continue;
        auto parent = byKey.find(parentKey);
        // A parent that is not in the list, or a row naming itself as parent, leaves the row at
        // the top level, where it can still be seen.
        if (parent == byKey.end() || parent->second == row) continue;
        // The row has to leave the tree first, because addChild ignores an item that still belongs
        // to one. Between the two calls nobody owns it.
        grid->takeTopLevelItem(grid->indexOfTopLevelItem(row));
        parent->second->addChild(row);
    }
    // Comes after the rows are in place, because it also fills their rights cells. It goes over
    // the six grids, not just this one.
    RebuildGroupColumns();
    grid->setSortingEnabled(true);
    grid->sortByColumn(0, Qt::AscendingOrder);
    grid->expandAll();
    // The rows are new and flat although the chosen grouping is the same, so without force the
    // call would return at once and leave the page ungrouped.
    if (kind == TSecurityTableType::Template) SetGroupTemplateState(GroupTemplateState, true);
}

// The index has to be a valid entry of the kind; it is not checked here. Class and object icons
// belong to the open database, so without a session those rows have none, while the other kinds
// but solutions use the client's own image lists.
QIcon TfrmSecurityMng4::RowImage(TSecurityTableType kind, size_t index) const {
    const auto icon = [this](int iconId) {
        return OpenDatabase ? PictureIcon(OpenDatabase->GetSmallImages(), OpenDatabase->IconImageIndex({0, iconId}))
                            : QIcon();
    };
    switch (kind) {
    case TSecurityTableType::Class: return icon(Classes[index].IconId);
    case TSecurityTableType::Object: return icon(Objects[index].IconId);
    case TSecurityTableType::Prop: return frmDM().ilPropKinds16.Image(Properties[index].Kind);
    case TSecurityTableType::Rel: return frmDM().ilActions.Image(kSecRelationImage);
    case TSecurityTableType::Template:
        return frmDM().ilTemplates16.Image(TemplateKindFromExt(Templates[index].Extension));
    case TSecurityTableType::Solution: return SolutionImage(Solutions[index].SolId);
    }
    return {};
}

// The solution's picture from the session's solution list; none when the
// list does not know the solution.
QIcon TfrmSecurityMng4::SolutionImage(int solId) const {
    if (!OpenDatabase || !OpenDatabase->Owner || !OpenDatabase->Solutions) return {};
    const TKX_Solution* solution = OpenDatabase->Solutions->FindBySolID(solId);
    return solution ? PictureIcon(OpenDatabase->Owner->LargeHeap.Images(), solution->IconIndex) : QIcon();
}

// Groups in State 3 get no column, so a column's position can differ from the group's index. With
// three groups of which the middle one has State 3, columnGroups_ holds {0, 2}, and column 4 of
// the templates grid (three fixed columns) is Groups[2]. These are indices, so this has to run
// again whenever Groups is sorted or changes size.
void TfrmSecurityMng4::RebuildGroupColumns() {
    for (int k = 0; k < 6; ++k) {
        const auto kind = static_cast<TSecurityTableType>(k);
        QTreeWidget* grid = grids_[k];
        const int fixed = FixedColumns(kind);
        columnGroups_[k].clear();
        QStringList labels;
        // The fixed headings are read back before the labels are replaced, since setHeaderLabels
        // sets the whole header anew.
        for (int c = 0; c < fixed; ++c) labels << grid->headerItem()->text(c);
        for (size_t g = 0; g < Groups.size(); ++g) {
            if (Groups[g]->State == 3) continue;
            columnGroups_[k].push_back(static_cast<int>(g));
            labels << QString::fromStdString(Groups[g]->UserName);
        }
        grid->setColumnCount(fixed + static_cast<int>(columnGroups_[k].size()));
        grid->setHeaderLabels(labels);
        if (kind == TSecurityTableType::Template) grid->setColumnHidden(1, true), grid->setColumnHidden(2, true);
        for (int c = fixed; c < grid->columnCount(); ++c) grid->setColumnWidth(c, 80);
        QTreeWidgetItemIterator it(grid);
        // A column may now stand for another group than before, so the values stored in the cells
        // are written again for each row.
        for (; *it; ++it) ShowGridRow(kind, *it);
    }
}

// Turns a grid column into its group. Qt's -1 for no column ends up below zero like a fixed
// column, so callers may pass currentColumn() or logicalIndexAt() unchecked and test for nullptr.
TScUser* TfrmSecurityMng4::ColumnGroup(TSecurityTableType kind, int column) const {
    const int k = static_cast<int>(kind);
    const int index = column - FixedColumns(kind);
    if (index < 0 || index >= static_cast<int>(columnGroups_[k].size())) return nullptr;
    return Groups[columnGroups_[k][index]].get();
}

// False for a null row, a template group row or an index past the list; solId and id are then left
// untouched. Otherwise both are set, with 0 for the part the kind does not use: a property gives
// {0, id}, a solution {solId, 0}.
bool TfrmSecurityMng4::RowKey(TSecurityTableType kind, QTreeWidgetItem* row, int& solId, int& id) const {
    const int index = SecGridEntry(row);
    if (index < 0 || index >= static_cast<int>(EntryCount(kind))) return false;
    solId = id = 0;
    switch (kind) {
    case TSecurityTableType::Class: solId = Classes[index].SolId, id = Classes[index].Id; break;
    case TSecurityTableType::Prop: id = Properties[index].Id; break;
    case TSecurityTableType::Rel: id = Relations[index].Id; break;
    case TSecurityTableType::Template: solId = Templates[index].SolId, id = Templates[index].Id; break;
    case TSecurityTableType::Solution: solId = Solutions[index].SolId; break;
    case TSecurityTableType::Object: id = Objects[index].Id; break;
    }
    return true;
}

// Looks under the solution of the object's class, which the object carries itself, and not under
// the chosen solution. nullptr means that no right of this group is stored for the class.
const TSecRightsItem* TfrmSecurityMng4::ClassRightOf(QTreeWidgetItem* row, const std::string& group) const {
    const int index = SecGridEntry(row);
    if (index < 0 || index >= static_cast<int>(Objects.size())) return nullptr;
    const TScObject& o = Objects[index];
    const TSecRightsTable& table = Rights[static_cast<int>(TSecurityTableType::Class)];
    auto found = table.find(ClassRightsKey(o.ClassSolId, o.ClassId, group));
    return found == table.end() ? nullptr : found->second.get();
}

// Reads the table each time, so the result includes changes not saved yet. Items are found by the
// group's name. For an object the class right is passed along as well, and a right the class
// denies comes back as 2.
TSecRights TfrmSecurityMng4::CellValues(TSecurityTableType kind, QTreeWidgetItem* row, const TScUser& group) const {
    int solId = 0, id = 0;
    if (!RowKey(kind, row, solId, id)) return DefaultRights(kind);
    const TSecRightsTable& table = Rights[static_cast<int>(kind)];
    auto found = table.find(RightsKeyOf(kind, solId, id, group.UserName));
    const TSecRightsItem* item = found == table.end() ? nullptr : found->second.get();
    return RightsCellValues(kind, item, kind == TSecurityTableType::Object ? ClassRightOf(row, group.UserName) : nullptr);
}

// Whether the row carries rights cells: not a template group row, not an
// object without a parent.
static bool SecRowHasRights(TSecurityTableType kind, const std::vector<TScObject>& objects, QTreeWidgetItem* row) {
    // The sign is tested first because a group row's -1 must not reach the list. For an object row
    // the index has to lie inside objects.
    const int index = SecGridEntry(row);
    if (index < 0) return false;
    return kind != TSecurityTableType::Object || objects[index].ParentId != 0;
}

// Copies the row's rights into its cells as one list per group column, as many values as the kind
// has rights. A row without rights gets empty lists, which also wipes values left from before.
// ShowRightsMenu reads these lists back, so a change in the table has to be followed by this call.
void TfrmSecurityMng4::ShowGridRow(TSecurityTableType kind, QTreeWidgetItem* row) {
    const bool has = SecRowHasRights(kind, Objects, row);
    const int fixed = FixedColumns(kind);
    for (int c = fixed; c < Grid(kind)->columnCount(); ++c) {
        QVariantList list;
        if (has)
            if (const TScUser* group = ColumnGroup(kind, c)) {
                const TSecRights values = CellValues(kind, row, *group);
                for (int i = 0; i < SecurityRightsCount(kind); ++i) list << values[i];
            }
        row->setData(c, kRightsValuesRole, list);
    }
}

// ToggleCell and SetAllRights both write through here. The table is changed first because
// ShowGridRow reads it back for the cells. A row without a key changes nothing and does not mark
// the window as modified.
void TfrmSecurityMng4::StoreCell(TSecurityTableType kind, QTreeWidgetItem* row, const TScUser& group,
                                 const TSecRights& values) {
    int solId = 0, id = 0;
    if (!RowKey(kind, row, solId, id)) return;
    StoreCellRights(Rights[static_cast<int>(kind)], kind, solId, id, group.UserName, values);
    ShowGridRow(kind, row);
    MarkModified();
}

// Changes only the row it is given; KeyRight is what goes over the selection. Fixed columns, rows
// without rights and rights the kind does not have are ignored, so callers need not check them.
void TfrmSecurityMng4::ToggleCell(TSecurityTableType kind, QTreeWidgetItem* row, int column, int n) {
    const TScUser* group = ColumnGroup(kind, column);
    if (!group || !SecRowHasRights(kind, Objects, row) || n >= SecurityRightsCount(kind)) return;
    TSecRights values = CellValues(kind, row, *group);
    std::array<bool, 4> locked{};
    // The locks are taken from the shown values before the toggle, since the toggle may overwrite
    // them.
    for (int i = 0; i < 4; ++i) locked[i] = values[i] == 2;
    if (locked[n]) return;  // denied by the class
    ToggleRights(kind, values, n, locked);
    // A right denied by the class keeps the object's own value.
    if (kind == TSecurityTableType::Object) {
        int solId = 0, id = 0;
        RowKey(kind, row, solId, id);
        const TSecRightsTable& table = Rights[static_cast<int>(kind)];
        auto found = table.find(RightsKeyOf(kind, solId, id, group->UserName));
        // A 2 is only how the class denial is shown and must not be stored as the object's value.
        // If the class denies writing, values[1] goes back to what the object's own item holds, or
        // to 1 when it has none.
        for (int i = 0; i < 4; ++i)
            if (locked[i]) values[i] = found == table.end() ? 1 : found->second->Rights[i];
    }
    StoreCell(kind, row, *group, values);
}

// One selected row does not count as a selection: the focused row is taken instead, which can be
// another one after a Ctrl click. With neither, the list is empty and the callers do nothing.
std::vector<QTreeWidgetItem*> TfrmSecurityMng4::TargetRows(QTreeWidget* grid) const {
    std::vector<QTreeWidgetItem*> rows;
    const QList<QTreeWidgetItem*> selected = grid->selectedItems();
    if (selected.size() > 1) rows.assign(selected.begin(), selected.end());
    else if (grid->currentItem()) rows.push_back(grid->currentItem());
    return rows;
}

bool TfrmSecurityMng4::KeyRight(TSecurityTableType kind, int key) {
    int n = -1;
    switch (key) {
    case Qt::Key_R: n = 0; break;
    case Qt::Key_W: n = 1; break;
    case Qt::Key_I:
    case Qt::Key_D: n = 2; break;
    case Qt::Key_M: n = 3; break;
    default: return false;
    }
    QTreeWidget* grid = Grid(kind);
    // The focused cell's column picks the group for all target rows. Each row is toggled from its
    // own values, not set to a common one.
    const int column = grid->currentColumn();
    for (QTreeWidgetItem* row : TargetRows(grid)) ToggleCell(kind, row, column, n);
    return true;
}

// Writes one value to each right of the kind, whatever the cell showed. Class locks are not looked
// at: for an object this sets its own values, and CellValues still applies the class right when
// the cell is shown.
void TfrmSecurityMng4::SetAllRights(TSecurityTableType kind, int column, int value) {
    const TScUser* group = ColumnGroup(kind, column);
    if (!group) return;
    for (QTreeWidgetItem* row : TargetRows(Grid(kind))) {
        if (!SecRowHasRights(kind, Objects, row)) continue;
        TSecRights values{};
        for (int i = 0; i < SecurityRightsCount(kind); ++i) values[i] = value;
        StoreCell(kind, row, *group, values);
    }
}

// Regroups the existing rows instead of making new ones, so their entry index, texts and icon
// survive. The rows are collected, taken out of the tree and put back under newly made group rows.
void TfrmSecurityMng4::SetGroupTemplateState(TGroupTemplateState state, bool force) {
    if (state == GroupTemplateState && !force) return;
    GroupTemplateState = state;
    QTreeWidget* grid = Grid(TSecurityTableType::Template);
    grid->setSortingEnabled(false);
    // Every template row back to the top, the group rows gone.
    std::vector<QTreeWidgetItem*> templates;
    std::vector<QTreeWidgetItem*> stack;
    for (int i = 0; i < grid->topLevelItemCount(); ++i) stack.push_back(grid->topLevelItem(i));
    // The walk ends before any row is taken out, because removing rows would shift the child
    // indices it runs over.
    while (!stack.empty()) {
        QTreeWidgetItem* row = stack.back();
        stack.pop_back();
        for (int i = 0; i < row->childCount(); ++i) stack.push_back(row->child(i));
        if (SecGridEntry(row) != kSecTemplateGroupRow) templates.push_back(row);
    }
    // Neither removeChild nor takeTopLevelItem deletes the row. The clear below deletes what is
    // still in the tree, so a template row left in would be lost; only the old group rows may
    // remain.
    for (QTreeWidgetItem* row : templates) {
        if (row->parent()) row->parent()->removeChild(row);
        else grid->takeTopLevelItem(grid->indexOfTopLevelItem(row));
    }
    grid->clear();
    grid->setRootIsDecorated(false);
    std::map<std::string, QTreeWidgetItem*> groupRows;
    // The group row of a grouping text, inside the rows of its leading parts.
    const auto groupRow = [&](const std::string& path, auto& self) -> QTreeWidgetItem* {
        // For "A\B\C" the call goes up to "A", makes it at the top level, then "B" in it and "C"
        // in that. A later "A\D" finds "A" in the map and reuses it. The key is the full path, so
        // a "B" under another parent is a row of its own. The lambda takes itself as a parameter
        // because it cannot name itself.
        if (auto found = groupRows.find(path); found != groupRows.end()) return found->second;
        const size_t cut = path.rfind('\\');
        QTreeWidgetItem* parent = cut == std::string::npos ? nullptr : self(path.substr(0, cut), self);
        auto* row = parent ? new TSecGridRow(parent) : new TSecGridRow(grid);
        row->setData(0, kSecGridEntryRole, kSecTemplateGroupRow);
        row->setText(0, QString::fromStdString(cut == std::string::npos ? path : path.substr(cut + 1)));
        groupRows[path] = row;
        return row;
    };
    for (QTreeWidgetItem* row : templates) {
        // Group rows were left out when collecting, so the index is never the -1 marker here.
        const TScTemplate& t = Templates[SecGridEntry(row)];
        const std::string text = state == TGroupTemplateState::gtsExtension   ? t.Extension
                                 : state == TGroupTemplateState::gtsCathegory ? t.Category
                                 : state == TGroupTemplateState::gtsName      ? t.Caption
                                                                              : std::string();
        // Without grouping the text is empty for each template, so all stay at the top level. With
        // grouping, a template whose field is empty stands beside the group rows.
        if (text.empty()) grid->addTopLevelItem(row);
        else groupRow(text, groupRow)->addChild(row);
        ShowGridRow(TSecurityTableType::Template, row);
    }
    // Group rows carry no rights, so this gives them empty lists in the group columns.
    for (auto& entry : groupRows) ShowGridRow(TSecurityTableType::Template, entry.second);
    grid->setRootIsDecorated(state != TGroupTemplateState::gtsNone);
    grid->setSortingEnabled(true);
    grid->sortByColumn(0, Qt::AscendingOrder);
    grid->expandAll();
    QAction* checked = state == TGroupTemplateState::gtsExtension   ? acGroupByExtension
                       : state == TGroupTemplateState::gtsCathegory ? acGroupByCathegory
                       : state == TGroupTemplateState::gtsName      ? acGroupByName
                                                                    : acGroupByNone;
    // The state may have been set from code, so the menu item is brought in line with it here.
    checked->setChecked(true);
}

// Needs Solutions loaded and SolId set. If no solution matches SolId, no item is checked, the
// button keeps its text and the tab captions carry no suffix.
void TfrmSecurityMng4::RebuildSolutionsMenu() {
    apmSolutions->clear();
    auto* group = new QActionGroup(apmSolutions);
    std::string shortName;
    for (const TScSolution& solution : Solutions) {
        QAction* item = apmSolutions->addAction(SolutionImage(solution.SolId), QString::fromStdString(solution.Name));
        item->setCheckable(true);
        item->setChecked(solution.SolId == SolId);
        group->addAction(item);
        // Copied for the lambda, since the loop variable refers to an element that is gone after
        // the next load of Solutions.
        const int id = solution.SolId;
        connect(item, &QAction::triggered, this, [this, id] { ChooseSolution(id); });
        if (solution.SolId == SolId) {
            btnSelSol->setText(QString::fromStdString(solution.Name));
            shortName = solution.ShortName;
        }
    }
    // These three tabs name the chosen solution by its short name. The caption starts again from
    // the language text each time, so the suffix does not pile up: with short name "AB" the tab
    // reads "Šablony (AB)", not "Šablony (XY) (AB)".
    for (TSecurityTableType kind : {TSecurityTableType::Class, TSecurityTableType::Object, TSecurityTableType::Template}) {
        const TSecPageInfo& info = kSecPages[static_cast<int>(kind)];
        std::string caption = LangProperty(info.captionKey, info.caption);
        if (!shortName.empty()) caption += " (" + shortName + ")";
        aopMain->setTabText(aopMain->indexOf(pages_[static_cast<int>(kind)]), QString::fromStdString(caption));
    }
}

// Picking the current solution again is ignored, which spares a reload.
void TfrmSecurityMng4::ChooseSolution(int solId) {
    if (solId == SolId) return;
    SolId = solId;
    Refresh();
}

void TfrmSecurityMng4::OpenRowRights(TSecurityTableType kind, QTreeWidgetItem* row) {
    int solId = 0, id = 0;
    if (!RowKey(kind, row, solId, id)) return;
    // The key holds a solution and an id. Class 12 of solution 5 becomes {5, 12} and property 30
    // {0, 30}, but solution 5 itself goes into the second half as {0, 5}.
    TRPL_KEY key{0, static_cast<uint32_t>(id)};
    if (kind == TSecurityTableType::Solution) key = {0, static_cast<uint32_t>(solId)};
    else if (kind == TSecurityTableType::Class || kind == TSecurityTableType::Template)
        key = {static_cast<uint32_t>(solId), static_cast<uint32_t>(id)};
    const bool ok = ShowRightsDialog ? ShowRightsDialog(key, kind) : ShowSecurityRightsDialog(key, kind, Connection);
    if (!ok) return;
    // The refresh works on the active page and its focused row, so both have to be set to the
    // edited record before it is called.
    Grid(kind)->setCurrentItem(row);
    aopMain->setCurrentWidget(pages_[static_cast<int>(kind)]);
    Refresh();
}

// The column comes from the mouse, the rows from the selection or focus. Right of the last column
// the focused column is used. The menu stays away for a fixed column or if none of the rows
// carries rights.
void TfrmSecurityMng4::ShowRightsMenu(TSecurityTableType kind, QPoint pos) {
    QTreeWidget* grid = Grid(kind);
    int column = grid->header()->logicalIndexAt(pos.x());
    if (column < 0) column = grid->currentColumn();
    if (!ColumnGroup(kind, column)) return;
    std::vector<QTreeWidgetItem*> rows = TargetRows(grid);
    std::erase_if(rows, [&](QTreeWidgetItem* row) { return !SecRowHasRights(kind, Objects, row); });
    if (rows.empty()) return;
    // popup returns at once, so the kind and column the menu was opened for have to be kept in
    // members until an action runs.
    menuKind_ = static_cast<int>(kind);
    menuColumn_ = column;
    const int count = SecurityRightsCount(kind);
    acRead->setVisible(true);
    acWrite->setVisible(count >= 2);
    acInsDel->setVisible(count == 4);
    acMove->setVisible(count == 4);
    // Each item shows its right's state over the rows.
    QAction* items[] = {acRead, acWrite, acInsDel, acMove};
    for (int i = 0; i < count; ++i) {
        // A right is allowed or denied as a whole only if the rows agree: 1 and 1 give all
        // allowed, 1 and 0 give neither. A 2 from the class counts as neither, and a missing value
        // as 0.
        bool allAllowed = true, allDenied = true;
        for (QTreeWidgetItem* row : rows) {
            const QVariantList values = row->data(column, kRightsValuesRole).toList();
            const int value = i < values.size() ? values[i].toInt() : 0;
            allAllowed = allAllowed && value == 1;
            allDenied = allDenied && value == 0;
        }
        items[i]->setIcon(frmDM().ilChecks.Image(RightsStateImage(allAllowed, allDenied)));
    }
    apmEditRights->popup(grid->viewport()->mapToGlobal(pos));
}

void TfrmSecurityMng4::ShowUsersDropTarget(QEvent* event) { TStyledRowsDelegate::TrackDropTarget(vstUsers, event); }

// Handles drops on the users list and the keys and clicks of the six grids. Returning true keeps
// an event from the widget. Until vstUsers exists, events go straight to the base class.
bool TfrmSecurityMng4::eventFilter(QObject* watched, QEvent* event) {
    if (!vstUsers) return TQVC_Form::eventFilter(watched, event);
    if (watched == vstUsers->viewport()) ShowUsersDropTarget(event);
    if (watched == vstUsers->viewport() && event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        QTreeWidgetItem* target = vstUsers->itemAt(drop->position().toPoint());
        QTreeWidgetItem* dragged = vstUsers->currentItem();
        // A drop on a user row counts as a drop on the group that holds it, so the target is taken
        // one level up.
        if (target && target->parent()) target = target->parent();
        auto* user = dragged ? reinterpret_cast<TScUser*>(dragged->data(0, Qt::UserRole + 1).value<quintptr>())
                             : nullptr;
        // Only user rows, kind 1, can be moved. The pointer sits in the row as an integer, and a
        // target row holding a null one passes nullptr on, which stands for users without a group.
        if (target && user && dragged->data(0, Qt::UserRole).toInt() == 1)
            MoveUserToGroup(user,
                            reinterpret_cast<TScUser*>(target->data(0, Qt::UserRole + 1).value<quintptr>()));
        // The view that started the drag removes the dragged rows itself after a move action.
        // Reporting no action prevents that, since MoveUserToGroup has already dealt with the
        // move.
        drop->setDropAction(Qt::IgnoreAction);
        drop->accept();
        return true;
    }
    for (int k = 0; k < 6; ++k) {
        QTreeWidget* grid = grids_[k];
        if (!grid) continue;
        const auto kind = static_cast<TSecurityTableType>(k);
        if (watched == grid && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Ctrl, Alt and the like leave the key to the grid, so Ctrl+R does not toggle a right;
            // Shift makes no difference.
            if (key->modifiers() & ~Qt::ShiftModifier) return false;
            return KeyRight(kind, key->key());
        }
        if (watched != grid->viewport()) continue;
        if (event->type() == QEvent::ContextMenu) {
            ShowRightsMenu(kind, static_cast<QContextMenuEvent*>(event)->pos());
            return true;
        }
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        QTreeWidgetItem* row = grid->itemAt(pos);
        const int column = grid->header()->logicalIndexAt(pos.x());
        // The section's position follows horizontal scrolling, as does the mouse position, so the
        // icon under the pointer is found in a scrolled grid too.
        const int icon = column >= 0 ? RightIconAt(grid->header()->sectionViewportPosition(column), pos.x(),
                                                   SecurityRightsCount(kind))
                                     : -1;
        if (event->type() == QEvent::MouseButtonPress) {
            // Clicks with Ctrl or Shift extend the selection and must not change rights, so they
            // leave no press row behind.
            const bool plain = mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier;
            pressRow_ = plain ? row : nullptr;
            pressColumn_ = column;
            pressIcon_ = icon;
        } else {
            // The right changes on release, and only over the same icon of the same cell as the
            // press, so moving away cancels it. In a double click the second press is an event of
            // another type and sets no press row, so its release does not toggle the right back.
            if (row && row == pressRow_ && column == pressColumn_ && icon >= 0 && icon == pressIcon_ &&
                column >= FixedColumns(kind))
                ToggleCell(kind, row, column, icon);
            pressRow_ = nullptr;
        }
        // The grid still has to see the click to set its focus and selection, so it is not
        // swallowed even after a toggle.
        return false;
    }
    return TQVC_Form::eventFilter(watched, event);
}

}  // namespace kx
