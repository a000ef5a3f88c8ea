// The solutions button's texts.
#include "client/ui/main/actions/navigation_texts.h"

#include <QString>

#include "common/language/language_manager.h"

namespace kx {

// Up to seven characters stay as they are. A longer text keeps its first character, the one after
// each space or underscore, and further capitals: "Sales Department_North" gives "SDN" and
// "KartexDemoData" gives "KDD".
std::string ShortCaption(const std::string& text) {
    // Characters, not bytes: an alias may hold Czech letters.
    const QString chars = QString::fromStdString(text);
    if (chars.size() <= 7) return text;
    QString result(chars[0]);
    for (qsizetype i = 1; i < chars.size(); ++i) {
        const QChar ch = chars[i];
        if (ch == u' ' || ch == u'_') {
            // The character after a separator is taken whatever it is, even a small letter or a
            // digit. Moving i past it keeps the loop from looking at it a second time; a separator
            // at the end adds nothing.
            if (i + 1 < chars.size()) result += chars[++i];
        } else if (ch >= u'A' && ch <= u'Z' && result.size() < 8) {
            result += ch;
        }
    }
    return result.toStdString();
}

namespace {

// The result has at least one element: an empty text gives one empty line, and "a\r\n" gives "a"
// and an empty line. Only the pair "\r\n" separates lines.
std::vector<std::string> NoteLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return lines;
        start = end + 2;
    }
}

// text, two line breaks, the button's name and the previous notes.
std::string SolWithButtonNote(const std::string& text, const std::string& previous) {
    return text + "\r\n\r\n" + LangConst("STR_MAIN_SOL_NOTES_2", "Tlačítko") + " " + previous;
}

// Activity is tested first, so a closed database is reported as such whatever its generation. An
// empty result, for generation 4 in compact form, tells the caller to show the general notes
// alone.
std::string SolSessionNote(const TSolutionsButtonState& s) {
    if (!s.Active) return LangConst("STR_MAIN_SOL_NOTES_6", "Databáze není aktivní");
    if (s.Generation == 3) return LangConst("STR_MAIN_SOL_NOTES_3", "Databáze verze 3.x");
    if (s.Generation == 4)
        return s.Compact ? std::string() : LangConst("STR_MAIN_SOL_NOTES_4", "Nemáte přístup k žádnému řešení");
    return LangConst("STR_MAIN_SOL_NOTES_5", "Neznámá verze databáze");
}

}  // namespace

TSolutionsButtonTexts SolutionsButtonTexts(const TSolutionsButtonState& s) {
    TSolutionsButtonTexts t;
    t.HintTitle = LangConst("STR_MAIN_SOL_TITLE", "Multifunkční ovladač");
    const std::string notes = LangConst(
        "STR_MAIN_SOL_NOTES",
        "přepíná na úvodní stránku,\r\nzobrazuje aktivní řešení,\r\nšipečka přepíná řešení(databáze)\r\na v "
        "kontextovém menu najdeme\r\nsprávu databází, volbu vzhledu");
    std::string text = notes;
    // The cases are tried in order: no session, then a chosen solution, then a session without
    // one. HasSolution therefore counts only together with HasSession.
    if (!s.HasSession) {
        t.Image = 0;
        t.Caption = t.ToolCaption = LangConst("STR_MAIN_SOL_CAPTION", "Připojit");
        text = s.Compact ? std::string()
                         : LangConst("STR_MAIN_SOL_NOTES_1", "Klepnutím vyberte řešení s kterým chcete pracovat");
    } else if (s.HasSolution) {
        t.Image = s.SolutionImage;
        const std::string loading = "Načítání jména";
        if (s.Compact) {
            // The loading text stands in while the short name is empty. With "CRM" and "Customers"
            // the compact caption is "CRM" and its tool caption "CRM - Customers"; the wide form
            // shows "CRM, Customers" in both.
            t.Caption = s.ShortName.empty() ? loading : s.ShortName;
            t.ToolCaption = s.ShortName + " - " + s.Name;
            t.HintTitle = t.ToolCaption;
            text = SolWithButtonNote(s.Note, notes);
        } else {
            t.Caption = s.ShortName.empty() ? loading : s.ShortName + ", " + s.Name;
            t.ToolCaption = t.Caption;
            text = s.Note;
        }
    } else {
        t.Image = 3;
        t.ToolCaption = s.Alias;
        const std::string note = SolSessionNote(s);
        if (s.Compact) {
            // The compact form has no room for the whole alias, so the full one moves to the hint
            // title. An inactive "KartexDemoData" reads "KDD (x)".
            t.Caption = ShortCaption(s.Alias) + (s.Active ? "" : " (x)");
            t.HintTitle = s.Alias;
            text = note.empty() ? notes : SolWithButtonNote(note, notes);
        } else {
            t.Caption = s.Alias;
            text = note;
        }
    }
    // Tested here because NoteLines would turn an empty text into one blank line instead of no
    // lines.
    t.Notes = text.empty() ? std::vector<std::string>{} : NoteLines(text);
    return t;
}

}  // namespace kx
