#include "manager/activity_names.h"

#include <QApplication>
#include <QStyle>

#include "common/language/language_manager.h"

namespace kx::mngr {

std::string LogTypeName(int type) {
    switch (type) {
        case 0: return LangConst("JOURNAL_MK_0", "Informace");
        case 1: return LangConst("JOURNAL_MK_1", "Upozornění");
        case 2: return LangConst("JOURNAL_MK_2", "Chyba");
        case 3: return LangConst("JOURNAL_MK_3", "Zabezpečení");
        case 4: return LangConst("JOURNAL_MK_4", "Změna");
        default: return std::to_string(type);
    }
}

std::string JournalSubTypeName(int subType) {
    switch (subType) {
        case 1: return LangConst("JOURNAL_MID_1", "Přihlášení");
        case 2: return LangConst("JOURNAL_MID_2", "Odhlášení");
        case 3: return LangConst("JOURNAL_MID_3", "Vložení");
        case 4: return LangConst("JOURNAL_MID_4", "Úprava");
        case 5: return LangConst("JOURNAL_MID_5", "Smazání");
        case 6: return LangConst("JOURNAL_MID_6", "SQL");
        case 7: return LangConst("JOURNAL_MID_7", "SQL skript");
        case 8: return LangConst("JOURNAL_MID_8", "Knihovna řešení");
        case 9: return LangConst("JOURNAL_MID_9", "Ostatní");
        default: return {};
    }
}

QIcon LogTypeIcon(int type) {
    static constexpr QStyle::StandardPixmap kPictures[] = {
        QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
        QStyle::SP_VistaShield, QStyle::SP_FileDialogDetailedView};
    if (type < 0 || type > 4 || !QApplication::style()) return {};
    return QApplication::style()->standardIcon(kPictures[type]);
}

std::string DatabaseEntryName() { return LangConst("STR_DATABASE", "Databáze"); }

}  // namespace kx::mngr
