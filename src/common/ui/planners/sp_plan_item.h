#pragma once
// One item a planner shows: its times, text, colour, resource and time bar
// fill, the state it was last saved with (to cancel an edit and to tell what
// changed) and its icons. Items belong to a source, which keeps them sorted
// and hears every change.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/text/colour_utils.h"
#include "common/text/date_time.h"

namespace kx {

class TSPCustomSource;
class TSPPlannerResource;

// Icon entries: n >= 0 is image n of the source's images, a negative entry
// -k is state image k.
class TSPPlanIcons {
public:
    int Count() const { return static_cast<int>(entries_.size()); }
    int Items(int index) const { return entries_.at(index); }
    int Add(int imageIndex);
    int AddState(int stateIndex);
    // The index of the n-th (from 0) state entry, -1 when there is none.
    int StateIndex(int n) const;
    void Assign(const TSPPlanIcons& other);
    std::function<void()> OnChange;

private:
    void Changed();
    std::vector<int> entries_;
};

// Bits of GetChanges.
enum TSPItemChange : uint16_t {
    chAllDay = 1 << 0,
    chText = 1 << 1,
    chEndTime = 1 << 2,
    chStartTime = 1 << 3,
    chColor = 1 << 4,
    chPrivate = 1 << 5,
    chResource = 1 << 6,
    chBarStyle = 1 << 7,
    chLocked = 1 << 8,
};

class TSPPlanItem {
public:
    TSPPlanItem();
    virtual ~TSPPlanItem();
    TSPPlanItem(const TSPPlanItem&) = delete;
    TSPPlanItem& operator=(const TSPPlanItem&) = delete;

    TSPCustomSource* Source() const { return source_; }
    bool AllDay() const { return now_.allDay; }
    const std::string& Text() const { return now_.text; }
    TDateTime StartTime() const { return now_.start; }
    TDateTime EndTime() const { return now_.end; }
    TColor Color() const { return now_.color; }
    bool Private() const { return now_.isPrivate; }
    const std::string& Resource() const { return now_.resource; }
    TSPPlannerResource* ResourceItem() const { return now_.resourceItem; }
    uint8_t BarStyle() const { return now_.barStyle; }
    bool Locked() const { return now_.locked; }
    bool Modified() const { return modified_; }
    TSPPlanIcons& Icons() { return icons_; }
    const TSPPlanIcons& Icons() const { return icons_; }

    // A start after the end drags the end along.
    void SetStartTime(TDateTime value);
    // ESPPlannerError for an end before the start; nothing changes then.
    void SetEndTime(TDateTime value);
    void SetAllDay(bool value);
    void SetText(const std::string& value);
    void SetColor(TColor value);
    void SetPrivate(bool value);
    void SetResource(const std::string& value);
    void SetBarStyle(uint8_t value);
    void SetLocked(bool value);
    // Takes the resource's name; no change notice.
    void SetResourceItem(TSPPlannerResource* value);
    // Plain assignments while the item is being filled.
    void InitText(const std::string& value) { now_.text = value; }
    void InitAllDay(bool value) { now_.allDay = value; }
    // Both times move by delta.
    void Shift(TDateTime delta);
    TDateTime Duration() const { return now_.end - now_.start; }

    virtual void Changed();
    void MarkSaved();
    // Back to the saved values, not modified.
    void Cancel();
    // TSPItemChange bits of the values that differ from the saved state.
    uint16_t GetChanges() const;
    // Writes the item through the source's OnItemSave; when that raises the
    // saved values come back and the error goes on.
    void Save();
    // The source announces the deletion and frees the item.
    void Delete();
    // Values, saved state and icons of other.
    virtual void Assign(const TSPPlanItem* other);
    // The values other was last saved with, as this item's values and saved
    // state (what undoing a change that failed to save puts back).
    void AssignSaved(const TSPPlanItem& other);

private:
    friend class TSPCustomSource;
    struct TValues {
        bool allDay = false;
        std::string text;
        TDateTime start = 0, end = 0;
        TColor color = clNone;
        bool isPrivate = false;
        std::string resource;
        TSPPlannerResource* resourceItem = nullptr;
        uint8_t barStyle = 2;
        bool locked = false;
    };
    template <class T>
    void Set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    TSPCustomSource* source_ = nullptr;
    TValues now_, saved_;
    bool modified_ = false;
    TSPPlanIcons icons_;
};

// The order a source keeps its items in: start, end, all-day first, then
// the text that sorts later first.
bool SPItemBefore(const TSPPlanItem* a, const TSPPlanItem* b);

}  // namespace kx
