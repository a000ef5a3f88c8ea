#pragma once
// The resources a planner groups its columns or rows by (people, rooms);
// an item belongs to the resource whose Name equals its Resource exactly.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/text/colour_utils.h"

namespace kx {

class TSPPlannerResources;

class TSPPlannerResource {
public:
    explicit TSPPlannerResource(TSPPlannerResources* owner) : owner_(owner) {}
    const std::string& Name() const { return name_; }
    const std::string& ShortName() const { return shortName_; }
    TColor Color() const { return color_; }
    int ImageIndex() const { return imageIndex_; }
    void SetName(const std::string& v) { Set(name_, v); }
    void SetShortName(const std::string& v) { Set(shortName_, v); }
    void SetColor(TColor v) { Set(color_, v); }
    void SetImageIndex(int v) { Set(imageIndex_, v); }
    // The owner's own reference (the time sheet keeps its group here).
    void* Data = nullptr;
    void Assign(const TSPPlannerResource& other);

private:
    template <class T>
    void Set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    void Changed();
    TSPPlannerResources* owner_;
    std::string name_, shortName_;
    TColor color_ = clNone;
    int imageIndex_ = -1;
};

class TSPPlannerResources {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    TSPPlannerResource& Items(int index) const { return *items_.at(index); }
    TSPPlannerResource& Add(const std::string& name = {});
    void Delete(int index);
    void Clear();
    // Copies every resource; one change.
    void Assign(const TSPPlannerResources& other);
    // The position of the resource named name, ignoring case; -1 if none.
    int IndexOfNameNoCase(const std::string& name) const;
    void BeginUpdate() { ++updating_; }
    void EndUpdate();
    std::function<void()> OnChange;

private:
    friend class TSPPlannerResource;
    void Changed();
    std::vector<std::unique_ptr<TSPPlannerResource>> items_;
    int updating_ = 0;
    bool pending_ = false;
};

}  // namespace kx
