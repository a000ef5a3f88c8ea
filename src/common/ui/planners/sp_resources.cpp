/*
 * Brings a change of a resource or of the list to one place, the list's Changed, which calls
 * OnChange at once or, inside an update bracket, when the outermost bracket ends.
 */
#include "common/ui/planners/sp_resources.h"

#include "common/text/text_case.h"

namespace kx {

void TSPPlannerResource::Assign(const TSPPlannerResource& other) {
    name_ = other.name_;
    shortName_ = other.shortName_;
    color_ = other.color_;
    imageIndex_ = other.imageIndex_;
    Data = other.Data;
    Changed();
}

void TSPPlannerResource::Changed() {
    if (owner_) owner_->Changed();
}

TSPPlannerResource& TSPPlannerResources::Add(const std::string& name) {
    items_.push_back(std::make_unique<TSPPlannerResource>(this));
    // SetName reports a change for a non-empty name, and Changed below one more; the bracket makes
    // them one.
    BeginUpdate();
    items_.back()->SetName(name);
    Changed();
    EndUpdate();
    return *items_.back();
}

void TSPPlannerResources::Delete(int index) {
    items_.erase(items_.begin() + index);
    Changed();
}

void TSPPlannerResources::Clear() {
    if (items_.empty()) return;
    items_.clear();
    Changed();
}

void TSPPlannerResources::Assign(const TSPPlannerResources& other) {
    // Without this, clearing the list would empty the very one being copied.
    if (&other == this) return;
    BeginUpdate();
    items_.clear();
    for (const auto& r : other.items_) {
        // The copies report to this list, not to other; pointers to the former resources no longer
        // hold.
        items_.push_back(std::make_unique<TSPPlannerResource>(this));
        items_.back()->Assign(*r);
    }
    Changed();
    EndUpdate();
}

int TSPPlannerResources::IndexOfNameNoCase(const std::string& name) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (SameTextUser(items_[i]->Name(), name)) return static_cast<int>(i);
    return -1;
}

void TSPPlannerResources::EndUpdate() {
    // A call without an open bracket does nothing.
    if (updating_ > 0 && --updating_ == 0 && pending_) Changed();
}

void TSPPlannerResources::Changed() {
    if (updating_ > 0) {
        pending_ = true;
        return;
    }
    pending_ = false;
    if (OnChange) OnChange();
}

}  // namespace kx
