#pragma once
// The tabs of the collection tab control as the user of the control edits
// them; every change makes the control re-read its tabs.
#include <QObject>

#include <memory>
#include <string>
#include <vector>

#include "common/ui/tabs/pw_tab_types.h"

namespace kx {

class TPwTabCollection;

class TPwTabCollectionItem {
public:
    explicit TPwTabCollectionItem(TPwTabCollection* collection) : collection_(collection) {}
    const std::string& Caption() const { return caption_; }
    TColor Color() const { return color_; }
    int DisabledIndex() const { return disabledIndex_; }
    bool Enabled() const { return enabled_; }
    const std::string& Hint() const { return hint_; }
    int ImageIndex() const { return imageIndex_; }
    bool Visible() const { return visible_; }
    bool Animated() const { return animated_; }
    QObject* DataLink() const { return dataLink_; }
    void SetCaption(const std::string& v) { Set(caption_, v); }
    void SetColor(TColor v) { Set(color_, v); }
    void SetDisabledIndex(int v) { Set(disabledIndex_, v); }
    void SetEnabled(bool v) { Set(enabled_, v); }
    void SetHint(const std::string& v) { Set(hint_, v); }
    void SetImageIndex(int v) { Set(imageIndex_, v); }
    void SetVisible(bool v) { Set(visible_, v); }
    void SetAnimated(bool v) { Set(animated_, v); }
    void SetDataLink(QObject* v) { Set(dataLink_, v); }
    // The caption, or the default display name for an empty one.
    std::string DisplayName() const;
    // Copies everything but Tag and ImageRect; one change.
    void Assign(const TPwTabCollectionItem& source);
    int Index() const;
    // Free for the user (the window list keeps its window here).
    QObject* Tag = nullptr;
    TPwRect ImageRect;  // where the image was drawn last

private:
    template <class T>
    void Set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    void Changed();
    TPwTabCollection* collection_;
    std::string caption_, hint_;
    TColor color_ = clBtnFace;
    int disabledIndex_ = -1, imageIndex_ = -1;
    bool enabled_ = true, visible_ = true, animated_ = false;
    QObject* dataLink_ = nullptr;
};

class TPwCollectionTabControl;

class TPwTabCollection {
public:
    explicit TPwTabCollection(TPwCollectionTabControl* owner) : owner_(owner) {}
    TPwCollectionTabControl* Owner() const { return owner_; }
    int Count() const { return static_cast<int>(items_.size()); }
    // EPwTabControlError for an index outside the list.
    TPwTabCollectionItem& Item(int index) const;
    TPwTabCollectionItem& Add(const std::string& caption = {});
    // Deletes item index; the owner's current tab follows without events.
    void Delete(int index);
    // Item from moves to to; the owner hears OnTabOrderChange.
    void Move(int from, int to);
    void Clear();
    // Copies the items of another collection.
    void Assign(const TPwTabCollection& source);
    int IndexOf(const TPwTabCollectionItem* item) const;
    // Changes are held while updating and told once at the end.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    bool Updating() const { return updateCount_ > 0; }
    void Changed();

private:
    void CheckIndex(int index) const;
    TPwCollectionTabControl* owner_;
    std::vector<std::unique_ptr<TPwTabCollectionItem>> items_;
    int updateCount_ = 0;
    bool pending_ = false;
};

}  // namespace kx
