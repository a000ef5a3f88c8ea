// The time sheet's items list: its tool bar with the two filter buttons,
// its menu, the list itself (number, bar, text, time, group) sorted by the
// clicked column, searched by typing, and the cell texts, pictures and
// colours of its rows.
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

#include "client/ui/connections/input_line_dialog.h"
#include "client/ui/connections/search_text_tree.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/planners/sp_day_planner.h"
#include "common/ui/planners/sp_drawing.h"
#include "common/ui/planners/timeline/sp_timeline_planner.h"
#include "common/ui/virtual_tree/vt_utils.h"

namespace kx {

namespace {

// The values are both column positions and indexes into a row's Texts, so they must follow the
// order of the AddColumn calls. FillItemsList also hides the group column by its number 4.
enum TItemsListColumn : int { kColNumber = 0, kColBar = 1, kColText = 2, kColTime = 3, kColGroup = 4 };

std::string ItemsText(const char* component, const char* property, const char* def) {
    return LangComponentProperty("TfrmTimeSheet", component, property, def);
}

// The object name is also the key under which the language texts are looked up, so renaming an
// action loses its translation. The caption given here is the default for the hint as well.
QAction* ItemsAction(QObject* owner, const char* name, const char* caption, bool checkable = false) {
    auto* a = new QAction(owner);
    a->setObjectName(name);
    a->setCheckable(checkable);
    a->setText(QString::fromStdString(ItemsText(name, "Caption", caption)));
    a->setToolTip(QString::fromStdString(ItemsText(name, "Hint", caption)));
    return a;
}

// The bar of a bar style, once per style.
const QPixmap& ListBarPicture(uint8_t barStyle) {
    static std::array<QPixmap, 7> pictures;
    // The index is held to the seven slots, so a bar style of 9 uses the last one, slot 6.
    QPixmap& picture = pictures[std::min<size_t>(barStyle, pictures.size() - 1)];
    if (picture.isNull()) {
        // A null picture marks a slot not drawn yet. The new pixmap is filled first, because its
        // content is undefined until then.
        picture = QPixmap(6, 14);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        SPFillBar(p, picture.rect(), barStyle);
    }
    return picture;
}

// Null for an index of -1 or one past the end, so callers need no range check. The pointer goes
// into the vector itself and holds only until that is changed.
const QPixmap* ListIconAt(const std::vector<QPixmap>& images, int index) {
    return index >= 0 && index < int(images.size()) ? &images[size_t(index)] : nullptr;
}

}  // namespace

// Builds the widgets, actions and menus and then binds them. The panels pItems and pPlanner, the
// tabs pcNavigators and the view stack nbViews must exist before the call.
void TfrmTimeSheet::CreateItemsList() {
    tlbItems = new QToolBar(pItems);
    tlbItems->setObjectName("tlbItems");
    tbItemsFilter = ItemsAction(this, "tbItemsFilter", "Filtr položek", true);
    tbItemsGroupFilter = ItemsAction(this, "tbItemsGroupFilter", "Filtr skupin", true);
    tlbItems->addAction(tbItemsFilter);
    tlbItems->addAction(tbItemsGroupFilter);
    vstItems = new TSearchTextVTree(pItems);
    vstItems->setObjectName("vstItems");
    vstItems->setAccessibleName("vstItems");
    vstItems->setRootIsDecorated(false);
    vstItems->setUniformRowHeights(true);
    vstItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    vstItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstItems->setContextMenuPolicy(Qt::CustomContextMenu);
    vstItems->SearchColumn = kColText;
    vstItems->SearchTimeout = 500;
    vstItems->EmptyText = QString::fromStdString(LangConst("LS_EMPTY_MS"));
    vstItems->AddColumn("#", 32);
    vstItems->AddColumn({}, 8);
    vstItems->AddColumn(ItemsText("vstItems", "Columns[2].Text", "Položka"), 164);
    vstItems->AddColumn(ItemsText("vstItems", "Columns[3].Text", "Čas"), 164);
    vstItems->AddColumn(ItemsText("vstItems", "Columns[4].Text", "Skupina"), 128);
    vstItems->Header()->OnHeaderDrawQueryElements = VTHeaderDrawQueryElements;
    vstItems->Header()->OnAdvancedHeaderDraw = VTAdvancedHeaderDraw;
    vstItems->Header()->setSortIndicatorShown(true);
    vstItems->Header()->setSortIndicator(itemsSortColumn_, Qt::AscendingOrder);
    auto* layout = new QVBoxLayout(pItems);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tlbItems);
    layout->addWidget(vstItems, 1);
    pumItems = new QMenu(this);
    pumItems->setObjectName("pumItems");
    miFilterItem = ItemsAction(this, "miFilterItem", "Filtrovat podle položky");
    miFilterGroup = ItemsAction(this, "miFilterGroup", "Filtrovat podle skupiny");
    miClearFilter = ItemsAction(this, "miClearFilter", "Zrušit filtr");
    miItemsAtBottom = ItemsAction(this, "miItemsAtBottom", "Seznam položek dole", true);
    pumItems->addActions({miFilterItem, miFilterGroup, miClearFilter});
    pumItems->addSeparator();
    pumItems->addAction(miItemsAtBottom);
    pumGroupBy = new QMenu(this);
    pumGroupBy->setObjectName("pumGroupBy");
    // These three belong to their menu, while the actions above belong to the window.
    miGBNone = ItemsAction(pumGroupBy, "miGBNone", "Neseskupovat", true);
    miGBDate = ItemsAction(pumGroupBy, "miGBDate", "Podle data", true);
    miGBResource = ItemsAction(pumGroupBy, "miGBResource", "Podle skupiny", true);
    pumGroupBy->addActions({miGBNone, miGBDate, miGBResource});
    // The navigator is narrow: its four page tabs shorten their texts
    // rather than hide the items page behind scroll buttons.
    pcNavigators->setUsesScrollButtons(false);
    pcNavigators->setElideMode(Qt::ElideRight);
    // The planner and the list docked under it share a splitter.
    seItems = new QSplitter(Qt::Vertical, pPlanner);
    seItems->setObjectName("seItems");
    // The splitter takes the place of nbViews while that is still in the layout. Moving nbViews
    // into the splitter first would take it out of the layout and leave nothing to replace.
    pPlanner->layout()->replaceWidget(nbViews, seItems);
    seItems->addWidget(nbViews);
    // Neither the planner nor the list can be dragged down to nothing.
    seItems->setChildrenCollapsible(false);
    // Kept as a replaceable function. A false result means the question was cancelled, and
    // AskItemsFilter then keeps the old text.
    AskFilterText = [this](const std::string& label, std::string& value) {
        return InputLineDialog(label, {}, value, label, this);
    };
    // Last, because it connects the actions, menus and list made above.
    BindItemsList();
}

