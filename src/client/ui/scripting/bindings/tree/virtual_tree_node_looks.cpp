// How the tree shows its nodes to scripts: check types, own heights, wrapped
// texts and their measuring, the tree's states and update count, dragging
// and text layout.
#include <QHeaderView>
#include <QScrollBar>

#include <bitset>

#include "client/ui/scripting/bindings/graphics_binding.h"
#include "client/ui/scripting/bindings/tree/virtual_tree_script_nodes.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;

enum TCheckTypeValue : int { ctNone, ctTriStateCheckBox, ctCheckBox, ctRadioButton, ctButton };
// TVirtualTreeState, in the order scripts declare it: the ones the tree knows of itself.
constexpr int tsEditing = 11;
constexpr int tsUpdating = 43;
constexpr const char* kTreeStates = "kxTreeStates";

// The height a node needs for text in column (its own text for an empty
// one): the lines it wraps into within the column, with the tree's margins.
int TextHeight(TVirtualStringTree& t, const QWidget& canvas, PVirtualNode n, int column, const std::string& text) {
    const int col = std::max(0, column);
    const QString s = QString::fromStdString(text.empty() ? t.Text(n, col) : text);
    const int width = std::max(1, (t.ColumnCount() ? t.ColumnWidth(col) : t.viewport()->width()) - 2 * t.TextMargin);
    const int flags = n->MultiLine ? Qt::TextWordWrap : Qt::TextSingleLine;
    return canvas.fontMetrics().boundingRect(QRect(0, 0, width, 1 << 20), flags, s).height() + t.TextMargin;
}

std::bitset<256> TreeStates(TVirtualStringTree& t) {
    std::bitset<256> bits = KeptBits(t, kTreeStates);
    bits.set(tsEditing, t.IsEditing());
    bits.set(tsUpdating, t.UpdateCount() > 0);
    return bits;
}

void DeclareNodeFlags(TScriptBinding& unit, const char* cls) {
    unit.Property(
        cls, "CheckType", "TCheckType PVirtualNode", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = TScriptValue::Int(NodeOf(c, ScriptTree(c), c.Arg(1), false)->CheckType); },
        [](TScriptCall& c) {
            if (c.Arg(1).i < ctNone || c.Arg(1).i > ctButton) ScriptEnumRangeError(c, c.Arg(1).i, "TCheckType");
            TVirtualStringTree& t = ScriptTree(c);
            NodeOf(c, t, c.Arg(2), false)->CheckType = static_cast<uint8_t>(c.Arg(1).i);
            t.viewport()->update();
        });
    unit.Property(
        cls, "NodeHeight", "Integer PVirtualNode", A::ReadWrite,
        [](TScriptCall& c) {
            TVirtualStringTree& t = ScriptTree(c);
            PVirtualNode n = NodeOf(c, t, c.Arg(1), false);
            // Without a height of its own: the height its row takes by its text.
            c.Result() = TScriptValue::Int(n->NodeHeight > 0 ? n->NodeHeight : t.sizeHintForIndex(NodeIndex(t, n)).height());
        },
        [](TScriptCall& c) { ScriptTree(c).SetNodeHeight(NodeOf(c, ScriptTree(c), c.Arg(2), false), static_cast<int>(c.Arg(1).i)); });
    unit.Property(
        cls, "MultiLine", "Boolean PVirtualNode", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = TScriptValue::Bool(NodeOf(c, ScriptTree(c), c.Arg(1), false)->MultiLine); },
        [](TScriptCall& c) { ScriptTree(c).SetMultiLine(NodeOf(c, ScriptTree(c), c.Arg(2), false), c.Arg(1).i != 0); });
    unit.Property(
        cls, "VerticalAlignment", "Byte PVirtualNode", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = TScriptValue::Int(NodeOf(c, ScriptTree(c), c.Arg(1), false)->VerticalAlignment); },
        [](TScriptCall& c) {
            TVirtualStringTree& t = ScriptTree(c);
            NodeOf(c, t, c.Arg(2), false)->VerticalAlignment = static_cast<uint8_t>(std::clamp<int64_t>(c.Arg(1).i, 0, 100));
            t.viewport()->update();
        });
}

