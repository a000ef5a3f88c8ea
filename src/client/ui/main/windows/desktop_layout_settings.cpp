// The main window's desktop look as plain values.
#include "client/ui/main/windows/desktop_layout_settings.h"

#include <algorithm>
#include <filesystem>

#include "common/files/ini_file.h"
#include "common/logging/errors.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"

namespace kx {

std::vector<bool> GroupCollapseStates(const std::string& commaText, int groupCount, bool missingCollapsed) {
    const StringList entries = SplitCommaQuoted(commaText);
    std::vector<bool> states;
    const bool shorter = static_cast<int>(entries.size()) < groupCount;
    for (int i = 0; i < groupCount; ++i) {
        if (i >= static_cast<int>(entries.size())) {
            states.push_back(missingCollapsed);
            continue;
        }
        int value = 0;
        try {
            value = std::stoi(entries[i]);
        } catch (const std::exception&) {
            value = 0;
        }
        states.push_back(value == 1);
    }
    if (shorter && !states.empty() && std::all_of(states.begin(), states.end(), [](bool c) { return c; }))
        states.front() = false;
    return states;
}

bool ReadShortcutsLayout(const TIniDocument& desktop, const TIniDocument& product, int groupCount,
                         TShortcutsLayout& layout) {
    const std::string groups = desktop.ReadString(kShortcutsSection, "GroupsShow", "*");
    const std::string items = desktop.ReadString(kShortcutsSection, "ItemsShow", "*");
    const bool changed = groups != layout.GroupsShow || items != layout.ItemsShow;
    layout.GroupsShow = groups;
    layout.ItemsShow = items;
    layout.FromDesktop = desktop.ValueExists(kShortcutsSection, "ShortcutsStyle");
    const TIniDocument& ini = layout.FromDesktop ? desktop : product;
    const char* section = layout.FromDesktop ? kShortcutsSection : "Kartex";
    layout.SIconsSmall = ini.ReadBool(section, "SIconsSmall", layout.SIconsSmall);
    layout.SWordWrap = ini.ReadBool(section, "SWordWrap", layout.SWordWrap);
    layout.WColor_Shortcuts = ini.ReadInteger(section, "WColor_Shortcuts", layout.WColor_Shortcuts);
    layout.ShowShortcuts = ini.ReadBool(section, "ShowShortcuts", layout.ShowShortcuts);
    layout.ShortcutsWidth = ini.ReadInteger(section, "ShortcutsWidth", layout.ShortcutsWidth);
    layout.SGradStyle = ini.ReadInteger(section, "SGradStyle", layout.SGradStyle);
    layout.GroupCollapsed =
        GroupCollapseStates(ini.ReadString(section, "ShortcutXPGroups", ""), groupCount, layout.FromDesktop);
    return changed;
}

void WriteShortcutsVisibility(TIniDocument& desktop, const TShortcutsLayout& layout) {
    desktop.WriteString(kShortcutsSection, "GroupsShow", layout.GroupsShow);
    desktop.WriteString(kShortcutsSection, "ItemsShow", layout.ItemsShow);
}

void WriteShortcutsLayout(TIniDocument& desktop, const TShortcutsLayout& layout) {
    desktop.WriteInteger(kShortcutsSection, "ShortcutsStyle", 2);
    desktop.WriteBool(kShortcutsSection, "SIconsSmall", layout.SIconsSmall);
    desktop.WriteBool(kShortcutsSection, "SWordWrap", layout.SWordWrap);
    desktop.WriteInteger(kShortcutsSection, "WColor_Shortcuts", layout.WColor_Shortcuts);
    desktop.WriteBool(kShortcutsSection, "ShowShortcuts", layout.ShowShortcuts);
    desktop.WriteInteger(kShortcutsSection, "ShortcutsWidth", layout.ShortcutsWidth);
    desktop.WriteInteger(kShortcutsSection, "SGradStyle", layout.SGradStyle);
    StringList states;
    for (const bool collapsed : layout.GroupCollapsed) states.push_back(collapsed ? "1" : "0");
    desktop.WriteString(kShortcutsSection, "ShortcutXPGroups", JoinCommaQuoted(states));
    WriteShortcutsVisibility(desktop, layout);
}

void AddVisibleShortcutEntry(std::string& itemsShow, const std::string& group, const std::string& caption) {
    if (itemsShow == "*") return;
    const StringList items = SplitCommaQuoted(itemsShow);
    const auto listed = [&items](const std::string& entry) {
        return std::find(items.begin(), items.end(), entry) != items.end();
    };
    const std::string entry = group + "\\" + caption;
    if (listed(group + "\\*") || listed(entry)) return;
    if (!itemsShow.empty()) itemsShow += ",";
    itemsShow += QuoteStr(entry);
}

TMDITabGeometry MDITabGeometry(int style, int position) {
    if (style < 0 || style > 4)
        throw EKxError("hodnota optMDITabsStyle mimo rozsah [0..4] " + std::to_string(style));
    TMDITabGeometry g;
    g.OnTop = position == 1;
    const bool flat = style <= 1;
    if (g.OnTop) {
        g.Bevel = flat;
        g.Height = flat ? 28 : style == 2 ? 24 : 22;
        g.TabsFaceTop = !flat;
    } else {
        g.Height = flat ? 28 : 25;
    }
    return g;
}

std::string MDITabStyleName(int style) {
    switch (style) {
        case 0: return "Panely";
        case 1: return "Tlacitka";
        case 2: return "Karty";
        case 4: return "KartyCL";
        default: return "KartyCR";
    }
}

namespace {
// The colour at lightness l (0..1) with the base's hue and saturation.
TColor ShortcutAtLightness(float h, float s, float l) {
    float r = 0, g = 0, b = 0;
    HSLToRGB(r, g, b, h, std::clamp(l, 0.0f, 1.0f), s);
    const auto channel = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    return RGBColor(channel(r), channel(g), channel(b));
}
}  // namespace

TShortcutGroupColours ShortcutGroupColours(TColor base, int gradStyle) {
    const TColor rgb = ColorToRGB(base);
    float h = 0, l = 0, s = 0;
    RGBToHSL(h, l, s, RedOf(rgb) / 255.0f, GreenOf(rgb) / 255.0f, BlueOf(rgb) / 255.0f);
    TShortcutGroupColours c;
    c.GradientEnd = ShortcutAtLightness(h, s, l + (1 - l) / (gradStyle == 1 || gradStyle == 3 ? 3.0f : 2.0f));
    c.Body = ShortcutAtLightness(h, s, l + (1 - l) / 1.75f);
    c.HeaderText = ShortcutAtLightness(h, s, l / 4);
    c.Border = rgb == 0xFFFFFF ? clBtnFace : DarkenColor(c.Body, 10);
    c.BorderDark = DarkenColor(c.Border, 10);
    return c;
}

std::string ProgressIndicatorFile(const std::string& stored, const std::string& userDataFolder) {
    namespace fs = std::filesystem;
    const auto playable = [](std::string name) {
        fs::path path(name);
        std::string ext = path.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
        if (ext == ".ani") path.replace_extension(".gif");
        return path.string();
    };
    std::error_code ec;
    if (!stored.empty() && fs::exists(playable(stored), ec)) return playable(stored);
    return playable(userDataFolder + "Images/Indicator3.ani");
}

}  // namespace kx
