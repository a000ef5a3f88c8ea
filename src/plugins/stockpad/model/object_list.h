#pragma once
// A list of objects that frees them when they are removed, when it is
// cleared and when it goes away, unless it was made as a list of references
// (the transfer's destinations are the stores its sources own).
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kx::stockpad {

template <class T>
class TObjectList {
public:
    explicit TObjectList(bool ownsObjects = true) : owns_(ownsObjects) {}
    ~TObjectList() { Clear(); }
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;

    bool OwnsObjects() const { return owns_; }
    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    // nullptr for an index outside the list.
    T* Get(int index) const {
        return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)] : nullptr;
    }
    int IndexOf(const T* item) const {
        const auto it = std::find(items_.begin(), items_.end(), item);
        return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
    }
    bool Contains(const T* item) const { return item && IndexOf(item) >= 0; }

    // Appends item, which the list takes over; only an owning list can.
    template <class U>
    U* Add(std::unique_ptr<U> item) {
        if (!owns_) throw std::logic_error("a list of references cannot take objects over");
        if (!item) return nullptr;
        items_.push_back(item.get());
        return item.release();
    }
    // The same, except that an item listed already stays listed once.
    template <class U>
    U* AddOnce(std::unique_ptr<U> item) {
        if (item && Contains(item.get())) return item.release();  // the list owns it already
        return Add(std::move(item));
    }
    // Appends a reference to an object someone else owns; only a list of
    // references can.
    T* AddReference(T* item) {
        if (owns_) throw std::logic_error("an owning list takes objects over, not references");
        if (item) items_.push_back(item);
        return item;
    }
    // Takes the item out of the list; freed when the list owns it. False
    // when it was not listed.
    bool Remove(const T* item) {
        const int index = IndexOf(item);
        if (index < 0) return false;
        Delete(index);
        return true;
    }
    void Delete(int index) {
        if (index < 0 || index >= Count()) return;
        T* item = items_[static_cast<size_t>(index)];
        items_.erase(items_.begin() + index);
        if (owns_) delete item;
    }
    void Clear() {
        std::vector<T*> items;
        items.swap(items_);  // an item's destructor may look at the list
        if (owns_)
            for (T* item : items) delete item;
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    bool owns_;
    std::vector<T*> items_;
};

}  // namespace kx::stockpad