void DeclareMeasuring(TScriptBinding& unit, const char* cls) {
    // A multi-line node gets the height its first column's text needs; another keeps the tree's.
    unit.Method(cls, "Procedure MeasureItemHeight( const Canvas : TCanvas; Node : PVirtualNode)", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        PVirtualNode n = NodeOf(c, t, c.Arg(2), false);
        const QWidget& canvas = CanvasWidget(c, 1, t);
        t.SetNodeHeight(n, n->MultiLine ? TextHeight(t, canvas, n, 0, {}) : 0);
    });
    unit.Method(cls, "Procedure GetTextInfo( Node : PVirtualNode; Column : TColumnIndex; const AFont : TFont; var R : TRect; var Text : String)",
                [](TScriptCall& c) {
                    TVirtualStringTree& t = ScriptTree(c);
                    PVirtualNode n = NodeOf(c, t, c.Arg(1), false);
                    const int column = static_cast<int>(c.Arg(2).i);
                    c.Arg(4) = RectValue(t.CellRect(n, column).adjusted(t.TextMargin, 0, 0, 0));
                    c.Arg(5) = TScriptValue::Str(t.Text(n, std::max(0, column)));
                });
}

void DeclareTreeWide(TScriptBinding& unit, const char* cls) {
    unit.Property(
        cls, "TreeStates", "TVirtualTreeStates", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = SetValue(TreeStates(ScriptTree(c))); },
        // The states the tree keeps of itself stay its own.
        [](TScriptCall& c) {
            std::bitset<256> bits = SetBits(c.Arg(1));
            bits.reset(tsEditing).reset(tsUpdating);
            KeepBits(ScriptTree(c), kTreeStates, bits);
        });
    unit.Property(cls, "UpdateCount", "Cardinal", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(ScriptTree(c).UpdateCount()); });
    // The tree draws its check boxes in the style of the desktop: no image list.
    unit.Property(cls, "CheckImages", "TCustomImageList", A::ReadOnly, [](TScriptCall& c) {
        ScriptTree(c);
        c.Result() = TScriptValue::NullValue();
    });
    // A drag starts from the mouse; a script's call starts none.
    unit.Method(cls, "Procedure BeginDrag( Immediate : Boolean; Threshold : Integer)", [](TScriptCall& c) { ScriptTree(c); });
}

}  // namespace

void DeclareTreeStateTypes(TScriptBinding& unit) {
    unit.Type("TVirtualTreeState = ( tsCancelHintAnimation, tsChangePending, tsCheckPropagation, tsCollapsing, "
              "tsToggleFocusedSelection, tsClearPending, tsClipboardFlushing, tsCopyPending, tsCutPending, tsDrawSelPending, "
              "tsDrawSelecting, tsEditing, tsEditPending, tsExpanding, tsNodeHeightTracking, tsNodeHeightTrackPending, tsHint, "
              "tsInAnimation, tsIncrementalSearching, tsIncrementalSearchPending, tsIterating, tsKeyCheckPending, tsLeftButtonDown, "
              "tsLeftDblClick, tsMouseCheckPending, tsMiddleButtonDown, tsMiddleDblClick, tsNeedRootCountUpdate, tsOLEDragging, "
              "tsOLEDragPending, tsPainting, tsRightButtonDown, tsRightDblClick, tsPopupMenuShown, tsScrolling, tsScrollPending, "
              "tsSizing, tsStopValidation, tsStructureChangePending, tsSynchMode, tsThumbTracking, tsToggling, "
              "tsUpdateHiddenChildrenNeeded, tsUpdating, tsUseCache, tsUserDragObject, tsUseThemes, tsValidating, "
              "tsValidationNeeded, tsVCLDragging, tsVCLDragPending, tsVCLDragFinished, tsWheelPanning, tsWheelScrolling, "
              "tsWindowCreating )");
    unit.Type("TVirtualTreeStates = set of TVirtualTreeState");
}

void DeclareStringTreeMeasuring(TScriptBinding& unit) {
    unit.Method("TCustomVirtualStringTree",
                "Function ComputeNodeHeight( Canvas : TCanvas; Node : PVirtualNode; Column : TColumnIndex; S : String) : Integer",
                [](TScriptCall& c) {
                    TVirtualStringTree& t = ScriptTree(c);
                    PVirtualNode n = NodeOf(c, t, c.Arg(2), false);
                    c.Result() = TScriptValue::Int(TextHeight(t, CanvasWidget(c, 1, t), n, static_cast<int>(c.Arg(3).i), c.Arg(4).s));
                });
}

void DeclareTreeNodeLooks(TScriptBinding& unit, const char* cls) {
    DeclareNodeFlags(unit, cls);
    DeclareMeasuring(unit, cls);
    DeclareTreeWide(unit, cls);
}

}  // namespace kx
