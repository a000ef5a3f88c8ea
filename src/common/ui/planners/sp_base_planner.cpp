#include "common/ui/planners/sp_base_planner.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QEvent>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <set>

#include "common/text/text_case.h"
#include "common/ui/planners/sp_errors.h"
#include "common/ui/planners/sp_inplace_edit.h"

namespace kx {
namespace {

// The planners alive, so that a drop finds the planner its items came from
// only while it exists.
std::set<TSPBasePlanner*>& LivePlanners() {
    static std::set<TSPBasePlanner*> planners;
    return planners;
}

// round(remaining / left) from the leading side, halves to even.
std::vector<int> DivideEvenly(int total, int parts) {
    std::vector<int> sizes;
    for (int left = parts; left > 0; --left) {
        const int size = static_cast<int>(std::nearbyint(static_cast<double>(total) / left));
        sizes.push_back(size);
        total -= size;
    }
    return sizes;
}

}  // namespace

const char* const TSPBasePlanner::kDragMimeType = "application/x-kartex-planner-items";

TSPBasePlanner::TSPBasePlanner(QWidget* parent)
    : QWidget(parent), link_([this](TSPCustomSource*) { OnSourceChanged(); }) {
    LivePlanners().insert(this);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(160, 120);
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (value == topRow_) return;
        EndInplaceEdit(true);
        SetTopRow(value);
    });
    editTimer_.setSingleShot(true);
    connect(&editTimer_, &QTimer::timeout, this, [this] {
        TSPPlanItem* item = pendingEdit_;
        pendingEdit_ = nullptr;
        if (item && !dragStarted_) StartInplaceEdit(item);
    });
    autoScrollTimer_.setInterval(200);
    connect(&autoScrollTimer_, &QTimer::timeout, this, [this] { AutoScrollAt(mapFromGlobal(QCursor::pos())); });
    resources_.OnChange = [this] { LayoutChanged(); };
    ResolveClockFormat();
    PrintFont = font();
    LayoutChanged();
    CalcSizes();
}

TSPBasePlanner::~TSPBasePlanner() {
    SetDateTextSource(nullptr);
    LivePlanners().erase(this);
    resources_.OnChange = nullptr;
}

TSPBasePlanner* TSPBasePlanner::PlannerOf(const QMimeData* mime) {
    if (!mime || !mime->hasFormat(kDragMimeType)) return nullptr;
    bool ok = false;
    const quintptr address = mime->data(kDragMimeType).toULongLong(&ok);
    if (!ok) return nullptr;
    for (TSPBasePlanner* p : LivePlanners())
        if (reinterpret_cast<quintptr>(p) == address) return p;
    return nullptr;
}

TSPDateTextSource::~TSPDateTextSource() {
    while (!users_.empty()) users_.back()->SetDateTextSource(nullptr);
}

std::string TSPDateTextSource::FirstDateText(TDateTime date) {
    std::string a, b, c;
    GetDateTexts(date, a, b, c);
    return a;
}

std::string TSPDateTextSource::SecondDateText(TDateTime date) {
    std::string a, b, c;
    GetDateTexts(date, a, b, c);
    return b;
}

void TSPBasePlanner::SetDateTextSource(TSPDateTextSource* value) {
    if (value == dateTexts_) return;
    if (dateTexts_) std::erase(dateTexts_->users_, this);
    dateTexts_ = value;
    if (value) value->users_.push_back(this);
    DateTextSourceChanged();
}

bool TSPBasePlanner::DoDrawItem(QPainter& p, const TSPPlanItem* item, const QRect& itemRect, const QRect& clip,
                                bool before, bool after) {
    if (!OnDrawItem) return false;
    TSPDrawItemArgs args{item, itemRect, clip, before, after, IsItemSelected(item), item == hotItem_, true};
    p.save();
    OnDrawItem(p, args);
    p.restore();
    return args.Drawn;
}

bool TSPBasePlanner::DoDrawCell(QPainter& p, int col, int row, const QRect& cellRect, bool selected) {
    if (!OnDrawCell) return false;
    TSPDrawCellArgs args{col, row, cellRect, selected, true};
    p.save();
    OnDrawCell(p, args);
    p.restore();
    return args.Drawn;
}

void TSPBasePlanner::SetSource(TSPCustomSource* source) {
    if (source == Source()) return;
    if (Source()) Source()->RemoveLink(&link_);
    if (source) source->AddLink(&link_);
    ItemsChanged();
}

void TSPBasePlanner::OnSourceChanged() { ItemsChanged(); }

