// The pack's further types, declared for scripts that name them: the
// enumerations and sets of its options, states and modes, and its aliases.
#include "client/ui/scripting/bindings/tree/virtual_tree_script_nodes.h"

namespace kx {

namespace {

// Each entry is one declaration in the script's Pascal syntax. Adjacent literals without a comma
// between them are joined into one entry, so the comma marks where a declaration ends; dropping
// one would fuse two types into a single string. Every set follows the enumeration it is built
// from, and new pairs should keep that order. The position of a name in its enumeration is its
// ordinal, counted from 0: in TDragOperation doCopy is 0, doMove 1 and doLink 2. A name put in the
// middle therefore shifts the values of all the names after it.
const char* const kTypes[] = {
    "HCursor = Cardinal",
    "TAutoScrollInterval = Integer",
    "TVirtualNodeInitState = ( ivsDisabled, ivsExpanded, ivsHasChildren, ivsMultiline, ivsSelected )",
    "TVirtualNodeInitStates = set of TVirtualNodeInitState",
    "TCheckImageKind = ( ckLightCheck, ckDarkCheck, ckLightTick, ckDarkTick, ckFlat, ckXP, ckCustom, ckSystem, ckSystemFlat, "
    "ckSystemDefault )",
    "TDropMode = ( dmNowhere, dmAbove, dmOnNode, dmBelow )",
    "TDragOperation = ( doCopy, doMove, doLink )",
    "TDragOperations = set of TDragOperation",
    "TVTImageKind = ( ikNormal, ikSelected, ikState, ikOverlay )",
    "TVTHintMode = ( hmDefault, hmHint, hmHintAndDefault, hmTooltip )",
    "TVTTooltipLineBreakStyle = ( hlbDefault, hlbForceSingleLine, hlbForceMultiLine )",
    "TItemEraseAction = ( eaColor, eaDefault, eaNone )",
    "TVTPaintOption = ( toHideFocusRect, toHideSelection, toHotTrack, toPopupMode, toShowBackground, toShowButtons, "
    "toShowDropmark, toShowHorzGridLines, toShowRoot, toShowTreeLines, toShowVertGridLines, toThemeAware, toUseBlendedImages, "
    "toGhostedIfUnfocused, toFullVertGridLines, toAlwaysHideSelection, toUseBlendedSelection, toStaticBackground )",
    "TVTPaintOptions = set of TVTPaintOption",
    "TVTAnimationOption = ( toAnimatedToggle )",
    "TVTAnimationOptions = set of TVTAnimationOption",
    "TVTAutoOption = ( toAutoDropExpand, toAutoExpand, toAutoScroll, toAutoScrollOnExpand, toAutoSort, toAutoSpanColumns, "
    "toAutoTristateTracking, toAutoHideButtons, toAutoDeleteMovedNodes, toDisableAutoscrollOnFocus, toAutoChangeScale )",
    "TVTAutoOptions = set of TVTAutoOption",
    "TVTSelectionOption = ( toDisableDrawSelection, toExtendedFocus, toFullRowSelect, toLevelSelectConstraint, "
    "toMiddleClickSelect, toMultiSelect, toRightClickSelect, toSiblingSelectConstraint, toCenterScrollIntoView, "
    "toSimpleDrawSelection )",
    "TVTSelectionOptions = set of TVTSelectionOption",
    "TVTMiscOption = ( toAcceptOLEDrop, toCheckSupport, toEditable, toFullRepaintOnResize, toGridExtensions, toInitOnSave, "
    "toReportMode, toToggleOnDblClick, toWheelPanning, toReadOnly, toVariableNodeHeight, toFullRowDrag )",
    "TVTMiscOptions = set of TVTMiscOption",
    "PVTReference = XPointer",
    "PVTHintData = Cardinal",
    "THintAnimationType = ( hatNone, hatFade, hatSlide, hatSystemDefault )",
    "TVTDragMoveRestriction = ( dmrNone, dmrHorizontalOnly, dmrVerticalOnly )",
    "TVTDragImageState = ( disHidden, disInDrag, disPrepared, disSystemSupport )",
    "TVTDragImageStates = set of TVTDragImageState",
    "TCardinalArray = array of Cardinal",
    "TIndexArray = array of Integer",
    "TChangeReason = ( crIgnore, crAccumulated, crChildAdded, crChildDeleted, crNodeAdded, crNodeCopied, crNodeMoved )",
    "TVTUpdateState = ( usBegin, usBeginSynch, usSynch, usEnd, usEndSynch, usUpdate )",
    "TVTDropMarkMode = ( dmmNone, dmmLeft, dmmRight )",
    "THeaderPaintElement = ( hpeBackground, hpeDropMark, hpeHeaderGlyph, hpeSortGlyph, hpeText )",
    "THeaderPaintElements = set of THeaderPaintElement",
    "TChangeState = ( csStopValidation, csUseCache, csValidating, csValidationNeeded )",
    "TChangeStates = set of TChangeState",
    "TVTDragImageKind = ( diComplete, diMainColumnOnly, diNoImage )",
    "TVTDragType = ( dtOLE, dtVCL )",
    "TVTInternalPaintOption = ( poBackground, poColumnColor, poDrawFocusRect, poDrawSelection, poDrawDropMark, poGridLines, "
    "poMainOnly, poSelectedOnly )",
    "TVTInternalPaintOptions = set of TVTInternalPaintOption",
    "TVTLineStyle = ( lsCustomStyle, lsDotted, lsSolid )",
    "TVTLineType = ( ltNone, ltBottomRight, ltTopDown, ltTopDownRight, ltRight, ltTopRight, ltLeft, ltLeftBottom )",
    "TVTLineMode = ( lmNormal, lmBands )",
    "TVTImageInfoIndex = ( iiNormal, iiState, iiCheck, iiOverlay )",
    "TScrollUpdateOption = ( suoRepaintHeader, suoRepaintScrollBars, suoScrollClientArea, suoUpdateNCArea )",
    "TScrollUpdateOptions = set of TScrollUpdateOption",
    "TVTButtonStyle = ( bsRectangle, bsTriangle )",
    "TVTButtonFillMode = ( fmTreeColor, fmWindowColor, fmShaded, fmTransparent )",
    "TVTNodeAlignment = ( naFromBottom, naFromTop, naProportional )",
    "TVTDrawSelectionMode = ( smDottedRectangle, smBlendedRectangle )",
    "TVTStringOption = ( toSaveCaptions, toShowStaticText, toAutoAcceptEditChange )",
    "TVTStringOptions = set of TVTStringOption",
    "TVSTTextType = ( ttNormal, ttStatic )",
};

// The event procedure types, for scripts that declare handlers of their own.
const char* const kEventTypes[] = {
    "TVTChangingEvent = procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode; var Allowed : Boolean)",
    "TVTCheckChangingEvent = procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode; var NewState : TCheckState; "
    "var Allowed : Boolean)",
    "TVTChangeEvent = procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode)",
    "TVTStructureChangeEvent = procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode; Reason : TChangeReason)",
    "TVTEditCancelEvent = procedure ( Sender : TBaseVirtualTree; Column : TColumnIndex)",
    "TVTEditChangingEvent = procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode; Column : TColumnIndex; "
    "var Allowed : Boolean)",
    "TVTEditChangeEvent = procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode; Column : TColumnIndex)",
    "TVTFreeNodeEvent = procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode)",
    "TVTFocusChangingEvent = procedure ( Sender : TBaseVirtualTree; OldNode, NewNode : PVirtualNode; "
    "OldColumn, NewColumn : TColumnIndex; var Allowed : Boolean)",
    "TVTFocusChangeEvent = procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode; Column : TColumnIndex)",
    "TVTGetImageEvent = procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode; Kind : TVTImageKind; "
    "Column : TColumnIndex; var Ghosted : Boolean; var ImageIndex : Integer)",
    "TVTHotNodeChangeEvent = procedure ( Sender : TBaseVirtualTree; OldNode, NewNode : PVirtualNode)",
    "TVTInitChildrenEvent = procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode; var ChildCount : Cardinal)",
    "TVTInitNodeEvent = procedure ( Sender : TBaseVirtualTree; ParentNode, Node : PVirtualNode; "
    "var InitialStates : TVirtualNodeInitStates)",
    "TVTHelpContextEvent = procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode; Column : TColumnIndex; "
    "var HelpContext : Integer)",
    "TVTCreateEditorEvent = procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode; Column : TColumnIndex; "
    "var EditLink : IVTEditLink)",
    "TVTSaveNodeEvent = procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode; Stream : TStream)",
    "TVTNodeMovedEvent = procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode)",
    "TVTNodeMovingEvent = procedure ( Sender : TBaseVirtualTree; Node, Target : PVirtualNode; var Allowed : Boolean)",
    "TVTNodeCopiedEvent = procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode)",
    "TVTNodeCopyingEvent = procedure ( Sender : TBaseVirtualTree; Node, Target : PVirtualNode; var Allowed : Boolean)",
    "TVTMeasureItemEvent = procedure ( Sender : TBaseVirtualTree; TargetCanvas : TCanvas; Node : PVirtualNode; "
    "var NodeHeight : Integer)",
    "TVTCompareEvent = procedure ( Sender : TBaseVirtualTree; Node1, Node2 : PVirtualNode; Column : TColumnIndex; "
    "var Result : Integer)",
    "TVTIncrementalSearchEvent = procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode; const SearchText : WideString; "
    "var Result : Integer)",
    "TVTGetNodeDataSizeEvent = procedure ( Sender : TBaseVirtualTree; var NodeDataSize : Integer)",
    "TVTScrollEvent = procedure ( Sender : TBaseVirtualTree; DeltaX, DeltaY : Integer)",
    "TVTUpdatingEvent = procedure ( Sender : TBaseVirtualTree; State : TVTUpdateState)",
    "TVTStateChangeEvent = procedure ( Sender : TBaseVirtualTree; Enter, Leave : TVirtualTreeStates)",
    "TVTGetCellIsEmptyEvent = procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode; Column : TColumnIndex; "
    "var IsEmpty : Boolean)",
    "TVSTGetTextEvent = procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode; Column : TColumnIndex; "
    "TextType : TVSTTextType; var CellText : WideString)",
    "TVSTNewTextEvent = procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode; Column : TColumnIndex; NewText : WideString)",
};

}  // namespace

// Hands the table over from top to bottom, so its order is the order of declaration. This has to
// run before DeclareTreeEventTypes, because the event signatures use types from here: TVTImageKind
// in TVTGetImageEvent, TChangeReason in TVTStructureChangeEvent, TVTUpdateState in
// TVTUpdatingEvent, TVirtualNodeInitStates in TVTInitNodeEvent and TVSTTextType in
// TVSTGetTextEvent. The entries are string literals and live as long as the program.
void DeclareTreeTypes(TScriptBinding& unit) {
    for (const char* t : kTypes) unit.Type(t);
}

// The signatures also name types that neither table declares, such as TBaseVirtualTree,
// PVirtualNode, TColumnIndex, TCanvas, TStream, IVTEditLink and TVirtualTreeStates, so those have
// to be known to the unit first. A var parameter is how a handler answers its caller: Allowed in
// TVTChangingEvent, ImageIndex in TVTGetImageEvent, Result in TVTCompareEvent. Changing one of
// these to a plain parameter would take that answer away. Only the shapes of the handlers are
// declared here; nothing in this function connects or fires an event.
void DeclareTreeEventTypes(TScriptBinding& unit) {
    for (const char* t : kEventTypes) unit.Type(t);
}

}  // namespace kx
