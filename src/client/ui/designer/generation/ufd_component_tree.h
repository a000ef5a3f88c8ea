#pragma once
// Building a form as its stored component text: finding, adding and naming
// components, setting their stored properties and translating captions by
// a language block. Children live in vectors, so components are named, not
// held, while the tree grows.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/files/component_text.h"

namespace kx {

// The component of that name (any case) under root, root included; null when none.
TComponentText* FindComponent(TComponentText& root, std::string_view name);
bool HasComponent(const TComponentText& root, std::string_view name);
// The base without a leading "T"/"t" (two characters or more), then 1, 2, ...
// appended until no component of the form has it.
std::string UniqueComponentName(const TComponentText& root, std::string_view base);
// A new child of parent; null when parent is not on the form.
TComponentText* AddComponent(TComponentText& root, std::string_view parent, std::string_view className,
                             std::string_view name);
// Moves the component with what it holds to another parent, last among its
// children; false when either is not there.
bool MoveComponent(TComponentText& root, std::string_view name, std::string_view parent);
// Removes the component and what it holds; false when it is not there.
bool RemoveComponent(TComponentText& root, std::string_view name);

void SetIntProperty(TComponentText& c, std::string_view name, int64_t value);
void SetTextProperty(TComponentText& c, std::string_view name, std::string_view value);
void SetIdentProperty(TComponentText& c, std::string_view name, std::string_view value);
int64_t IntProperty(const TComponentText& c, std::string_view name, int64_t def = 0);
void SetBounds(TComponentText& c, int left, int top, int width, int height);

// Captions of the block's entries ("self" is the form).
void TranslateComponentTree(TComponentText& root, std::string_view block);

}  // namespace kx