void TfrmTimeSheet::BindItemsList() {
    // It is triggered and not toggled that is connected: triggered comes from the user's click, so
    // the setChecked calls in the filter methods don't open the dialog again.
    connect(tbItemsFilter, &QAction::triggered, this, [this](bool down) { tbItemsFilterClick(down); });
    connect(tbItemsGroupFilter, &QAction::triggered, this, [this](bool down) { tbItemsGroupFilterClick(down); });
    connect(miFilterItem, &QAction::triggered, this, [this] { miFilterItemClick(); });
    connect(miFilterGroup, &QAction::triggered, this, [this] { miFilterGroupClick(); });
    connect(miClearFilter, &QAction::triggered, this, [this] { miClearFilterClick(); });
    connect(miItemsAtBottom, &QAction::triggered, this, [this] { miItemsAtBottomClick(); });
    int tag = 0;
    for (QAction* entry : {miGBNone, miGBDate, miGBResource}) {
        // The tag is captured by value, so the entries send 0 for none, 1 for date and 2 for
        // resource, following their order in the loop.
        connect(entry, &QAction::triggered, this, [this, tag] { miGBNoneClick(tag); });
        ++tag;
    }
    connect(pumGroupBy, &QMenu::aboutToShow, this, [this] { pumGroupByPopup(); });
    connect(vstItems, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The entries are enabled or disabled for the current selection before the menu appears.
        pumItemsPopup();
        // The position of a scroll area's context menu is given in viewport coordinates, so it is
        // mapped from the viewport and not from the list with its header.
        pumItems->popup(vstItems->viewport()->mapToGlobal(at));
    });
    // A row never outlives its item, however the item goes.
    plSource.OnItemDelete = [this, before = plSource.OnItemDelete](TSPCustomSource& source, TSPPlanItem* item) {
        if (before) before(source, item);
        RemoveItemRow(static_cast<TTSPlanItem*>(item));
    };
    vstItems->OnGetCellData = [this](PVirtualNode row, int column, int role) {
        return ItemsCellData(row, column, role);
    };
    vstItems->OnSearchTextChanged = [this](const QString& typed) {
        UpdateStatus(usPanel0, typed.isEmpty() ? std::string() : LangConst("STR_SEARCHING") + " " + typed.toStdString());
    };
    connect(vstItems->Header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // A second click on a column turns the direction round. A click on another column keeps
        // the direction in use.
        if (column == itemsSortColumn_)
            itemsSortAscending_ = !itemsSortAscending_;
        else
            itemsSortColumn_ = column;
        vstItems->Header()->setSortIndicator(itemsSortColumn_,
                                             itemsSortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
        SortItems();
    });
    connect(vstItems, &QAbstractItemView::doubleClicked, this, [this] { plTimeLineDblClick(); });
    // Follows the current row, so moving with the keys or by the typed search shows the item as a
    // click does. There may be no focused row, for instance while the list is being emptied.
    connect(vstItems->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (PVirtualNode row = vstItems->FocusedNode()) ShowItemInView(row);
    });
}

