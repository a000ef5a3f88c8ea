/*
 * Gives a property inspector the designer's display rules. ApplyInspectorRules goes through the
 * table that InspectorHiddenProperties builds for the form's class, hands over one list of names
 * per class, then sets two caption colours. SheetNeedsActionImages stands apart from this: a plain
 * test on two property texts.
 */
#include "client/ui/designer/ufd_inspector_rules.h"

#include <QColor>

#include "common/ui/designer/property_inspector.h"

namespace kx {

namespace {

const std::vector<std::string>& UfdGridHidden() {
    static const std::vector<std::string> names = {
        "Filter", "AnchorHint", "CellChecker", "DefaultDrawing", "DragDropSettings", "DragScrollOptions",
        "EditWithTags", "EnableBlink", "EnableHTML", "ExcelStyleDecimalSeparator", "FixedColWidth",
        "FixedRowHeight", "GridImages", "HTMLHint", "HTMLSettings", "IntegralHeight", "PictureContainter",
        "SelectionRTFKeep", "UndoRedo", "URLColor", "URLEdit", "URLFull", "URLShow", "Version",
        // The grid's node settings show as its nested properties.
        "CellNode.ContractGlyph", "CellNode.ExpandGlyph", "CellNode.NodeType"};
    return names;
}

}  // namespace

// Built anew on each call, because its first entry is keyed by the form class the caller passes;
// the other entries are fixed.
std::vector<std::pair<std::string, std::vector<std::string>>> InspectorHiddenProperties(const std::string& formClass) {
    return {{formClass, {"FormStyle", "WindowState"}},
             {"TListView", {"Columns"}},
             {"TStatusBarPro", {"Panels"}},
             {"TAdvStringGrid", UfdGridHidden()},
             {"TCellNode", {"ContractGlyph", "ExpandGlyph", "NodeType"}}};
}

// The index is compared as text: "3" with no page images gives true, while an empty index or "-1"
// gives false.
bool SheetNeedsActionImages(const std::string& imageIndex, const std::string& pageImages) {
    return !imageIndex.empty() && imageIndex != "-1" && pageImages.empty();
}

void ApplyInspectorRules(TPropertyInspector& inspector, const std::string& formClass, bool scriptsInTemplate) {
    for (const auto& [className, names] : InspectorHiddenProperties(formClass))
        inspector.SetHiddenProperties(className, names);
    // Called in both cases, with an invalid QColor when the flag is false, so the inspector is
    // told of either state.
    inspector.SetCaptionColour("Hint", scriptsInTemplate ? QColor(0, 0x80, 0) : QColor());
    inspector.SetCaptionColour("RaggedRight", QColor(Qt::blue));
}

}  // namespace kx