void TSPBasePlanner::ItemsChanged() {
    TSPCustomSource* source = Source();
    std::erase_if(selectedItems_, [&](TSPPlanItem* i) { return !source || source->IndexOf(i) < 0; });
    if (hotItem_ && (!source || source->IndexOf(hotItem_) < 0)) hotItem_ = nullptr;
    if (pendingEdit_ && (!source || source->IndexOf(pendingEdit_) < 0)) pendingEdit_ = nullptr;
    if (editedItem_ && (!source || source->IndexOf(editedItem_) < 0)) {
        editedItem_ = nullptr;
        editedIsNew_ = false;
        if (editor_) editor_->hide();
    }
}

void TSPBasePlanner::LayoutChanged() {
    CancelInplaceEdit();
    update();
}

void TSPBasePlanner::SetGroupBy(TSPGroupBy value) {
    if (value == groupBy_) return;
    groupBy_ = value;
    LayoutChanged();
}

void TSPBasePlanner::SetWeekStart(TSPWeekStart value) {
    if (value == weekStart_) return;
    weekStart_ = value;
    WeekStartChanged();
}

void TSPBasePlanner::SetBackgroundColor(TColor value) {
    if (value == backgroundColor_) return;
    backgroundColor_ = value;
    update();
}

void TSPBasePlanner::ResolveClockFormat() {
    if (clockFormat_ == cfLocaleDefault) {
        const QString format = QLocale().timeFormat(QLocale::ShortFormat);
        clockHours_ = format.contains("ap", Qt::CaseInsensitive) ? 12 : 24;
    } else {
        clockHours_ = clockFormat_ == cf12Hour ? 12 : 24;
    }
}

void TSPBasePlanner::SetClockFormat(TSPClockFormat value) {
    if (value == clockFormat_) return;
    clockFormat_ = value;
    ResolveClockFormat();
    ClockFormatChanged();
}

void TSPBasePlanner::SetFilter(uint8_t value) {
    if (value == filter_) return;
    filter_ = value;
    if (filtered_) FilterChanged();
}

void TSPBasePlanner::SetFiltered(bool value) {
    if (value == filtered_) return;
    filtered_ = value;
    FilterChanged();
}

void TSPBasePlanner::SetFilterText(const std::string& value) {
    const std::string lower = LowerCaseUser(value);
    if (lower == filterText_) return;
    filterText_ = lower;
    if (filtered_) FilterChanged();
}

void TSPBasePlanner::SetFilterResource(const std::string& value) {
    const std::string lower = LowerCaseUser(value);
    if (lower == filterResource_) return;
    filterResource_ = lower;
    if (filtered_) FilterChanged();
}

bool TSPBasePlanner::CanShowItem(const TSPPlanItem* item) const {
    if (OnCanShowItem) return OnCanShowItem(item);
    if (!item) return false;
    if (filtered_) {
        const bool kind = ((filter_ & flNormal) && !item->AllDay()) || ((filter_ & flAllDay) && item->AllDay());
        if (!kind || (!(filter_ & flPrivate) && item->Private())) return false;
        if (!filterText_.empty() && LowerCaseUser(item->Text()).find(filterText_) == std::string::npos) return false;
        if (!filterResource_.empty() && LowerCaseUser(item->Resource()).find(filterResource_) == std::string::npos)
            return false;
    }
    if (resources_.Count() == 0) return true;
    for (int i = 0; i < resources_.Count(); ++i)
        if (resources_.Items(i).Name() == item->Resource()) return true;
    return false;
}

int TSPBasePlanner::ImagesHeight() const {
    int h = 0;
    for (const QPixmap& pm : Images) h = std::max(h, pm.height());
    return h;
}

const QPixmap* TSPBasePlanner::ImageAt(int index) const {
    return index >= 0 && index < static_cast<int>(Images.size()) ? &Images[index] : nullptr;
}

TColor TSPBasePlanner::GroupColor(int resource) const {
    if (GroupBy() == grNone || resource < 0 || resource >= resources_.Count()) return backgroundColor_;
    const TColor own = resources_.Items(resource).Color();
    return own == clNone ? backgroundColor_ : own;
}

bool TSPBasePlanner::CanEdit() const { return Source() && Source()->CanModify() && !ReadOnly; }

void TSPBasePlanner::GetCellTimes(int, int, TDateTime& start, TDateTime& end) const { start = end = -1; }

QRect TSPBasePlanner::GetItemRect(const TSPPlanItem*, int, int, bool& extendsBefore, bool& extendsAfter) const {
    extendsBefore = extendsAfter = false;
    return {};
}

