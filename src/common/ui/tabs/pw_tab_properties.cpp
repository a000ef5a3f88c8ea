#include "common/ui/tabs/pw_tab_properties.h"

#include <array>
#include <charconv>
#include <functional>
#include <map>
#include <string_view>

#include "common/ui/tabs/pw_tab_control.h"

namespace kx {
namespace {

[[noreturn]] void BadValue(const std::string& name, const std::string& value) {
    throw EPwTabControlError("Invalid value \"" + value + "\" for property " + name);
}

bool ParseBool(const std::string& name, const std::string& value) {
    if (value == "True" || value == "true") return true;
    if (value == "False" || value == "false") return false;
    BadValue(name, value);
}

int ParseInt(const std::string& name, const std::string& value) {
    int v = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (ec != std::errc() || end != value.data() + value.size()) BadValue(name, value);
    return v;
}

TColor ParseColour(const std::string& name, const std::string& value) {
    const std::optional<TColor> c = StringToColor(value);
    if (!c) BadValue(name, value);
    return *c;
}

template <class E, size_t N>
E ParseEnum(const std::string& name, const std::string& value, const std::array<std::string_view, N>& names) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == value) return static_cast<E>(i);
    BadValue(name, value);
}

using Setter = std::function<void(TPwTabControl&, const std::string&, const std::string&)>;

