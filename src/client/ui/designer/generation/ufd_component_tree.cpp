/*
 * Edits a form held as a tree of TComponentText values, where each component owns its children in
 * a vector. Calls address components by name: FindComponent walks the tree depth first, and the
 * adding, moving and naming functions build on it. A pointer into the tree may stop being valid as
 * soon as a component is added, moved or removed, so callers keep the name and look it up again.
 */
#include "client/ui/designer/generation/ufd_component_tree.h"

#include <algorithm>

#include "common/language/language_manager.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// Appends an empty property when the name is new, so a setter either overwrites in place or adds
// at the end. The reference holds only until the next property is added to the same component.
TComponentProperty& PropertyOf(TComponentText& c, std::string_view name) {
    for (TComponentProperty& p : c.Properties)
        if (SameTextAscii(p.Name, name)) return p;
    c.Properties.push_back({std::string(name), {}});
    return c.Properties.back();
}

// Touches only components that already store a Caption; an empty translation leaves the stored
// text.
void TranslateCaptions(TComponentText& c, std::string_view block, bool isRoot) {
    if (c.FindProperty("Caption")) {
        const std::string text = LangComponentProperty(block, isRoot ? "self" : c.Name, "Caption", {});
        if (!text.empty()) SetTextProperty(c, "Caption", text);
    }
    for (TComponentText& child : c.Children) TranslateCaptions(child, block, false);
}

}  // namespace

TComponentText* FindComponent(TComponentText& root, std::string_view name) {
    if (SameTextAscii(root.Name, name)) return &root;
    for (TComponentText& child : root.Children)
        if (TComponentText* found = FindComponent(child, name)) return found;
    return nullptr;
}

bool HasComponent(const TComponentText& root, std::string_view name) {
    return FindComponent(const_cast<TComponentText&>(root), name) != nullptr;
}

// With Edit and Edit1 on the form, base "TEdit" gives "Edit2".
std::string UniqueComponentName(const TComponentText& root, std::string_view base) {
    std::string name(base);
    if (name.size() >= 2 && (name[0] == 'T' || name[0] == 't')) name.erase(0, 1);
    if (!HasComponent(root, name)) return name;
    for (int i = 1;; ++i)
        if (!HasComponent(root, name + std::to_string(i))) return name + std::to_string(i);
}

TComponentText* AddComponent(TComponentText& root, std::string_view parent, std::string_view className,
                             std::string_view name) {
    TComponentText* owner = FindComponent(root, parent);
    if (!owner) return nullptr;
    TComponentText child;
    child.Name = name;
    child.ClassName = className;
    owner->Children.push_back(std::move(child));
    return &owner->Children.back();
}

bool RemoveComponent(TComponentText& root, std::string_view name) {
    auto& list = root.Children;
    // Only children are compared, so the root itself cannot be removed. Direct children come
    // before deeper levels, and the search stops at the first hit.
    const auto it = std::find_if(list.begin(), list.end(), [&](const TComponentText& c) { return SameTextAscii(c.Name, name); });
    if (it != list.end()) {
        list.erase(it);
        return true;
    }
    return std::any_of(list.begin(), list.end(), [&](TComponentText& c) { return RemoveComponent(c, name); });
}

bool MoveComponent(TComponentText& root, std::string_view name, std::string_view parent) {
    TComponentText* moved = FindComponent(root, name);
    // FindComponent counts its starting component, so this also refuses a move into the component
    // itself or anything below it, where the removal would take the target away too.
    if (!moved || FindComponent(*moved, parent) || !FindComponent(root, parent)) return false;
    TComponentText copy = *moved;
    RemoveComponent(root, name);
    // The owner is looked up only now because the removal can shift components in their vector.
    TComponentText* owner = FindComponent(root, parent);
    owner->Children.push_back(std::move(copy));
    return true;
}

void SetIntProperty(TComponentText& c, std::string_view name, int64_t value) {
    PropertyOf(c, name).Value = TComponentValue::MakeInteger(value);
}

void SetTextProperty(TComponentText& c, std::string_view name, std::string_view value) {
    PropertyOf(c, name).Value = TComponentValue::MakeString(std::string(value));
}

void SetIdentProperty(TComponentText& c, std::string_view name, std::string_view value) {
    PropertyOf(c, name).Value = TComponentValue::MakeIdent(std::string(value));
}

int64_t IntProperty(const TComponentText& c, std::string_view name, int64_t def) {
    const TComponentProperty* p = c.FindProperty(name);
    // A property stored as another kind counts as absent and gives def.
    return p && p->Value.kind == TComponentValue::Integer ? p->Value.integer : def;
}

void SetBounds(TComponentText& c, int left, int top, int width, int height) {
    SetIntProperty(c, "Left", left);
    SetIntProperty(c, "Top", top);
    SetIntProperty(c, "Width", width);
    SetIntProperty(c, "Height", height);
}

void TranslateComponentTree(TComponentText& root, std::string_view block) { TranslateCaptions(root, block, true); }

}  // namespace kx
