// The in-place editors a plug-in asks for (type 17) for its own virtual
// trees, built as the client's own trees build theirs.
#include <memory>

#include "client/core/options/kartex_conf.h"
#include "client/ui/main/plughost/plugin_host_requests.h"
#include "common/text/param_list.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "common/ui/model/component_model.h"
#include "common/ui/virtual_tree/vt_combo_link.h"
#include "common/ui/virtual_tree/vt_memo_date_links.h"
#include "common/ui/virtual_tree/vt_number_link.h"

namespace kx {

namespace {

constexpr int kComboDropDownCount = 8;

// Takes the name in lower case; an empty or unknown one gives the editable drop-down.
TComboBoxStyle ComboStyleOf(const std::string& style) {
    if (style == "dropdownlist") return csDropDownList;
    if (style == "simple") return csSimple;
    return csDropDown;
}

QStringList CommaItems(const std::string& text) {
    QStringList items;
    for (const std::string& item : SplitCommaQuoted(text)) items << ToQString(item);
    return items;
}

std::shared_ptr<IVTEditLink> DateTimeLink(const TPlugInRequest& r, TColor color, bool date, bool time) {
    const std::string& dateFormat = KartexConf().DateFormat;
    const std::string& timeFormat = KartexConf().TimeFormat;
    // With both parts the format is the date format, a blank and the time format; with one part it
    // is that part's format alone.
    const std::string format = date && time ? dateFormat + " " + timeFormat : date ? dateFormat : timeFormat;
    return TDateTimeLinkEx::Create(color, IsoStrToDateTime(r.Text("VTED_VALUE")), date, time, format);
}

// Builds the link for the editor named in VTED_EDITOR, compared without regard to case. Of the
// kinds here, only "extended" is given the read-only flag.
std::shared_ptr<IVTEditLink> MakeEditLink(const TPlugInRequest& r) {
    const std::string editor = AsciiLowerCase(r.Text("VTED_EDITOR"));
    const std::string colorText = r.Text("VTED_BACKCOLOR");
    // The text is tested, not the number, so an explicit "0" counts as a colour and only an absent
    // or empty value falls back to clWindow.
    const TColor color = colorText.empty() ? clWindow : static_cast<TColor>(r.Number("VTED_BACKCOLOR"));
    // A missing VTED_BORDER means a border; "0" or a text that is no whole number means none.
    const bool border = r.Text("VTED_BORDER").empty() || r.Number("VTED_BORDER") != 0;
    const bool readOnly = r.Number("VTED_READONLY") != 0;
    // Number() reads whole numbers only and would make 0 of "2.5", so the value and its limits are
    // parsed from the text.
    const auto number = [&r](std::string_view name, double def) { return StrToFloatDefEx(r.Text(name), def); };
    if (editor == "extended")
        return TExtendedEditLinkEx::Create(color, border, number("VTED_VALUE", 0), {}, readOnly, number("VTED_MIN", 0),
                                           number("VTED_MAX", 2147483647));
    if (editor == "datetime") return DateTimeLink(r, color, true, true);
    if (editor == "date") return DateTimeLink(r, color, true, false);
    if (editor == "time") return DateTimeLink(r, color, false, true);
    if (editor == "string") return TStringEditLinkEx::Create(color, border, r.Text("VTED_VALUE"));
    if (editor == "combo")
        return TComboEditLinkEx::Create(color, ComboStyleOf(AsciiLowerCase(r.Text("VTED_STYLE"))),
                                        CommaItems(r.Text("VTED_ITEMS")), r.Text("VTED_VALUE"), -1,
                                        kComboDropDownCount);
    // PlugInValueEditor turns this null into the answer "0".
    return nullptr;
}

}  // namespace

std::string PlugInValueEditor(const TPlugInRequest& request) {
    std::shared_ptr<IVTEditLink> link = MakeEditLink(request);
    if (!link) return "0";
    // The local reference ends with this function; the one on the heap keeps the editor alive for
    // the plug-in, which gets its address as text.
    return HostAddress(new std::shared_ptr<IVTEditLink>(std::move(link)));
}

}  // namespace kx
