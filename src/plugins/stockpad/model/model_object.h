#pragma once
// The common root of the operative store's objects, so that lists and the
// manager's work stack can hold any of them and tell their classes apart.
namespace kx::stockpad {

class TModelObject {
public:
    TModelObject() = default;
    virtual ~TModelObject() = default;
    TModelObject(const TModelObject&) = delete;
    TModelObject& operator=(const TModelObject&) = delete;
};

}  // namespace kx::stockpad
