#pragma once
// A frame's name unique among its owner's children.
#include <string>
#include <string_view>

class QObject;

namespace kx {

// className without its leading "T" followed by the first number from 1
// that no other child of owner uses (names compared case-insensitively).
std::string UniqueNameInOwner(const QObject* owner, std::string_view className, const QObject* self = nullptr);

}  // namespace kx
