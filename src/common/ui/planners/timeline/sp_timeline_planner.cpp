// The timeline's state: columns of one span from the start time, one row
// per resource, the scroll window of three screens and its scroll bar.
#include "common/ui/planners/timeline/sp_timeline_planner.h"

#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "common/ui/planners/sp_calendar.h"
#include "common/ui/planners/sp_errors.h"

namespace kx {
namespace {

// Keeps the start time, the scroll origin and the display rows in step. Times are days with a
// fraction and are snapped through whole milliseconds. MoveStartTime holds the start inside the
// window of three screens that begins at scrollOrigin_, rebuilds the rows and hands the new origin
// to SetScrollOrigin, which asks the source for items if the window moved. UpdateLayout sizes
// rows_ before BuildDisplayItems fills it, and neither does anything until the constructor sets
// ready_. The scroll bar shows the place of the start within the window, so it depends on start,
// origin, column span and column count together.
int64_t TimelineMs(TDateTime t) { return std::llround(t * kMSecsPerDay); }
TDateTime TimelineDays(int64_t ms) { return static_cast<double>(ms) / kMSecsPerDay; }
// Rounds down for negative values too, where plain division rounds towards zero: -90 by 60 gives
// -1 with a remainder, so 1 more is taken off and the result is -2.
int64_t TimelineFloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

TSPTimelinePlanner::TSPTimelinePlanner(QWidget* parent) : TSPBasePlanner(parent) {
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    hbar_->setFocusPolicy(Qt::NoFocus);
    // The bar runs left to right always; right to left the start maps to
    // the mirrored position instead.
    hbar_->setLayoutDirection(Qt::LeftToRight);
    // Qt sends actionTriggered after the slider position has changed but before the value follows.
    // The step is therefore made in time first, and the resulting position is written back at the
    // end, or Qt would take over its own.
    connect(hbar_, &QScrollBar::actionTriggered, this, [this](int action) {
        switch (action) {
            case QAbstractSlider::SliderSingleStepSub: HScroll(scLineLeft); break;
            case QAbstractSlider::SliderSingleStepAdd: HScroll(scLineRight); break;
            case QAbstractSlider::SliderPageStepSub: HScroll(scPageLeft); break;
            case QAbstractSlider::SliderPageStepAdd: HScroll(scPageRight); break;
            case QAbstractSlider::SliderMove: HScroll(scThumbTrack, hbar_->sliderPosition()); return;
            default: return;
        }
        hbar_->setSliderPosition(ScrollBarPosition());
    });
    // The final position is read against the origin used during the drag; only then may
    // scEndScroll move the origin.
    connect(hbar_, &QScrollBar::sliderReleased, this, [this] {
        HScroll(scThumbPosition, hbar_->sliderPosition());
        HScroll(scEndScroll);
    });
    SelectionMode = 0;
    SetHeaderLines(2);
    SetAllDayLines(0);
    SetFooterLines(0);
    SetAutoSizeRows(true);
    SetRowHeight(80);
    PlaceHorzBar();
    // Up to here UpdateLayout returns at once, so the setters above cannot build rows from a
    // half-made state.
    ready_ = true;
    UpdateLayout();
    startTime_ = -1;
    // The first view begins at nine in the morning of the current day.
    SetStartTime(std::floor(Now()) + 9 / 24.0);
}

TDateTime TSPTimelinePlanner::ColumnSpan() const {
    switch (colTimeSpan_) {
        case ctHour: return 1 / 24.0;
        case ctDay: return 1.0;
        case ct1Minute: return 1 / 1440.0;
        default: return 1 / 48.0;
    }
}

// Half-hour columns step by a full hour, two columns at a time, because Snap would throw a forward
// step of half an hour back to where it began.
TDateTime TSPTimelinePlanner::ScrollStep() const {
    if (colTimeSpan_ == ctDay) return 1.0;
    if (colTimeSpan_ == ct1Minute) return 1 / 1440.0;
    return 1 / 24.0;
}

// Rounds down to a full day, minute or hour: with half-hour columns 10:45 is 38,700,000 ms, which
// holds 10 whole hours and gives 10:00.
TDateTime TSPTimelinePlanner::Snap(TDateTime time) const {
    const int64_t unit = colTimeSpan_ == ctDay ? kMSecsPerDay : colTimeSpan_ == ct1Minute ? 60'000 : 3'600'000;
    return TimelineDays(TimelineFloorDiv(TimelineMs(time), unit) * unit);
}

void TSPTimelinePlanner::SetColTimeSpan(TSPColumnTimeSpan value) {
    if (value == colTimeSpan_) return;
    colTimeSpan_ = value;
    // Aligns the old start to the new unit. This returns early if it is aligned already, so
    // UpdateLayout is needed in either case to rebuild rows and columns.
    MoveStartTime(startTime_);
    UpdateLayout();
}

void TSPTimelinePlanner::SetColCount(int value) {
    if (value < 1) throw ESPPlannerError("ColCount must be a positive integer");
    if (value == colCount_) return;
    colCount_ = value;
    UpdateLayout();
}

// MoveStartTime shifts the window no further than it must; the reset then puts the start back in
// its middle screen. ViewChanged is sent even if the start stayed the same.
void TSPTimelinePlanner::SetStartTime(TDateTime value) {
    MoveStartTime(value);
    ResetScrollOrigin();
    emit ViewChanged();
}

void TSPTimelinePlanner::UpdateLayout() {
    if (!ready_) return;
    const bool grouped = GroupBy() != grNone && Resources().Count() > 0;
    if (grouped) {
        size_t longest = 0;
        for (int i = 0; i < Resources().Count(); ++i) longest = std::max(longest, Resources().Items(i).Name().size());
        // Width in characters, from the longest name in bytes: 12 gives 16, and 20 or more gives
        // 24.
        SetRulerWidth(longest >= 20 ? 24 : static_cast<int>(longest) + 4);
        SetRowCount(Resources().Count());
    } else {
        SetRulerWidth(0);
        SetRowCount(1);
    }
    SetColumnCount(colCount_);
    while (static_cast<int>(rows_.size()) < RowCount()) rows_.push_back(std::make_unique<TSPDisplayItems>());
    // The loop above has already added real lists, so this can only shrink. Growing here would add
    // null pointers, which BuildDisplayItems dereferences.
    rows_.resize(RowCount());
    BuildDisplayItems();
    ResetScrollOrigin();
    UpdateHorzScrollBar();
}

void TSPTimelinePlanner::LayoutChanged() {
    UpdateLayout();
    TSPBasePlanner::LayoutChanged();
}

void TSPTimelinePlanner::ItemsChanged() {
    TSPBasePlanner::ItemsChanged();
    if (!ready_) return;
    BuildDisplayItems();
    RequestVisibleItems();
}

// An item counts if it overlaps the screen after the shift by offset; touching an edge is not
// enough. On a screen from 9:00, an item from 8:00 to 9:00 is left out, but dragged on by an hour
// it is in. Grouped items whose resource has no row are dropped, and of equal names the first row
// gets the item.
void TSPTimelinePlanner::AddItem(TSPPlanItem* item, const std::string& resource, TDateTime offset, TDateTime end,
                                 const std::vector<std::string>& names, bool grouped) {
    if (!CanShowItem(item)) return;
    size_t row = 0;
    if (grouped) {
        row = std::find(names.begin(), names.end(), resource) - names.begin();
        if (row >= names.size()) return;
    }
    if (row >= rows_.size()) return;
    if (item->EndTime() + offset > startTime_ && item->StartTime() + offset < end) rows_[row]->Add(item, offset);
}

void TSPTimelinePlanner::BuildDisplayItems() {
    if (!ready_ || rows_.empty()) return;
    const TDateTime end = startTime_ + Screen();
    for (auto& l : rows_) {
        l->BeginUpdate();
        l->Clear();
        l->SetOrigin(startTime_);
        l->SetSlotLength(ColumnSpan());
    }
    std::vector<std::string> names;
    for (int i = 0; i < Resources().Count(); ++i) names.push_back(Resources().Items(i).Name());
    const bool grouped = GroupBy() != grNone && Resources().Count() > 0;
    TSPBasePlanner* from = DragSourcePlanner();
    if (TSPCustomSource* source = Source())
        for (int i = 0; i < source->Count(); ++i) {
            TSPPlanItem* item = source->Items(i);
            // The break relies on the source keeping its items in order of start time.
            if (item->StartTime() >= end) break;
            if (item->EndTime() <= startTime_) continue;
            const bool dragged = from && from->Source() == source && from->IsItemSelected(item);
            // A dragged item is left out here where its shifted copy will stand. Dragged to
            // another resource, it stays visible in its old row as well.
            if (dragged && (!grouped || item->Resource() == DropResource())) continue;
            AddItem(item, item->Resource(), 0, end, names, grouped);
        }
    // The selection may belong to another planner, so the copies are taken from there and not from
    // the own source.
    if (from)
        for (int i = 0; i < from->SelectedCount(); ++i) {
            TSPPlanItem* item = from->SelectedItems(i);
            const TDateTime offset = item->AllDay() && MoveAllDayByDays ? DragDayDelta() : DragDelta();
            AddItem(item, grouped ? DropResource() : item->Resource(), offset, end, names, grouped);
        }
    for (auto& l : rows_) l->EndUpdate();
    InvalidateCells();
}

void TSPTimelinePlanner::MoveStartTime(TDateTime time) {
    // The screen ends by the last day a date holds.
    time = Snap(std::clamp(time, SPFirstDay(), SPLastDay() + 1 - Screen()));
    if (time == startTime_) return;
    startTime_ = time;
    // Keeps the start between the origin and two screens after it. With screens of one day and the
    // origin on day 10, a move to day 13 brings the origin to 11, and a move to day 8 brings it to
    // 8.
    TDateTime origin = colTimeSpan_ == ctDay ? std::floor(scrollOrigin_) : scrollOrigin_;
    if (startTime_ < origin) origin = startTime_;
    if (origin + 2 * Screen() < startTime_) origin = startTime_ - 2 * Screen();
    // SetScrollOrigin returns early for an unchanged origin, so the bar must be told of the new
    // start here.
    UpdateHorzScrollBar();
    BuildDisplayItems();
    SetScrollOrigin(origin);
    update();
}

void TSPTimelinePlanner::ResetScrollOrigin() {
    SetScrollOrigin(startTime_ > Screen() ? startTime_ - Screen() : startTime_);
}

void TSPTimelinePlanner::SetScrollOrigin(TDateTime time) {
    if (time == scrollOrigin_) return;
    scrollOrigin_ = time;
    UpdateHorzScrollBar();
    RequestVisibleItems();
}

void TSPTimelinePlanner::RequestVisibleItems() {
    TSPCustomSource* source = Source();
    if (!ready_ || !source || source->Updating()) return;
    TDateTime end = std::min(scrollOrigin_ + 3 * Screen(), SPDatesEnd());
    // Whole days are requested: one-day screens with the origin at 9:00 on day 1 end at 9:00 on
    // day 4, so the range runs from the start of day 1 to the start of day 5.
    if (TimeOfDayMs(end) != 0) end = std::floor(end) + 1;
    RequestRange(std::floor(scrollOrigin_), end);
}

int TSPTimelinePlanner::ScrollBarPosition() const {
    // The 1e-6 keeps a quotient like 47.9999999 from being cut to 47. With 48 columns, position 50
    // becomes 96 - 50 = 46 right to left.
    const int p = static_cast<int>(std::trunc((startTime_ - scrollOrigin_) / ColumnSpan() + 1e-6));
    return isRightToLeft() ? 2 * colCount_ - p : p;
}

TDateTime TSPTimelinePlanner::StartOfPosition(int position) const {
    const int p = isRightToLeft() ? 2 * colCount_ - position : position;
    return scrollOrigin_ + ColumnSpan() * p;
}

void TSPTimelinePlanner::UpdateHorzScrollBar() {
    if (!hbar_) return;
    // Listeners on the bar hear nothing of values set from here.
    const QSignalBlocker block(hbar_);
    // Three screens of ColCount columns, a page of one screen.
    hbar_->setRange(0, 2 * colCount_);
    hbar_->setPageStep(colCount_);
    hbar_->setSingleStep(1);
    hbar_->setValue(ScrollBarPosition());
}

void TSPTimelinePlanner::HScroll(TSPScrollCode code, int position) {
    EndInplaceEdit(true);
    const bool rtl = isRightToLeft();
    const TDateTime step = ScrollStep(), screen = Screen();
    switch (code) {
        case scLineLeft: MoveStartTime(startTime_ + (rtl ? step : -step)); break;
        case scLineRight: MoveStartTime(startTime_ + (rtl ? -step : step)); break;
        case scPageLeft: MoveStartTime(startTime_ + (rtl ? screen : -screen)); break;
        case scPageRight: MoveStartTime(startTime_ + (rtl ? -screen : screen)); break;
        case scThumbPosition:
        case scThumbTrack: MoveStartTime(StartOfPosition(position)); break;
        case scEndScroll:
            // A drag moves the start inside a window that stays put as long as it can; once it
            // ends, the window is laid around the start again, giving the thumb room on both
            // sides.
            if (scrollOrigin_ + screen != startTime_) SetScrollOrigin(startTime_ - screen);
            emit ViewChanged();
            break;
    }
}

// One event moves one ScrollStep, whatever the size of its angle.
void TSPTimelinePlanner::wheelEvent(QWheelEvent* event) {
    const int dy = event->angleDelta().y();
    const bool rtl = isRightToLeft();
    if (dy < 0) MoveStartTime(startTime_ + (rtl ? ScrollStep() : -ScrollStep()));
    if (dy > 0) MoveStartTime(startTime_ + (rtl ? -ScrollStep() : ScrollStep()));
    TSPBasePlanner::wheelEvent(event);
    emit ViewChanged();
}

void TSPTimelinePlanner::PlaceHorzBar() {
    if (!hbar_) return;
    const int h = hbar_->sizeHint().height();
    SetBottomReserve(h);
    hbar_->setGeometry(0, height() - h, width(), h);
}

void TSPTimelinePlanner::resizeEvent(QResizeEvent* event) {
    PlaceHorzBar();
    TSPBasePlanner::resizeEvent(event);
}

void TSPTimelinePlanner::changeEvent(QEvent* event) {
    TSPBasePlanner::changeEvent(event);
    // The bar itself never mirrors, so its position has to be worked out anew.
    if (event->type() == QEvent::LayoutDirectionChange) UpdateHorzScrollBar();
}

void TSPTimelinePlanner::DoInsertItem(TSPPlanItem* item) {
    if (GroupBy() == grResource && Resources().Count() > 0) {
        // A new item takes the resource of the selected row; the clamp covers a selection outside
        // the resource rows. It is set before the base class inserts the item.
        const int row = std::clamp(Selection().FirstRow, 0, Resources().Count() - 1);
        item->SetResource(Resources().Items(row).Name());
    }
    TSPBasePlanner::DoInsertItem(item);
}

}  // namespace kx