bool TSPBasePlanner::IsItemSelected(const TSPPlanItem* item) const {
    return std::find(selectedItems_.begin(), selectedItems_.end(), item) != selectedItems_.end();
}

void TSPBasePlanner::RequestRange(TDateTime start, TDateTime end) {
    TSPCustomSource* source = Source();
    if (!source) return;
    source->BeginUpdate();
    try {
        source->RequestItems(start, end);
    } catch (...) {
        source->EndUpdate();
        throw;
    }
    source->EndUpdate();
}

// Sizes, areas, columns and rows.

void TSPBasePlanner::StoreLineCount(int& field, int value) {
    if (value < 0) throw ESPPlannerError("Value must be 0 or larger");
    if (value == field) return;
    field = value;
    CalcSizes();
}

void TSPBasePlanner::SetHeaderLines(int value) { StoreLineCount(headerLines_, value); }
void TSPBasePlanner::SetAllDayLines(int value) { StoreLineCount(allDayLines_, value); }
void TSPBasePlanner::SetFooterLines(int value) { StoreLineCount(footerLines_, value); }
void TSPBasePlanner::SetRulerWidth(int value) { StoreLineCount(rulerWidth_, value); }

QRect TSPBasePlanner::ClientRect() const {
    QRect r = rect();
    const int bar = scrollBar_ ? scrollBar_->sizeHint().width() : 0;
    if (isRightToLeft())
        r.setLeft(r.left() + bar);
    else
        r.setRight(r.right() - bar);
    r.setBottom(r.bottom() - bottomReserve_);
    return r;
}

void TSPBasePlanner::SetBottomReserve(int height) {
    if (height == bottomReserve_) return;
    bottomReserve_ = std::max(0, height);
    Layout();
    RecalcRows();
    UpdateScrollBar();
    update();
}

void TSPBasePlanner::CalcSizes() {
    const QFontMetrics fm(font());
    textHeight_ = fm.height();
    charWidth_ = std::max(1, fm.averageCharWidth());
    Layout();
}

void TSPBasePlanner::Layout() {
    const QRect client = ClientRect();
    const int line = textHeight_ + 6;
    const int headerH = headerLines_ * line, footerH = footerLines_ * line;
    const int allDayH = allDayLines_ > 0 ? allDayLines_ * line + 8 : 0;
    const int rulerW = rulerWidth_ > 0 ? rulerWidth_ * charWidth_ + 6 : 0;
    const bool rtl = isRightToLeft();
    const int left = client.left(), right = client.left() + client.width();
    const int top = client.top(), bottom = client.top() + client.height();
    const int cellsLeft = rtl ? left : left + rulerW, cellsRight = rtl ? right - rulerW : right;
    const int rulerLeft = rtl ? cellsRight : left, rulerRight = rtl ? right : left + rulerW;
    HeaderRect = QRect(QPoint(cellsLeft, top), QPoint(cellsRight - 1, top + headerH - 1));
    const int allDayTop = top + headerH, allDayBottom = allDayTop + allDayH;
    AllDayRect = QRect(QPoint(cellsLeft, allDayTop), QPoint(cellsRight - 1, allDayBottom - 1));
    CornerRect = QRect(QPoint(rulerLeft, top), QPoint(rulerRight - 1, allDayBottom - 1));
    const int cellsBottom = bottom - footerH;
    CellsRect = QRect(QPoint(cellsLeft, allDayBottom), QPoint(cellsRight - 1, cellsBottom - 1));
    RulerRect = QRect(QPoint(rulerLeft, allDayBottom), QPoint(rulerRight - 1, cellsBottom - 1));
    FooterRect = QRect(QPoint(cellsLeft, cellsBottom), QPoint(cellsRight - 1, bottom - 1));
    const std::vector<int> widths = DivideEvenly(cellsRight - cellsLeft, ColumnCount());
    int edge = rtl ? cellsRight : cellsLeft;
    for (int i = 0; i < ColumnCount(); ++i) {
        TSPPlannerColumn& c = columns_[i];
        if (rtl) {
            c.Right = edge;
            c.Left = edge - widths[i];
            edge = c.Left;
        } else {
            c.Left = edge;
            c.Right = edge + widths[i];
            edge = c.Right;
        }
    }
    AfterLayout();
}

void TSPBasePlanner::SetColumnCount(int count) {
    if (count == ColumnCount()) return;
    columns_.resize(std::max(0, count));
    Layout();
    update();
}

