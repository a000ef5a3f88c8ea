/*
 * Turns the numbers used by the settings pages into captions in the user's language. FillDetail
 * asks for the message slots, BuildTree for the category rows and RefreshRow for the rows of the
 * last category. The numbers are shared with the code that stores and edits the values, so a
 * caption may be reworded but not moved to another number.
 */
#include "plugins/mailvault/ui/settings/settings_pages.h"

#include "common/language/language_manager.h"

namespace mailvault {

// The caption of message mapping slot n (0-32).
std::string MessageDetailCaption(size_t n) {
    // The slot number is repeated in the language key: slot 14 reads STR_DETAIL_MESSAGE_14. Change
    // both together, or a translated caption would stand beside another slot's property.
    switch (n) {
        case 0: return kx::LangConst("STR_DETAIL_MESSAGE_0", "ID zprávy");
        case 1: return kx::LangConst("STR_DETAIL_MESSAGE_1", "ID schránky odesílatele");
        case 2: return kx::LangConst("STR_DETAIL_MESSAGE_2", "Odesílatel");
        case 3: return kx::LangConst("STR_DETAIL_MESSAGE_3", "Adresa odesílatele");
        case 4: return kx::LangConst("STR_DETAIL_MESSAGE_4", "Typ odesílatele");
        case 5: return kx::LangConst("STR_DETAIL_MESSAGE_5", "Příjemce");
        case 6: return kx::LangConst("STR_DETAIL_MESSAGE_6", "Adresa příjemce");
        case 7: return kx::LangConst("STR_DETAIL_MESSAGE_7", "Příjemce jako OVM");
        case 8: return kx::LangConst("STR_DETAIL_MESSAGE_8", "Útvar odesílatele");
        case 9: return kx::LangConst("STR_DETAIL_MESSAGE_9", "Číslo útvaru odesílatele");
        case 10: return kx::LangConst("STR_DETAIL_MESSAGE_10", "ID schránky příjemce");
        case 11: return kx::LangConst("STR_DETAIL_MESSAGE_11", "Útvar příjemce");
        case 12: return kx::LangConst("STR_DETAIL_MESSAGE_12", "Číslo útvaru příjemce");
        case 13: return kx::LangConst("STR_DETAIL_MESSAGE_13", "K rukám");
        case 14: return kx::LangConst("STR_DETAIL_MESSAGE_14", "Věc");
        // From here to slot 18 the recipient's entry comes before the sender's, the reverse of
        // slots 1 to 7, so the order cannot be worked out by analogy.
        case 15: return kx::LangConst("STR_DETAIL_MESSAGE_15", "Č. j. příjemce");
        case 16: return kx::LangConst("STR_DETAIL_MESSAGE_16", "Č. j. odesílatele");
        case 17: return kx::LangConst("STR_DETAIL_MESSAGE_17", "Spisová značka příjemce");
        case 18: return kx::LangConst("STR_DETAIL_MESSAGE_18", "Spisová značka odesílatele");
        case 19: return kx::LangConst("STR_DETAIL_MESSAGE_19", "Zákon");
        case 20: return kx::LangConst("STR_DETAIL_MESSAGE_20", "Rok zákona");
        case 21: return kx::LangConst("STR_DETAIL_MESSAGE_21", "Paragraf");
        case 22: return kx::LangConst("STR_DETAIL_MESSAGE_22", "Odstavec");
        case 23: return kx::LangConst("STR_DETAIL_MESSAGE_23", "Písmeno");
        case 24: return kx::LangConst("STR_DETAIL_MESSAGE_24", "Do vlastních rukou");
        case 25: return kx::LangConst("STR_DETAIL_MESSAGE_25", "Náhradní doručení");
        case 26: return kx::LangConst("STR_DETAIL_MESSAGE_26", "Stav zprávy");
        case 27: return kx::LangConst("STR_DETAIL_MESSAGE_27", "Velikost příloh");
        case 28: return kx::LangConst("STR_DETAIL_MESSAGE_28", "Čas dodání");
        case 29: return kx::LangConst("STR_DETAIL_MESSAGE_29", "Čas doručení");
        // MessageSlotOrder shows this slot after 31 and 32; a row's place in the list is therefore
        // not its slot number.
        case 30: return kx::LangConst("STR_DETAIL_MESSAGE_30", "Typ zprávy");
        case 31: return kx::LangConst("STR_DETAIL_MESSAGE_31", "Přílohy");
        case 32: return kx::LangConst("STR_DETAIL_MESSAGE_32", "Události");
        // A number past 32 gives an empty caption, not an error.
        default: return {};
    }
}

// The caption of a category row (kinds 0-6).
std::string CategoryCaption(int kind) {
    // Kinds 0 to 2 are locations, 3 to 5 are object types, and each number is also the position of
    // the row in the tree.
    switch (kind) {
        case 0: return kx::LangConst("STR_INBOX_LOC", "Umístění přijatých zpráv");
        case 1: return kx::LangConst("STR_SENDBOX_LOC", "Umístění odeslaných zpráv");
        case 2: return kx::LangConst("STR_CONTACT_LOC", "Umístění kontaktů");
        case 3: return kx::LangConst("STR_MESSIN_TYPE", "Třídy přijatých zpráv");
        case 4: return kx::LangConst("STR_MESSOUT_TYPE", "Třídy odeslaných zpráv");
        case 5: return kx::LangConst("STR_CONTACT_TYPE", "Třídy kontaktů");
        // Kind 6 has no case of its own and is answered here, as is any number out of range.
        default: return kx::LangConst("STR_GLOBAL", "Obecné volby");
    }
}

// The caption of the other row of kind 0-3.
std::string GlobalCaption(int kind) {
    // The same numbers select the value in RowValue and OtherValueChanged: 0 and 3 are yes or no,
    // 1 is a path, 2 a count.
    switch (kind) {
        case 0: return kx::LangConst("STR_GLOBAL_0", "Ukládat soubory zpráv do složky");
        case 1: return kx::LangConst("STR_GLOBAL_1", "Složka souborů zpráv");
        case 2: return kx::LangConst("STR_GLOBAL_2", "Nejvíce stahovaných zpráv");
        default: return kx::LangConst("STR_GLOBAL_3", "Automaticky zakládat nové kontakty");
    }
}

}  // namespace mailvault
