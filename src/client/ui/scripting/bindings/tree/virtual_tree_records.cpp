// The pack's records as it declares them, its scroll directions, and the
// event procedure types that name the header, mouse buttons, shift states,
// canvases and paint records: declared after the classes they name.
#include "client/ui/scripting/bindings/tree/virtual_tree_script_nodes.h"

namespace kx {

namespace {

const char* const kRecords[] = {
    "TCacheEntry = record Node : PVirtualNode; AbsoluteTop : Cardinal; end",
    "TCache = array of TCacheEntry",
    "TVTReference = record Process : Cardinal; Tree : TBaseVirtualTree; end",
    "TVTHintData = record Tree : TBaseVirtualTree; Node : PVirtualNode; Column : TColumnIndex; HintRect : TRect; "
    "DefaultHint : WideString; HintText : WideString; BidiMode : TBiDiMode; Alignment : TAlignment; "
    "LineBreakStyle : TVTTooltipLineBreakStyle; end",
    "THeaderPaintInfo = record TargetCanvas : TCanvas; Column : TVirtualTreeColumn; PaintRectangle : TRect; "
    "TextRectangle : TRect; IsHoverIndex, IsDownIndex, IsEnabled, ShowHeaderGlyph, ShowSortGlyph, ShowRightBorder : Boolean; "
    "DropMark : TVTDropMarkMode; GlyphPos, SortGlyphPos : TPoint; end",
    "TVTImageInfo = record Index : Integer; XPos, YPos : Integer; Ghosted : Boolean; Images : TCustomImageList; end",
    // The pack's sdLeft and sdRight are the list view's search directions,
    // which scripts name far more often: the scroll directions take other
    // names for them and keep their positions (left, up, right, down).
    "TScrollDirection = ( sdScrollLeft, sdUp, sdScrollRight, sdDown )",
    "TScrollDirections = set of TScrollDirection",
    "TLineImage = array of TVTLineType",
};

const char* const kEvents[] = {
    "TVTAnimationCallback = function ( Step, StepSize : Integer; Data : Cardinal) : Boolean",
    "TVTPopupEvent = procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode; Column : TColumnIndex; const P : TPoint; "
    "var AskParent : Boolean; var PopupMenu : TPopupMenu)",
    "TVTHeaderClickEvent = procedure ( Sender : TVTHeader; Column : TColumnIndex; Button : TMouseButton; Shift : TShiftState; "
    "X, Y : Integer)",
    "TVTHeaderMouseEvent = procedure ( Sender : TVTHeader; Button : TMouseButton; Shift : TShiftState; X, Y : Integer)",
    "TVTHeaderMouseMoveEvent = procedure ( Sender : TVTHeader; Shift : TShiftState; X, Y : Integer)",
    "TVTHeaderNotifyEvent = procedure ( Sender : TVTHeader; Column : TColumnIndex)",
    "TVTHeaderDraggingEvent = procedure ( Sender : TVTHeader; Column : TColumnIndex; var Allowed : Boolean)",
    "TVTHeaderDraggedEvent = procedure ( Sender : TVTHeader; Column : TColumnIndex; OldPosition : Integer)",
    "TVTHeaderDraggedOutEvent = procedure ( Sender : TVTHeader; Column : TColumnIndex; DropPosition : TPoint)",
    "TVTHeaderPaintEvent = procedure ( Sender : TVTHeader; HeaderCanvas : TCanvas; Column : TVirtualTreeColumn; R : TRect; "
    "Hover, Pressed : Boolean; DropMark : TVTDropMarkMode)",
    "TVTHeaderPaintQueryElementsEvent = procedure ( Sender : TVTHeader; var PaintInfo : THeaderPaintInfo; "
    "var Elements : THeaderPaintElements)",
    "TVTAdvancedHeaderPaintEvent = procedure ( Sender : TVTHeader; var PaintInfo : THeaderPaintInfo; "
    "const Elements : THeaderPaintElements)",
    "TVTColumnClickEvent = procedure ( Sender : TBaseVirtualTree; Column : TColumnIndex; Shift : TShiftState)",
    "TVTColumnDblClickEvent = procedure ( Sender : TBaseVirtualTree; Column : TColumnIndex; Shift : TShiftState)",
    "TVTGetHeaderCursorEvent = procedure ( Sender : TVTHeader; var Cursor : HCursor)",
    "TVTBeforeItemEraseEvent = procedure ( Sender : TBaseVirtualTree; TargetCanvas : TCanvas; Node : PVirtualNode; "
    "ItemRect : TRect; var ItemColor : TColor; var EraseAction : TItemEraseAction)",
    "TVTAfterItemEraseEvent = procedure ( Sender : TBaseVirtualTree; TargetCanvas : TCanvas; Node : PVirtualNode; "
    "ItemRect : TRect)",
    "TVTBeforeItemPaintEvent = procedure ( Sender : TBaseVirtualTree; TargetCanvas : TCanvas; Node : PVirtualNode; "
    "ItemRect : TRect; var CustomDraw : Boolean)",
    "TVTAfterItemPaintEvent = procedure ( Sender : TBaseVirtualTree; TargetCanvas : TCanvas; Node : PVirtualNode; "
    "ItemRect : TRect)",
    "TVTBeforeCellPaintEvent = procedure ( Sender : TBaseVirtualTree; TargetCanvas : TCanvas; Node : PVirtualNode; "
    "Column : TColumnIndex; CellRect : TRect)",
    "TVTAfterCellPaintEvent = procedure ( Sender : TBaseVirtualTree; TargetCanvas : TCanvas; Node : PVirtualNode; "
    "Column : TColumnIndex; CellRect : TRect)",
    "TVTPaintEvent = procedure ( Sender : TBaseVirtualTree; TargetCanvas : TCanvas)",
    "TVTBackgroundPaintEvent = procedure ( Sender : TBaseVirtualTree; TargetCanvas : TCanvas; R : TRect; var Handled : Boolean)",
    "TVTGetLineStyleEvent = procedure ( Sender : TBaseVirtualTree; var Bits : Cardinal)",
    "TVTKeyActionEvent = procedure ( Sender : TBaseVirtualTree; var CharCode : Word; var Shift : TShiftState; "
    "var DoDefault : Boolean)",
    "TVTGetCursorEvent = procedure ( Sender : TBaseVirtualTree; var Cursor : TCursor)",
    "TGetFirstNodeProc = function : PVirtualNode",
    "TGetNextNodeProc = function ( Node : PVirtualNode) : PVirtualNode",
    "TVTPaintText = procedure ( Sender : TBaseVirtualTree; const TargetCanvas : TCanvas; Node : PVirtualNode; "
    "Column : TColumnIndex; TextType : TVSTTextType)",
    "TVSTGetHintEvent = procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode; Column : TColumnIndex; "
    "var LineBreakStyle : TVTTooltipLineBreakStyle; var HintText : WideString)",
    "TVSTShortenStringEvent = procedure ( Sender : TBaseVirtualTree; TargetCanvas : TCanvas; Node : PVirtualNode; "
    "Column : TColumnIndex; const S : WideString; TextSpace : Integer; RightToLeft : Boolean; var Result : WideString; "
    "var Done : Boolean)",
    "TVTDrawHintEvent = procedure ( Sender : TBaseVirtualTree; HintCanvas : TCanvas; Node : PVirtualNode; R : TRect; "
    "Column : TColumnIndex)",
    "TVTGetNodeWidthEvent = procedure ( Sender : TBaseVirtualTree; HintCanvas : TCanvas; Node : PVirtualNode; "
    "Column : TColumnIndex; var NodeWidth : Integer)",
    "TVTGetHintSizeEvent = procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode; Column : TColumnIndex; var R : TRect)",
};

}  // namespace

void DeclareTreeRecords(TScriptBinding& unit) {
    for (const char* t : kRecords) unit.Type(t);
    for (const char* t : kEvents) unit.Type(t);
}

}  // namespace kx
