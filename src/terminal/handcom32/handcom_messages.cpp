/*
 * Holds the program's texts in one table and returns them by index. The transfer code uses the
 * same numbers as its error codes, so an error number leads straight to the line that is logged or
 * shown.
 */
#include "terminal/handcom32/handcom_messages.h"

namespace kx::handcom {

namespace {

// The position in the array is the message number: 17 is the text for opening the port and 39 the
// one for success. A text inserted or removed in the middle would shift all later numbers, so the
// empty entries must keep their places. The conversions in a text must match the arguments passed
// to FormatHandcom in order and type: %ld needs a long and %d an int. The help text, number 50,
// contains strftime letters such as %d and %H, so it has to be fetched with HandcomMessage and not
// run through FormatHandcom.
const char* const kHandcomMessages[] = {
    "Handcom32",
    "! {Error %d} %s",
    "Zpráva Handcom32",
    "Není označená žádná akce.",
    "Číslo 'Identifikace' nelze použít, již existuje.",
    "Není uveden 'Název akce'.",
    "Není uveden vstupní/výstupní 'Soubor' pro akci.",
    "Není uveden 'Typ přenosu' pro akci.",
    "Není uveden 'Start byte' pro akci.",
    "Je chybně uvedená 'Délka/max.' bloku pro akci.",
    "Není uveden 'Konvert znakové sady' pro akci.",
    "Nelze již vytvořit další akci.",
    "'Název akce' nesmí obsahovat znak ';'.",
    "Vstupní/výstupní 'Soubor' pro akci nesmí obsahovat znak ';'.",
    "'Start byte' nesmí obsahovat znak ';'.",
    "Vytvořit novou akci z označené komunikační akce?",
    "Dotaz Handcom32",
    "Otevírání komunikačního portu '%s'...",
    "ERROR - Akce '%d'. Komunikační port '%s' nelze otevřít.",
    "...nastavení komunikačního portu '%s'...",
    "ERROR - Akce '%d'. Komunikační port '%s' nelze nastavit.",
    "Komunikační akce obsahuje chybné údaje.",
    "...otevírání došasného souboru '%s' pro uložení dat...",
    "ERROR - Akce '%d'. Nelze otevřít dočasný soubor pro uložení dat na port '%s'.",
    "...otevírání souboru '%s' pro odeslání dat...",
    "ERROR - Akce '%d'. Nelze otevřít soubor pro odeslání dat na port '%s'.",
    "ERROR - Akce '%d'. Chybný typ komunikace '%c'.",
    "Právě probíhá komunikace. Ukončit?",
    "...navazuji spojení...",
    "ERROR - Akce '%d'. Nelze nastavit časovač komunikačního portu '%s'.",
    "...timeout %ld...",
    "...čekání na opakování %ld...",
    "ERROR - Akce '%d'. Chyba komunikace na portu '%s'.",
    "...přeneseno %ld (%ld bytes)...",
    "ERROR - Akce '%d'. Komunikace na portu '%s' byla přerušena.",
    "...opakování %ld...",
    "ERROR - Akce '%d'. Chybná délka věty v souboru na port '%s'.",
    "ERROR - Akce '%d'. Nelze otevřít soubor pro uložení dat na port '%s'.",
    "...celkem přeneseno %ld vět/bloků (%ld bytes)",
    "OK - Akce '%d'. Přeneseno %ld vět/bloků (%ld bytes) přes port '%s'.",
    "Opravdu smazat označenou komunikační akci?",
    "ERROR - Akce '%d'. Komunikační akce nenalezena.",
    "ERROR - Akce '%d'. Komunikační akce obsahuje chybné údaje.",
    "ERROR - Autoport. Nelze otevřít komunikační port '%s'",
    "ERROR - Autoport. Nelze nastavit komunikační port '%s'",
    "Start akce z komunikačního portu.",
    "'Startovací text akce z autoportu' nesmí obsahovat znak ';'.",
    "ERROR - Akce '%d'. Nelze nastavit IR komunikačního portu '%s'.",
    "",
    "Nápověda Handcom32",
    "Údaj 'Soubor':\n"
    "Jméno vstupního/výstupního souboru vzhledem k cestě pro data. Jméno může obsahovat "
    "formátovací znaky data a času, které se při startu komunikace nahradí:\n"
    "%% znak %\n"
    "%d den v měsíci (01 - 31)\n"
    "%H hodina (0 - 23)\n"
    "%j den v roce (001 - 366)\n"
    "%m měsíc (01 - 12)\n"
    "%M minuta (00 - 59)\n"
    "%S sekunda (00 - 59)\n"
    "%U týden v roce, první den neděle (00 - 53)\n"
    "%w den v týdnu (0 - 6, neděle 0)\n"
    "%W týden v roce, první den pondělí (00 - 53)\n"
    "%y rok (00 až 99)\n"
    "%Y rok čtyřmístně",
    "",
};

}  // namespace

// The pointer refers to a string constant: it stays valid for the whole run and must not be freed.
// It is not null for any n, so FormatHandcom can use it directly as a format.
const char* HandcomMessage(int n) {
    // The count follows the table, so a text added at the end is reachable without another change.
    constexpr int count = int(sizeof kHandcomMessages / sizeof kHandcomMessages[0]);
    return (n >= 0 && n < count) ? kHandcomMessages[n] : "";
}

}  // namespace kx::handcom
