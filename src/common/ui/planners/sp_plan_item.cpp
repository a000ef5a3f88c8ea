/*
 * Holds an item's values as a current and a last-saved set, so that an edit can be compared, kept
 * or undone as a whole. Apart from SetResourceItem, a setter that gets a new value stores it and
 * calls Changed, which marks the item and lets its source sort again and pass the news on. Changed
 * icons take the same way.
 */
#include "common/ui/planners/sp_plan_item.h"

#include "common/ui/planners/sp_errors.h"
#include "common/ui/planners/sp_resources.h"
#include "common/ui/planners/sp_source.h"

namespace kx {

int TSPPlanIcons::Add(int imageIndex) {
    entries_.push_back(imageIndex);
    Changed();
    return Count() - 1;
}

// stateIndex counts from 1, as 0 has no negative and would read as image 0.
int TSPPlanIcons::AddState(int stateIndex) { return Add(-stateIndex); }

int TSPPlanIcons::StateIndex(int n) const {
    if (n < 0) return -1;
    // n counts down on state entries alone: with entries 3, -2, 5, -7 and n = 1, -2 uses up the
    // count and -7 gives 7.
    for (int entry : entries_)
        if (entry < 0 && n-- == 0) return -entry;
    return -1;
}

void TSPPlanIcons::Assign(const TSPPlanIcons& other) {
    entries_ = other.entries_;
    Changed();
}

void TSPPlanIcons::Changed() {
    if (OnChange) OnChange();
}

TSPPlanItem::TSPPlanItem() {
    icons_.OnChange = [this] { Changed(); };
}

TSPPlanItem::~TSPPlanItem() {
    icons_.OnChange = nullptr;
    // Takes the item off its source's list, so an item may also be deleted directly.
    if (source_) source_->ItemGone(this);
}

void TSPPlanItem::SetStartTime(TDateTime value) {
    if (value == now_.start) return;
    now_.start = value;
    // The length is not kept: 9 to 10 with a new start of 11 becomes 11 to 11.
    if (value > now_.end) now_.end = value;
    Changed();
}

void TSPPlanItem::SetEndTime(TDateTime value) {
    if (value == now_.end) return;
    // To move an item earlier, set the start first: with 9 to 10, an end of 8 is refused while the
    // start is still 9.
    if (value < now_.start) throw ESPPlannerError("End time cannot be earlier than start time");
    now_.end = value;
    Changed();
}

void TSPPlanItem::SetAllDay(bool value) { Set(now_.allDay, value); }
void TSPPlanItem::SetText(const std::string& value) { Set(now_.text, value); }
void TSPPlanItem::SetColor(TColor value) { Set(now_.color, value); }
void TSPPlanItem::SetPrivate(bool value) { Set(now_.isPrivate, value); }
void TSPPlanItem::SetResource(const std::string& value) { Set(now_.resource, value); }
void TSPPlanItem::SetBarStyle(uint8_t value) { Set(now_.barStyle, value); }
void TSPPlanItem::SetLocked(bool value) { Set(now_.locked, value); }

void TSPPlanItem::SetResourceItem(TSPPlannerResource* value) {
    if (value == now_.resourceItem) return;
    // modified_ stays as it is, yet GetChanges reports chResource when the name now differs from
    // the saved one.
    now_.resourceItem = value;
    now_.resource = value ? value->Name() : std::string();
}

void TSPPlanItem::Shift(TDateTime delta) {
    if (delta == 0) return;
    now_.start += delta;
    now_.end += delta;
    Changed();
}

void TSPPlanItem::Changed() {
    modified_ = true;
    if (source_) source_->ItemChanged(this);
}

void TSPPlanItem::MarkSaved() {
    saved_ = now_;
    modified_ = false;
}

void TSPPlanItem::Cancel() {
    now_ = saved_;
    // Changed sets modified_, so the flag is cleared after it; listeners called from here still
    // see the item as modified.
    Changed();
    modified_ = false;
}

uint16_t TSPPlanItem::GetChanges() const {
    uint16_t bits = 0;
    if (now_.allDay != saved_.allDay) bits |= chAllDay;
    if (now_.text != saved_.text) bits |= chText;
    if (now_.end != saved_.end) bits |= chEndTime;
    if (now_.start != saved_.start) bits |= chStartTime;
    if (now_.color != saved_.color) bits |= chColor;
    if (now_.isPrivate != saved_.isPrivate) bits |= chPrivate;
    if (now_.resource != saved_.resource) bits |= chResource;
    if (now_.barStyle != saved_.barStyle) bits |= chBarStyle;
    if (now_.locked != saved_.locked) bits |= chLocked;
    return bits;
}

void TSPPlanItem::Save() {
    try {
        // The saved values are still the old ones here, so OnItemSave can ask GetChanges what to
        // write.
        if (source_) source_->DoItemSave(this);
    } catch (...) {
        Cancel();
        throw;
    }
    MarkSaved();
}

void TSPPlanItem::Delete() {
    if (source_) source_->DeleteItem(this);
}

void TSPPlanItem::Assign(const TSPPlanItem* other) {
    if (!other) return;
    now_ = other->now_;
    MarkSaved();
    icons_.Assign(other->icons_);
    // Copying the icons ran Changed, which set modified_ again.
    modified_ = false;
}

void TSPPlanItem::AssignSaved(const TSPPlanItem& other) {
    now_ = saved_ = other.saved_;
    modified_ = false;
}

bool SPItemBefore(const TSPPlanItem* a, const TSPPlanItem* b) {
    if (a->StartTime() != b->StartTime()) return a->StartTime() < b->StartTime();
    if (a->EndTime() != b->EndTime()) return a->EndTime() < b->EndTime();
    // The flags differ here, so a's own flag tells which goes first.
    if (a->AllDay() != b->AllDay()) return a->AllDay();
    return a->Text() > b->Text();
}

}  // namespace kx
