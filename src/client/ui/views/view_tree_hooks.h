#pragma once
// What the main window tells every open tree view: an object form saved an
// object, closed with nothing to apply, or a new object was removed again.
#include <cstdint>

#include "common/records/rpl_key.h"

namespace kx {

class IViewTreeWindow {
public:
    virtual ~IViewTreeWindow() = default;
    virtual void ApplyObjectChange(const TRPL_KEY& key) = 0;
    virtual void ClearAfterAddAction() = 0;
    virtual void RemoveRow(uint8_t kind, const TRPL_KEY& key) = 0;
};

}  // namespace kx
