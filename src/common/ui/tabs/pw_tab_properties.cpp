#include "common/ui/tabs/pw_tab_properties.h"

#include <array>
#include <charconv>
#include <functional>
#include <map>
#include <string_view>

#include "common/ui/tabs/pw_tab_control.h"

namespace kx {
namespace {

[[noreturn]] void BadTabPropertyValue(const std::string& name, const std::string& value) {
    throw EPwTabControlError("Invalid value \"" + value + "\" for property " + name);
}

bool ParseTabBool(const std::string& name, const std::string& value) {
    if (value == "True" || value == "true") return true;
    if (value == "False" || value == "false") return false;
    BadTabPropertyValue(name, value);
}

int ParseTabInt(const std::string& name, const std::string& value) {
    int v = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (ec != std::errc() || end != value.data() + value.size()) BadTabPropertyValue(name, value);
    return v;
}

TColor ParseTabColour(const std::string& name, const std::string& value) {
    const std::optional<TColor> c = StringToColor(value);
    if (!c) BadTabPropertyValue(name, value);
    return *c;
}

template <class E, size_t N>
E ParseTabEnum(const std::string& name, const std::string& value, const std::array<std::string_view, N>& names) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == value) return static_cast<E>(i);
    BadTabPropertyValue(name, value);
}

using TTabPropertySetter = std::function<void(TPwTabControl&, const std::string&, const std::string&)>;

template <class F>
TTabPropertySetter TabBoolSetter(F f) {
    return [f](TPwTabControl& c, const std::string& n, const std::string& v) { f(c, ParseTabBool(n, v)); };
}
template <class F>
TTabPropertySetter TabIntSetter(F f) {
    return [f](TPwTabControl& c, const std::string& n, const std::string& v) { f(c, ParseTabInt(n, v)); };
}
template <class F>
TTabPropertySetter TabColourSetter(F f) {
    return [f](TPwTabControl& c, const std::string& n, const std::string& v) { f(c, ParseTabColour(n, v)); };
}
template <class E, size_t N, class F>
TTabPropertySetter TabEnumSetter(const std::array<std::string_view, N>& names, F f) {
    return [names, f](TPwTabControl& c, const std::string& n, const std::string& v) {
        f(c, ParseTabEnum<E>(n, v, names));
    };
}

constexpr std::array<std::string_view, 6> kStyles = {"tsSingleSlant", "tsDoubleSlant", "tsCutCorner",
                                                     "tsRoundCorners", "tsBackSlant", "tsRectangle"};
constexpr std::array<std::string_view, 2> kSequences = {"tsStandard", "tsReverse"};
constexpr std::array<std::string_view, 4> kSides = {"toTop", "toLeft", "toBottom", "toRight"};
constexpr std::array<std::string_view, 6> kImagePositions = {"ipLeft", "ipTop", "ipRight", "ipBottom", "ipBack", "ipStretch"};
constexpr std::array<std::string_view, 3> kHorizontal = {"haLeft", "haCenter", "haRight"};
constexpr std::array<std::string_view, 3> kVertical = {"vaTop", "vaCenter", "vaBottom"};
constexpr std::array<std::string_view, 2> kHotStyles = {"htsTab", "htsText"};
constexpr std::array<std::string_view, 2> kHotColourTypes = {"htctComplement", "htctActual"};
constexpr std::array<std::string_view, 2> kTextOrientations = {"orHorizontal", "orVertical"};

