#pragma once
// The main window's look as the desktop file and Product.ini keep it: the
// shortcut bar's settings and group states, the geometry of the window-tab
// panel by style and position, the shortcut bar's colours and the file of
// the animated progress indicator. Plain values; the main window applies them.
#include <string>
#include <vector>

#include "common/text/colour_utils.h"

namespace kx {

class TIniDocument;

inline constexpr const char* kShortcutsSection = "Special.Shortcuts";

struct TShortcutsLayout {
    std::string GroupsShow = "*", ItemsShow = "*";
    bool SIconsSmall = false, SWordWrap = true, ShowShortcuts = true;
    TColor WColor_Shortcuts = SystemColor(12);
    int ShortcutsWidth = 150;
    int SGradStyle = 1;
    // One entry per group of the bar: true collapsed.
    std::vector<bool> GroupCollapsed;
    // The look came from the desktop file (it holds ShortcutsStyle).
    bool FromDesktop = false;
};

// Reads the shortcut bar's settings: the filters always from the desktop,
// the look from the desktop when it holds ShortcutsStyle, else from section
// Kartex of Product.ini; current values are the defaults. True when the
// group or item filter changed.
bool ReadShortcutsLayout(const TIniDocument& desktop, const TIniDocument& product, int groupCount,
                         TShortcutsLayout& layout);

// Writes the shortcut bar's settings into the desktop's section: the look,
// the width, the groups' collapse states and both visibility texts.
void WriteShortcutsLayout(TIniDocument& desktop, const TShortcutsLayout& layout);
// Writes only the two visibility texts.
void WriteShortcutsVisibility(TIniDocument& desktop, const TShortcutsLayout& layout);
// A new shortcut joins the visible items ("group\caption") unless every
// item, or every item of its group ("group\*"), is visible already.
void AddVisibleShortcutEntry(std::string& itemsShow, const std::string& group, const std::string& caption);

// The collapse state of each of groupCount groups from a comma text ("1"
// collapsed). Missing entries take missingCollapsed; when entries were
// missing and every group came out collapsed, the first one opens.
std::vector<bool> GroupCollapseStates(const std::string& commaText, int groupCount, bool missingCollapsed);

// The window-tab panel for a tab style (0..4) and position (1 top, 0 bottom).
struct TMDITabGeometry {
    int Height = 28;
    bool OnTop = true;         // the panel below the tool bars, else above the status bar
    bool TabsFaceTop = false;  // tab orientation top, else bottom
    bool Bevel = false;
};
// Raises EKxError for a style outside 0..4.
TMDITabGeometry MDITabGeometry(int style, int position);
// The preset name of a tab style (Part of the tab control's presets).
std::string MDITabStyleName(int style);

// The colours of one shortcut group from its base colour.
struct TShortcutGroupColours {
    TColor Body = 0, GradientEnd = 0, HeaderText = 0, Border = 0, BorderDark = 0;
};
TShortcutGroupColours ShortcutGroupColours(TColor base, int gradStyle);

// The animated indicator's file: the stored one when it exists, else
// Images/Indicator3 under the user's data folder. An ".ani" name stands for
// the ".gif" beside it (the only animation the window plays).
std::string ProgressIndicatorFile(const std::string& stored, const std::string& userDataFolder);

}  // namespace kx