void TSPBasePlanner::SetRowCount(int count) {
    count = std::max(1, count);
    if (count == RowCount()) return;
    rowHeights_.assign(count, 0);
    rowTops_.assign(count, 0);
    RecalcRows();
    update();
}

void TSPBasePlanner::SetAutoSizeRows(bool value) {
    if (value == autoSizeRows_) return;
    autoSizeRows_ = value;
    if (value) topRow_ = 0;
    RecalcRows();
    update();
}

void TSPBasePlanner::SetRowHeight(int value) {
    if (value == rowHeight_) return;
    rowHeight_ = value;
    RecalcRows();
    update();
}

void TSPBasePlanner::RecalcRows() {
    std::vector<int> heights;
    if (autoSizeRows_)
        heights = DivideEvenly(CellsRect.height(), RowCount());
    else
        heights.assign(RowCount(), rowHeight_ > 0 ? rowHeight_ : textHeight_ + 6);
    int top = 0;
    for (int i = 0; i < RowCount(); ++i) {
        rowHeights_[i] = heights[i];
        rowTops_[i] = top;
        top += heights[i];
    }
    SetTopRow(topRow_);
}

int TSPBasePlanner::VisibleRows() const {
    const int h = rowHeights_.empty() ? 0 : rowHeights_[0];
    return h > 0 ? CellsRect.height() / h : RowCount();
}

void TSPBasePlanner::SetTopRow(int row) {
    topRow_ = autoSizeRows_ ? 0 : std::clamp(row, 0, std::max(0, RowCount() - VisibleRows()));
    UpdateScrollBar();
    InvalidateCells();
    update(RulerRect);
}

void TSPBasePlanner::UpdateScrollBar() {
    if (!scrollBar_) return;
    const QSignalBlocker block(scrollBar_);
    const bool fixed = !autoSizeRows_;
    const int page = fixed ? VisibleRows() : 0;
    scrollBar_->setRange(0, fixed ? std::max(0, RowCount() - page) : 0);
    scrollBar_->setPageStep(std::max(1, page));
    scrollBar_->setValue(fixed ? topRow_ : 0);
    const int w = scrollBar_->sizeHint().width();
    scrollBar_->setGeometry(isRightToLeft() ? 0 : width() - w, 0, w, height() - bottomReserve_);
}

void TSPBasePlanner::InvalidateCells() {
    update(CellsRect);
    update(AllDayRect);
}

void TSPBasePlanner::resizeEvent(QResizeEvent*) {
    EndInplaceEdit(true);
    Layout();
    RecalcRows();
    UpdateScrollBar();
    update();
}

void TSPBasePlanner::changeEvent(QEvent* event) {
    // Names of months and days come from the locale: another one measures anew.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LocaleChange) {
        CalcSizes();
        RecalcRows();
    } else if (event->type() == QEvent::LayoutDirectionChange) {
        Layout();
        UpdateScrollBar();
    }
    QWidget::changeEvent(event);
}

QRect TSPBasePlanner::CellAt(int x, int y, int& col, int& row) const {
    col = -1;
    row = -2;
    const QPoint p(x, y);
    const bool inAllDay = AllDayRect.contains(p), inCells = CellsRect.contains(p);
    if (!inAllDay && !inCells) return {};
    for (int i = 0; i < ColumnCount(); ++i)
        if (columns_[i].Left <= x && x <= columns_[i].Right) {
            col = i;
            break;
        }
    int top = 0, bottom = 0;
    if (inAllDay) {
        row = -1;
        top = AllDayRect.top();
        bottom = AllDayRect.bottom() + 1;
    } else {
        row = topRow_;
        top = CellsRect.top();
        while (row < RowCount() && y >= top + rowHeights_[row]) top += rowHeights_[row++];
        bottom = row < RowCount() ? top + rowHeights_[row] : top;
    }
    if (col < 0) return {};
    return QRect(QPoint(columns_[col].Left, top), QPoint(columns_[col].Right - 1, bottom - 1));
}

bool TSPBasePlanner::IsValidCell(int col, int row) const {
    return col >= 0 && col < ColumnCount() && row >= -1 && row < RowCount() && (row >= 0 || allDayLines_ > 0);
}

bool TSPBasePlanner::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && OwnsKey(*static_cast<QKeyEvent*>(event))) {
        // Arrows, paging keys, Escape and typed text belong to the planner;
        // every other key is left to the shortcuts of the menus (Delete, F5).
        event->accept();
        return true;
    }
    if (event->type() == QEvent::ToolTip) return ShowItemHint(static_cast<QHelpEvent*>(event));
    return QWidget::event(event);
}

}  // namespace kx
