/*
 * Maps type codes to registered component classes and back through one array, where the position
 * gives the code. The way back compares names without regard to ASCII case. A separate, wider list
 * names the classes allowed in the design host.
 */
#include "client/ui/designer/ufd_type_codes.h"

#include <array>
#include <string_view>

#include "common/text/text_case.h"
#include "common/ui/components/component_registry.h"

namespace kx {

namespace {

// Index + 1 is the type code.
constexpr std::array<std::string_view, 34> kTypeCodeClasses = {
    "TLabel",          "TEdit",         "TMemo",          "TButton",          "TCheckBox",
    "TRadioButton",    "TComboBox",     "TListBox",       "TDateTimePickerEx", "TMonthCalendar",
    "TGroupBox",       "TRadioGroup",   "TPanel",         "TBevel",           "TPageControl",
    "TScrollBox",      "TRichEdit30",   "TImage",         "TBarcode",         "TfrmDocFrame",
    "TWebBrowser",     "TJvXPContainer", "TMediaPlayer2", "TTabSheet",        "TJvXPButton",
    "TListView",       "TTreeView",     "TVirtualStringTree", "TAdvStringGrid", "TfrmSecurityRights4",
    "TfrmPreviewFrame", "TSelectObjectEdit", "TVirtualStringTree", "TCheckListBox"};

}  // namespace

// Code 1 reads index 0, TLabel, and code 34 reads index 33, TCheckListBox; 0 and 35 are out of
// range and give null. Inserting a name in the middle of the array would shift every code after
// it.
const TComponentClass* ControlClassOfTypeCode(int code) {
    if (code < 1 || code > int(kTypeCodeClasses.size())) return nullptr;
    return FindFormComponentClass(kTypeCodeClasses[size_t(code - 1)]);
}

int TypeCodeOfControlClass(const std::string& className) {
    // The first match wins: TVirtualStringTree stands at indexes 27 and 32, so its name gives 28.
    // Code 33 therefore does not survive a trip to the class and back.
    for (size_t i = 0; i < kTypeCodeClasses.size(); ++i)
        if (SameTextAscii(kTypeCodeClasses[i], className)) return int(i) + 1;
    return -1;
}

// A null class gives -1, like an unknown name, so the result of ControlClassOfTypeCode can be
// passed in unchecked.
int TypeCodeOfControlClass(const TComponentClass* cls) { return cls ? TypeCodeOfControlClass(cls->Name) : -1; }

// Every class with a type code is here, along with some that have none, such as TToolBar,
// TMenuItem and TSplitter, for which TypeCodeOfControlClass gives -1.
const std::vector<std::string>& DesignHostClassNames() {
    static const std::vector<std::string> names = {
        "TPanel",        "TBevel",          "TGroupBox",         "TScrollBox",         "TPageControl",
        "TTabSheet",     "TLabel",          "TButton",           "TJvXPButton",        "TEdit",
        "TMemo",         "TRichEdit30",     "TComboBox",         "TListBox",           "TCheckBox",
        "TRadioButton",  "TRadioGroup",     "TDateTimePickerEx", "TMonthCalendar",     "TImage",
        "TMediaPlayer2", "TfrmDocFrame",    "TBarcode",          "TWebBrowser",        "TJvXPContainer",
        "TListView",     "TTreeView",       "TVirtualStringTree", "TAdvStringGrid",    "TToolBar",
        "TToolButton",   "TMainMenu",       "TPopupMenu",        "TMenuItem",          "TImageList",
        "TSplitter",     "TProgressBar",    "TfrmSecurityRights4", "TfrmPreviewFrame", "TSelectObjectEdit",
        "TVirtualStringTree", "TCheckListBox"};
    return names;
}

}  // namespace kx
