/*
 * Keeps the table of display factories and the state that displays have in common. An adapter
 * starts with the controller's function, and later changes are stored here first and then passed
 * to the controller.
 */
#include "client/ui/crossroad/crossroad_display.h"

#include <array>

#include "client/ui/crossroad/crossroad_info.h"

namespace kx {
namespace {

std::array<TCrossRoadAdapterFactory, kCrossRoadDisplayCount>& AdapterClasses() {
    static std::array<TCrossRoadAdapterFactory, kCrossRoadDisplayCount> classes;
    return classes;
}

}  // namespace

TAbstractCrossRoadDisplayAdapter::TAbstractCrossRoadDisplayAdapter(TCrossRoadInfo& controller)
    : controller_(controller), function_(controller.Function()) {}

void TAbstractCrossRoadDisplayAdapter::SetFunction(uint8_t function) {
    if (function == function_) return;
    // Stored before the call, so that a call back with the same value returns at the check above.
    function_ = function;
    controller_.SetFunction(function);
}

void TAbstractCrossRoadDisplayAdapter::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    controller_.SetVisible(visible);
}

void TAbstractCrossRoadDisplayAdapter::TakeOver(TAbstractCrossRoadDisplayAdapter& previous) {
    SetFunction(previous.Function());
}

void RegisterCrossRoadAdapter(int index, TCrossRoadAdapterFactory factory) {
    if (index < 0 || index >= kCrossRoadDisplayCount) return;
    AdapterClasses()[static_cast<size_t>(index)] = std::move(factory);
}

// Null means a bad index or an empty slot. The pointer leads into the table itself, so a later
// registration changes what it points to.
const TCrossRoadAdapterFactory* CrossRoadAdapterClass(int index) {
    if (index < 0 || index >= kCrossRoadDisplayCount) return nullptr;
    const TCrossRoadAdapterFactory& factory = AdapterClasses()[static_cast<size_t>(index)];
    return factory ? &factory : nullptr;
}

}  // namespace kx
