/*
 * Holds the palette's fixed table, pairing each button's object name with the type code of the
 * control it inserts.
 */
#include "client/ui/designer/ufd_palette.h"

namespace kx {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Its order is independent of the codes: 25 follows 4. Codes 24, 27 and 28 have no
// button.
const std::vector<TDesignPaletteButton>& DesignPaletteButtons() {
    static const std::vector<TDesignPaletteButton> buttons = {
        {"tbTLabel", 1},          {"tbTEdit", 2},
        {"tbTMemo", 3},           {"tbTButton", 4},
        {"tbTJvXPButton", 25},    {"tbTCheckBox", 5},
        {"tbTRadioButton", 6},    {"tbTComboBox", 7},
        {"tbTListBox", 8},        {"tbTDateTimePickerEx", 9},
        {"tbTMonthCalendar", 10}, {"tbTGroupBox", 11},
        {"tbTRadioGroup", 12},    {"tbTListView", 26},
        {"tbTStringGrid", 29},    {"tbTPanel", 13},
        {"tbTBevel", 14},         {"tbTPageControl", 15},
        {"tbTScrollBox", 16},     {"tbTRichEdit30", 17},
        {"tbTImage", 18},         {"tbTBarcode", 19},
        {"tbTfrmDocFrame", 20},   {"tbTWebBrowser", 21},
        {"tbTPreviewFrame", 22},  {"tbTMediaPlayer2", 23},
        {"tbTfrmSecurityRights4", 30}, {"tbTfrmPreviewFrame", 31},
        {"tbTSelectObjectEdit", 32},   {"tbVirtualStringTree", 33},
        {"tbCheckListBox", 34}};
    return buttons;
}

}  // namespace kx