TTSPlanItem* TfrmTimeSheet::ItemOfRow(PVirtualNode row) const {
    return row ? reinterpret_cast<TTSPlanItem*>(row->Data) : nullptr;
}

// Fills the stored texts of three columns. The number is left to NumberRows, and the bar column
// has a picture instead of a text. The formats are passed in so that a fill reads them once for
// all its rows.
void TfrmTimeSheet::SetRowTexts(PVirtualNode row, const TTSPlanItem& item, const TItemTimeFormats& formats) {
    row->Texts.resize(5);
    row->Texts[kColText] = item.Text();
    row->Texts[kColTime] = FormatItemTime(item, true, 0, false, formats);
    row->Texts[kColGroup] = item.Resource();
}

// Counts hidden rows too: if a filter hides the second of three rows, the list shows 1. and 3.
void TfrmTimeSheet::NumberRows() {
    int number = 0;
    for (PVirtualNode row = vstItems->GetFirst(); row; row = vstItems->GetNextSibling(row))
        row->Texts[kColNumber] = std::to_string(++number) + ".";
}

// Numbering comes after sorting, so the numbers always run from the top down whatever the
// direction.
void TfrmTimeSheet::SortItems() {
    const int column = itemsSortColumn_;
    const bool ascending = itemsSortAscending_;
    const auto compare = [this, column](PVirtualNode a, PVirtualNode b) {
        if (column == kColTime) {
            // Times are compared by their start and not by the text shown, as text order would put
            // 10:00 before 9:00.
            const TDateTime x = ItemOfRow(a)->StartTime(), y = ItemOfRow(b)->StartTime();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        if (column == kColText || column == kColGroup) return CompareTextUser(a->Texts[size_t(column)], b->Texts[size_t(column)]);
        return 0;
    };
    // The number and bar columns have no order of their own. After a click on one of them the rows
    // stay as they are and are only numbered again.
    if (column == kColText || column == kColTime || column == kColGroup)
        vstItems->SortChildren(nullptr, [&](PVirtualNode a, PVirtualNode b) {
            const int c = compare(a, b);
            // Descending tests for greater rather than negating the ascending test, so two equal
            // rows never both come before each other, which a sort must not be told.
            return ascending ? c < 0 : c > 0;
        });
    NumberRows();
    vstItems->viewport()->update();
}

QVariant TfrmTimeSheet::ItemsCellData(PVirtualNode row, int column, int role) const {
    const TTSPlanItem* item = ItemOfRow(row);
    if (!item) return {};
    switch (role) {
        case Qt::TextAlignmentRole:
            if (column == kColNumber || column == kColTime) return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        case Qt::BackgroundRole:
            // An item without a colour gets no answer here, so the row keeps the list's normal
            // background.
            if (item->Color() == clNone) return {};
            return ToQColor(LightenColor(item->Color(), 25.0));
        case Qt::DecorationRole: {
            const QPixmap* picture = nullptr;
            if (column == kColBar) picture = &ListBarPicture(item->BarStyle());
            // Takes the first icon that has a picture. With icons -1, 40 and 2 and a list of ten
            // images, the first two give nothing and the image at 2 is used.
            for (int i = 0; column == kColText && !picture && i < item->Icons().Count(); ++i)
                if (item->Icons().Items(i) >= 0) picture = ListIconAt(plDay->Images, item->Icons().Items(i));
            // The state picture belongs to the time column. Both image lists are those of plDay,
            // whichever view is in front.
            if (column == kColTime) picture = ListIconAt(plDay->StateImages, item->Icons().StateIndex(0));
            // An empty variant tells Qt that the cell has no picture.
            return picture ? QVariant(*picture) : QVariant();
        }
        case Qt::ToolTipRole: {
            QString hint = plDay->ItemHint(item);
            // The hint is handed on to the handler plTimeLineItemHint before it is returned, so
            // the list's tooltip goes through that handler as well.
            plTimeLineItemHint(item, hint);
            return hint;
        }
        default: return {};
    }
}

}  // namespace kx
