// The pack's constants and node record as scripts know them.
#include "client/ui/scripting/bindings/tree/virtual_tree_script_nodes.h"

namespace kx {

namespace {

struct TTreeConstant {
    const char* name;
    int value;
};

// Scripts see these names and numbers directly, so changing one changes what existing scripts mean
// by it. The ck values run without gaps: after ckEmpty come six groups of four, each in the order
// normal, hot, pressed, disabled. ckCheckCheckedPressed is in the fourth group, third place: 1 + 3
// * 4 + 2 = 15.
const TTreeConstant kConstants[] = {
    {"VTTreeStreamVersion", 2}, {"VTHeaderStreamVersion", 3}, {"CacheThreshold", 2000}, {"FadeAnimationStepCount", 255},
    {"ShadowSize", 5}, {"ckEmpty", 0}, {"ckRadioUncheckedNormal", 1}, {"ckRadioUncheckedHot", 2}, {"ckRadioUncheckedPressed", 3},
    {"ckRadioUncheckedDisabled", 4}, {"ckRadioCheckedNormal", 5}, {"ckRadioCheckedHot", 6}, {"ckRadioCheckedPressed", 7},
    {"ckRadioCheckedDisabled", 8}, {"ckCheckUncheckedNormal", 9}, {"ckCheckUncheckedHot", 10}, {"ckCheckUncheckedPressed", 11},
    {"ckCheckUncheckedDisabled", 12}, {"ckCheckCheckedNormal", 13}, {"ckCheckCheckedHot", 14}, {"ckCheckCheckedPressed", 15},
    {"ckCheckCheckedDisabled", 16}, {"ckCheckMixedNormal", 17}, {"ckCheckMixedHot", 18}, {"ckCheckMixedPressed", 19},
    {"ckCheckMixedDisabled", 20}, {"ckButtonNormal", 21}, {"ckButtonHot", 22}, {"ckButtonPressed", 23}, {"ckButtonDisabled", 24},
    {"ExpandTimer", 1}, {"EditTimer", 2}, {"HeaderTimer", 3}, {"ScrollTimer", 4}, {"ChangeTimer", 5}, {"StructureChangeTimer", 6},
    {"SearchTimer", 7}, {"WM_CHANGESTATE", 32800}, {"WM_ValidateCache", 2999}, {"CM_DENYSUBCLASSING", 47056},
    {"CM_AUTOADJUST", 47061}, {"hcTFEditLinkIsNil", 2000}, {"hcTFWrongMoveError", 2001}, {"hcTFWrongStreamFormat", 2002},
    {"hcTFWrongStreamVersion", 2003}, {"hcTFStreamTooSmall", 2004}, {"hcTFCorruptStream1", 2005}, {"hcTFCorruptStream2", 2006},
    {"hcTFClipboardFailed", 2007}, {"hcTFCannotSetUserData", 2008}, {"crHeaderSplit", 100}, {"UtilityImageSize", 16},
};

// Whole declarations in script syntax, handed over as they stand; the single quotes belong to the
// script's string literal.
const char* const kTextConstants[] = {
    "CFSTR_VIRTUALTREE = 'Virtual Tree Data'", "CFSTR_VTREFERENCE = 'Virtual Tree Reference'", "CFSTR_HTML = 'HTML Format'",
    "CFSTR_RTF = 'Rich Text Format'", "CFSTR_RTFNOOBJS = 'Rich Text Format Without Objects'", "CFSTR_CSV = 'CSV'",
};

}  // namespace

void DeclareTreeConstants(TScriptBinding& unit) {
    // Builds the declaration from the pair: ckEmpty with 0 becomes "ckEmpty: LongInt = 0".
    for (const TTreeConstant& k : kConstants) unit.Constant(std::string(k.name) + ": LongInt = " + std::to_string(k.value));
    for (const char* k : kTextConstants) unit.Constant(k);
}

void DeclareTreeNodeRecord(TScriptBinding& unit) {
    // The pieces join into one declaration, so each field must keep its closing semicolon.
    // TVirtualNodeStates, TCheckState, TCheckType and PVirtualNode are named but not declared
    // here; renaming one of them elsewhere means changing this text too.
    unit.Type("TVirtualNode = record Index : Cardinal; ChildCount : Cardinal; NodeHeight : SmallInt; States : TVirtualNodeStates; "
              "Align : Byte; CheckState : TCheckState; CheckType : TCheckType; Dummy : Byte; TotalCount : Integer; "
              "TotalHeight : Integer; Parent : PVirtualNode; PrevSibling : PVirtualNode; NextSibling : PVirtualNode; "
              "FirstChild : PVirtualNode; LastChild : PVirtualNode; Data : Cardinal; end");
}

}  // namespace kx
