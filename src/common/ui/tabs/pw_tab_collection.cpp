/*
 * Keeps the ordered list of tab items and tells the owning tab control when it changes. Items
 * report to the collection, and its Changed either calls the owner's UpdateTabs or, between
 * BeginUpdate and EndUpdate, only notes that a call is due. A group of changes thus ends in one
 * update. The collection owns its items, and an owner may be absent.
 */
#include "common/ui/tabs/pw_tab_collection.h"

#include "common/ui/tabs/pw_tab_control.h"

namespace kx {

std::string TPwTabCollectionItem::DisplayName() const {
    return caption_.empty() ? std::string("TPwTabCollectionItem") : caption_;
}

// Copies the fields directly, so the owner hears of one change for the whole item. Tag is left out
// here; the collection's Assign copies it itself.
void TPwTabCollectionItem::Assign(const TPwTabCollectionItem& source) {
    caption_ = source.caption_;
    color_ = source.color_;
    enabled_ = source.enabled_;
    visible_ = source.visible_;
    hint_ = source.hint_;
    imageIndex_ = source.imageIndex_;
    disabledIndex_ = source.disabledIndex_;
    animated_ = source.animated_;
    dataLink_ = source.dataLink_;
    Changed();
}

int TPwTabCollectionItem::Index() const { return collection_->IndexOf(this); }

void TPwTabCollectionItem::Changed() { collection_->Changed(); }

// Valid indices run from 0 to Count() - 1; with an empty collection each index throws.
void TPwTabCollection::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw EPwTabControlError("Tab index " + std::to_string(index) + " out of bounds (" +
                                 std::to_string(Count()) + " tabs)");
}

TPwTabCollectionItem& TPwTabCollection::Item(int index) const {
    CheckIndex(index);
    return *items_[static_cast<size_t>(index)];
}

TPwTabCollectionItem& TPwTabCollection::Add(const std::string& caption) {
    items_.push_back(std::make_unique<TPwTabCollectionItem>(this));
    TPwTabCollectionItem& item = *items_.back();
    BeginUpdate();
    item.SetCaption(caption);
    // Set by hand, so that the owner learns of the new item whatever SetCaption reports, for
    // instance for an empty caption.
    pending_ = true;
    EndUpdate();
    return item;
}

void TPwTabCollection::Delete(int index) {
    CheckIndex(index);
    items_.erase(items_.begin() + index);
    // The owner hears which index went before UpdateTabs runs; the item is already gone by then.
    if (owner_) owner_->ItemDeleted(index);
    Changed();
}

// to is the place in the finished order: moving 0 to 2 in A B C D gives B C A D. The item object
// itself stays where it is in memory, so references to it remain valid.
void TPwTabCollection::Move(int from, int to) {
    CheckIndex(from);
    CheckIndex(to);
    if (from == to) return;
    auto item = std::move(items_[static_cast<size_t>(from)]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(item));
    Changed();
    if (owner_) owner_->ItemMoved(from, to);
}

void TPwTabCollection::Clear() {
    if (items_.empty()) return;
    BeginUpdate();
    while (!items_.empty()) Delete(Count() - 1);
    EndUpdate();
}

void TPwTabCollection::Assign(const TPwTabCollection& source) {
    // Without this test, clearing the items would destroy the source.
    if (&source == this) return;
    BeginUpdate();
    items_.clear();
    for (const auto& item : source.items_) {
        items_.push_back(std::make_unique<TPwTabCollectionItem>(this));
        items_.back()->Assign(*item);
        items_.back()->Tag = item->Tag;
    }
    // Needed for an empty source, where no item reports a change although the old ones were
    // removed.
    pending_ = true;
    EndUpdate();
}

// Compares addresses, not contents, so equal items are told apart. An item of another collection
// gives -1.
int TPwTabCollection::IndexOf(const TPwTabCollectionItem* item) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<size_t>(i)].get() == item) return i;
    return -1;
}

void TPwTabCollection::EndUpdate() {
    if (updateCount_ == 0) throw EPwTabControlError("EndUpdate without BeginUpdate");
    // With nested updates only the outermost end reports, and only if something changed.
    if (--updateCount_ == 0 && pending_) Changed();
}

void TPwTabCollection::Changed() {
    if (updateCount_ > 0) {
        pending_ = true;
        return;
    }
    // Cleared before the owner is called, so a batch of changes opened during UpdateTabs starts
    // without a leftover one.
    pending_ = false;
    if (owner_) owner_->UpdateTabs();
}

}  // namespace kx