template <class F>
Setter Bool(F f) {
    return [f](TPwTabControl& c, const std::string& n, const std::string& v) { f(c, ParseBool(n, v)); };
}
template <class F>
Setter Int(F f) {
    return [f](TPwTabControl& c, const std::string& n, const std::string& v) { f(c, ParseInt(n, v)); };
}
template <class F>
Setter Colour(F f) {
    return [f](TPwTabControl& c, const std::string& n, const std::string& v) { f(c, ParseColour(n, v)); };
}
template <class E, size_t N, class F>
Setter Enum(const std::array<std::string_view, N>& names, F f) {
    return [names, f](TPwTabControl& c, const std::string& n, const std::string& v) {
        f(c, ParseEnum<E>(n, v, names));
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

using C = TPwTabControl;
const std::map<std::string, Setter>& Setters() {
    static const std::map<std::string, Setter> setters = {
        {"AlignTabs", Bool([](C& c, bool v) { c.SetAlignTabs(v); })},
        {"AllowTabDragging", Bool([](C& c, bool v) { c.AllowTabDragging = v; })},
        {"BackgroundColor", Colour([](C& c, TColor v) { c.SetBackgroundColor(v); })},
        {"ParentBackgroundColor", Bool([](C& c, bool v) { c.SetParentBackgroundColor(v); })},
        {"BoldCurrentTab", Bool([](C& c, bool v) { c.SetBoldCurrentTab(v); })},
        {"UseColoredTabs", Bool([](C& c, bool v) { c.SetUseColoredTabs(v); })},
        {"CutCornerSize", Int([](C& c, int v) { c.SetCutCornerSize(v); })},
        {"FlatColor", Colour([](C& c, TColor v) { c.SetFlatColor(v); })},
        {"FlatColorAdjustment", Int([](C& c, int v) { c.SetFlatColorAdjustment(v); })},
        {"ImageAlignment", Enum<TPwHorizontalAlignment>(kHorizontal, [](C& c, auto v) { c.SetImageAlignment(v); })},
        {"ImageAlignmentVertical", Enum<TPwVerticalAlignment>(kVertical, [](C& c, auto v) { c.SetImageAlignmentVertical(v); })},
        {"ImageMargin", Int([](C& c, int v) { c.SetImageMargin(v); })},
        {"ImagePosition", Enum<TPwImagePosition>(kImagePositions, [](C& c, auto v) { c.SetImagePosition(v); })},
        {"HotTrack", Bool([](C& c, bool v) { c.SetHotTrack(v); })},
        {"HotTrackColor", Colour([](C& c, TColor v) { c.SetHotTrackColor(v); })},
        {"HotTrackColorType", Enum<TPwHotTrackColorType>(kHotColourTypes, [](C& c, auto v) { c.SetHotTrackColorType(v); })},
        {"HotTrackStyle", Enum<TPwTabHotTrackStyle>(kHotStyles, [](C& c, auto v) { c.SetHotTrackStyle(v); })},
        {"Margin", Int([](C& c, int v) { c.SetMargin(v); })},
        {"MultiLine", Bool([](C& c, bool v) { c.SetMultiLine(v); })},
        {"RowIndent", Int([](C& c, int v) { c.SetRowIndent(v); })},
        {"RowOverlap", Int([](C& c, int v) { c.SetRowOverlap(v); })},
        {"ShowCard", Bool([](C& c, bool v) { c.SetShowCard(v); })},
        {"ShowCardFrame", Bool([](C& c, bool v) { c.SetShowCardFrame(v); })},
        {"ShowFullFrame", Bool([](C& c, bool v) { c.SetShowFullFrame(v); })},
        {"ShowShadow", Bool([](C& c, bool v) { c.SetShowShadow(v); })},
        {"ShowCloseButton", Bool([](C& c, bool v) { c.SetShowCloseButton(v); })},
        {"ShowMenuButton", Bool([](C& c, bool v) { c.SetShowMenuButton(v); })},
        {"ShowFocusRect", Bool([](C& c, bool v) { c.SetShowFocusRect(v); })},
        {"SoftCorners", Bool([](C& c, bool v) { c.SetSoftCorners(v); })},
        {"TabHeight", Int([](C& c, int v) { c.SetTabHeight(v); })},
        {"TabWidth", Int([](C& c, int v) { c.SetTabWidth(v); })},
        {"TabWidthMin", Int([](C& c, int v) { c.SetTabWidthMin(v); })},
        {"TabWidthMax", Int([](C& c, int v) { c.SetTabWidthMax(v); })},
        {"TabHints", Bool([](C& c, bool v) { c.SetTabHints(v); })},
        {"TabIndex", Int([](C& c, int v) { c.SetTabIndex(v); })},
        {"TabIndexDefault", Int([](C& c, int v) { c.TabIndexDefault = v; })},
        {"TabOrientation", Enum<TPwTabOrientation>(kSides, [](C& c, auto v) { c.SetTabOrientation(v); })},
        {"TabOverlap", Int([](C& c, int v) { c.SetTabOverlap(v); })},
        {"TabSequence", Enum<TPwTabSequence>(kSequences, [](C& c, auto v) { c.SetTabSequence(v); })},
        {"TabStyle", Enum<TPwTabStyle>(kStyles, [](C& c, auto v) { c.SetTabStyle(v); })},
        {"TextAlignment", Enum<TPwHorizontalAlignment>(kHorizontal, [](C& c, auto v) { c.SetTextAlignment(v); })},
        {"TextAlignmentVertical", Enum<TPwVerticalAlignment>(kVertical, [](C& c, auto v) { c.SetTextAlignmentVertical(v); })},
        {"TextOrientation", Enum<TPwTextOrientation>(kTextOrientations, [](C& c, auto v) { c.SetTextOrientation(v); })},
        {"Transparent", Bool([](C& c, bool v) { c.SetTransparent(v); })},
        {"UseGradients", Bool([](C& c, bool v) { c.SetUseGradients(v); })},
        {"Color", Colour([](C& c, TColor v) { c.SetColor(v); })},
        {"TabColors.HighlightBar", Colour([](C& c, TColor v) { c.TabColors().SetHighlightBar(v); })},
        {"TabColors.Shadow", Colour([](C& c, TColor v) { c.TabColors().SetShadow(v); })},
        {"TabColors.Unselected", Colour([](C& c, TColor v) { c.TabColors().SetUnselected(v); })},
        {"TabColors.Selected", Colour([](C& c, TColor v) { c.TabColors().SetSelected(v); })},
        {"TabColors.UnselectedBorder", Colour([](C& c, TColor v) { c.TabColors().SetUnselectedBorder(v); })},
        {"TabColors.SelectedBorder", Colour([](C& c, TColor v) { c.TabColors().SetSelectedBorder(v); })},
        {"TabColors.HighlightBorder", Colour([](C& c, TColor v) { c.TabColors().SetHighlightBorder(v); })},
        {"TextColors.DisabledHighlight", Colour([](C& c, TColor v) { c.TextColors().SetDisabledHighlight(v); })},
        {"TextColors.DisabledShadow", Colour([](C& c, TColor v) { c.TextColors().SetDisabledShadow(v); })},
        {"TextColors.Selected", Colour([](C& c, TColor v) { c.TextColors().SetSelected(v); })},
        {"TextColors.Unselected", Colour([](C& c, TColor v) { c.TextColors().SetUnselected(v); })},
    };
    return setters;
}

}  // namespace

void SetTabControlProperty(TPwTabControl& control, const std::string& name, const std::string& value) {
    const auto it = Setters().find(name);
    if (it == Setters().end()) throw EPwTabControlError("Unknown property " + name);
    it->second(control, name, value);
}

}  // namespace kx