using TTabCtl = TPwTabControl;
const std::map<std::string, TTabPropertySetter>& TabPropertySetters() {
    static const std::map<std::string, TTabPropertySetter> setters = {
        {"AlignTabs", TabBoolSetter([](TTabCtl& c, bool v) { c.SetAlignTabs(v); })},
        {"AllowTabDragging", TabBoolSetter([](TTabCtl& c, bool v) { c.AllowTabDragging = v; })},
        {"BackgroundColor", TabColourSetter([](TTabCtl& c, TColor v) { c.SetBackgroundColor(v); })},
        {"ParentBackgroundColor", TabBoolSetter([](TTabCtl& c, bool v) { c.SetParentBackgroundColor(v); })},
        {"BoldCurrentTab", TabBoolSetter([](TTabCtl& c, bool v) { c.SetBoldCurrentTab(v); })},
        {"UseColoredTabs", TabBoolSetter([](TTabCtl& c, bool v) { c.SetUseColoredTabs(v); })},
        {"CutCornerSize", TabIntSetter([](TTabCtl& c, int v) { c.SetCutCornerSize(v); })},
        {"FlatColor", TabColourSetter([](TTabCtl& c, TColor v) { c.SetFlatColor(v); })},
        {"FlatColorAdjustment", TabIntSetter([](TTabCtl& c, int v) { c.SetFlatColorAdjustment(v); })},
        {"ImageAlignment", TabEnumSetter<TPwHorizontalAlignment>(kHorizontal, [](TTabCtl& c, auto v) { c.SetImageAlignment(v); })},
        {"ImageAlignmentVertical", TabEnumSetter<TPwVerticalAlignment>(kVertical, [](TTabCtl& c, auto v) { c.SetImageAlignmentVertical(v); })},
        {"ImageMargin", TabIntSetter([](TTabCtl& c, int v) { c.SetImageMargin(v); })},
        {"ImagePosition", TabEnumSetter<TPwImagePosition>(kImagePositions, [](TTabCtl& c, auto v) { c.SetImagePosition(v); })},
        {"HotTrack", TabBoolSetter([](TTabCtl& c, bool v) { c.SetHotTrack(v); })},
        {"HotTrackColor", TabColourSetter([](TTabCtl& c, TColor v) { c.SetHotTrackColor(v); })},
        {"HotTrackColorType", TabEnumSetter<TPwHotTrackColorType>(kHotColourTypes, [](TTabCtl& c, auto v) { c.SetHotTrackColorType(v); })},
        {"HotTrackStyle", TabEnumSetter<TPwTabHotTrackStyle>(kHotStyles, [](TTabCtl& c, auto v) { c.SetHotTrackStyle(v); })},
        {"Margin", TabIntSetter([](TTabCtl& c, int v) { c.SetMargin(v); })},
        {"MultiLine", TabBoolSetter([](TTabCtl& c, bool v) { c.SetMultiLine(v); })},
        {"RowIndent", TabIntSetter([](TTabCtl& c, int v) { c.SetRowIndent(v); })},
        {"RowOverlap", TabIntSetter([](TTabCtl& c, int v) { c.SetRowOverlap(v); })},
        {"ShowCard", TabBoolSetter([](TTabCtl& c, bool v) { c.SetShowCard(v); })},
        {"ShowCardFrame", TabBoolSetter([](TTabCtl& c, bool v) { c.SetShowCardFrame(v); })},
        {"ShowFullFrame", TabBoolSetter([](TTabCtl& c, bool v) { c.SetShowFullFrame(v); })},
        {"ShowShadow", TabBoolSetter([](TTabCtl& c, bool v) { c.SetShowShadow(v); })},
        {"ShowCloseButton", TabBoolSetter([](TTabCtl& c, bool v) { c.SetShowCloseButton(v); })},
        {"ShowMenuButton", TabBoolSetter([](TTabCtl& c, bool v) { c.SetShowMenuButton(v); })},
        {"ShowFocusRect", TabBoolSetter([](TTabCtl& c, bool v) { c.SetShowFocusRect(v); })},
        {"SoftCorners", TabBoolSetter([](TTabCtl& c, bool v) { c.SetSoftCorners(v); })},
        {"TabHeight", TabIntSetter([](TTabCtl& c, int v) { c.SetTabHeight(v); })},
        {"TabWidth", TabIntSetter([](TTabCtl& c, int v) { c.SetTabWidth(v); })},
        {"TabWidthMin", TabIntSetter([](TTabCtl& c, int v) { c.SetTabWidthMin(v); })},
        {"TabWidthMax", TabIntSetter([](TTabCtl& c, int v) { c.SetTabWidthMax(v); })},
        {"TabHints", TabBoolSetter([](TTabCtl& c, bool v) { c.SetTabHints(v); })},
        {"TabIndex", TabIntSetter([](TTabCtl& c, int v) { c.SetTabIndex(v); })},
        {"TabIndexDefault", TabIntSetter([](TTabCtl& c, int v) { c.TabIndexDefault = v; })},
        {"TabOrientation", TabEnumSetter<TPwTabOrientation>(kSides, [](TTabCtl& c, auto v) { c.SetTabOrientation(v); })},
        {"TabOverlap", TabIntSetter([](TTabCtl& c, int v) { c.SetTabOverlap(v); })},
        {"TabSequence", TabEnumSetter<TPwTabSequence>(kSequences, [](TTabCtl& c, auto v) { c.SetTabSequence(v); })},
        {"TabStyle", TabEnumSetter<TPwTabStyle>(kStyles, [](TTabCtl& c, auto v) { c.SetTabStyle(v); })},
        {"TextAlignment", TabEnumSetter<TPwHorizontalAlignment>(kHorizontal, [](TTabCtl& c, auto v) { c.SetTextAlignment(v); })},
        {"TextAlignmentVertical", TabEnumSetter<TPwVerticalAlignment>(kVertical, [](TTabCtl& c, auto v) { c.SetTextAlignmentVertical(v); })},
        {"TextOrientation", TabEnumSetter<TPwTextOrientation>(kTextOrientations, [](TTabCtl& c, auto v) { c.SetTextOrientation(v); })},
        {"Transparent", TabBoolSetter([](TTabCtl& c, bool v) { c.SetTransparent(v); })},
        {"UseGradients", TabBoolSetter([](TTabCtl& c, bool v) { c.SetUseGradients(v); })},
        {"Color", TabColourSetter([](TTabCtl& c, TColor v) { c.SetColor(v); })},
        {"TabColors.HighlightBar", TabColourSetter([](TTabCtl& c, TColor v) { c.TabColors().SetHighlightBar(v); })},
        {"TabColors.Shadow", TabColourSetter([](TTabCtl& c, TColor v) { c.TabColors().SetShadow(v); })},
        {"TabColors.Unselected", TabColourSetter([](TTabCtl& c, TColor v) { c.TabColors().SetUnselected(v); })},
        {"TabColors.Selected", TabColourSetter([](TTabCtl& c, TColor v) { c.TabColors().SetSelected(v); })},
        {"TabColors.UnselectedBorder", TabColourSetter([](TTabCtl& c, TColor v) { c.TabColors().SetUnselectedBorder(v); })},
        {"TabColors.SelectedBorder", TabColourSetter([](TTabCtl& c, TColor v) { c.TabColors().SetSelectedBorder(v); })},
        {"TabColors.HighlightBorder", TabColourSetter([](TTabCtl& c, TColor v) { c.TabColors().SetHighlightBorder(v); })},
        {"TextColors.DisabledHighlight", TabColourSetter([](TTabCtl& c, TColor v) { c.TextColors().SetDisabledHighlight(v); })},
        {"TextColors.DisabledShadow", TabColourSetter([](TTabCtl& c, TColor v) { c.TextColors().SetDisabledShadow(v); })},
        {"TextColors.Selected", TabColourSetter([](TTabCtl& c, TColor v) { c.TextColors().SetSelected(v); })},
        {"TextColors.Unselected", TabColourSetter([](TTabCtl& c, TColor v) { c.TextColors().SetUnselected(v); })},
    };
    return setters;
}

}  // namespace

void SetTabControlProperty(TPwTabControl& control, const std::string& name, const std::string& value) {
    const auto it = TabPropertySetters().find(name);
    if (it == TabPropertySetters().end()) throw EPwTabControlError("Unknown property " + name);
    it->second(control, name, value);
}

}  // namespace kx
