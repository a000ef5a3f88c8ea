/*
 * Supplies the menu description that the client merges, in Delphi form text, and recognises the
 * window it belongs to. The Ordering setting decides whether the order item is included.
 */
#include "plugins/stockpad/stockpad_menu.h"

#include <QObject>
#include <QString>

#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/text/str_utils.h"
#include "common/text/whole_number.h"

namespace kx {

std::string StockpadIniFileName() {
    return ExpandEnvStr(GetUserDataFolder(TSpecialFolder::AppData)) + "PlugIns/Stockpad.ini";
}

bool StockpadOrdering() {
    // Read afresh each time: a settings cache can miss a rewrite of the same size.
    const std::string value = IniReadString(StockpadIniFileName(), "Stockpad", "Ordering", "");
    // A missing or empty setting counts as 0, which is off.
    return WholeNumberOr(TrimWhiteSpaceView(value), 0) != 0;
}

namespace {
void AppendMenuItem(std::string& text, const char* name, const char* caption, const char* shortCut = nullptr) {
    // The caption goes between quotes unchanged, so an apostrophe in it would have to be doubled.
    text += std::string("    object ") + name + ": TMenuItem\r\n      Caption = '" + caption + "'\r\n";
    if (shortCut) text += std::string("      ShortCut = ") + shortCut + "\r\n";
    text += "    end\r\n";
}
}  // namespace

std::string StockpadMenuText(bool ordering) {
    // The captions are placeholders: the language texts replace them once bound.
    std::string text = "object MainMenu: TMainMenu\r\n  object MNU_OPERATIVE_STORE: TMenuItem\r\n"
                       "    Caption = 'Operative store'\r\n";
    if (ordering) AppendMenuItem(text, "MNU_ORDER_FOR_STORE", "Order for store");
    // A Delphi shortcut number is the key code plus 32768 for Alt: 32768 + 80 (P) = 32848, and
    // 32768 + 86 (V) = 32854.
    AppendMenuItem(text, "MNU_INCOME_INTO_STORE", "Income to store", "32848");           // Alt+P
    AppendMenuItem(text, "MNU_DISTRIBUTE_FROM_STORE", "Distribute from store", "32854");  // Alt+V
    AppendMenuItem(text, "MNU_TRANSFER_BETWEEN_STORE", "Transfer between store");
    return text + "  end\r\nend";
}

bool IsStockpadMainWindow(const QObject* window) {
    if (!window) return false;
    QString name = QString::fromLatin1(window->metaObject()->className());
    // Drops the namespace: "kx::TfrmMain" becomes "TfrmMain". Without a colon lastIndexOf gives
    // -1, so the name is kept from position 0.
    name = name.mid(name.lastIndexOf(':') + 1);
    return name.compare("TfrmMain", Qt::CaseInsensitive) == 0;
}

}  // namespace kx
