/*
 * Holds the program's one pane maker in a function-local static, made at first use, and calls it
 * for each pane wanted.
 */
#include "client/ui/framework/preview_pane.h"

namespace kx {
namespace {

TPreviewPaneMaker& PaneMaker() {
    static TPreviewPaneMaker maker;
    return maker;
}

}  // namespace

void SetPreviewPaneMaker(TPreviewPaneMaker maker) { PaneMaker() = std::move(maker); }

IPreviewPane* MakePreviewPane(QWidget* parent, bool embedded) {
    return PaneMaker() ? PaneMaker()(parent, embedded) : nullptr;
}

}  // namespace kx
