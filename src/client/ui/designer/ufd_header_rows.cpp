/*
 * Describes the header grid's rows and moves their values between the grid and the form's buffer.
 * The row number selects the caption, editor, choices and value, and SetHeaderRowText writes an
 * edit back. Languages are shown by name but stored by id, so reading and writing need the same
 * list of pairs.
 */
#include "client/ui/designer/ufd_header_rows.h"

#include "client/core/forms/code_gen_buffer.h"
#include "common/language/language_manager.h"

namespace kx {

// Each pair is id first, then name, in the manager's order.
TLanguageNames InstalledLanguageNames() {
    TLanguageNames names;
    const TLanguageManager& manager = LanguageManager();
    for (int i = 0; i < manager.GetLanguageCount(); ++i)
        names.emplace_back(manager.GetLanguage(i).LangID, manager.GetLanguage(i).Name);
    return names;
}

std::string HeaderRowCaption(int row) {
    switch (row) {
    case hrClass: return LangConst("STR_UFD_CLASS", "Třída");
    case hrName: return LangConst("STR_TH_NAME", "Název");
    case hrCathegory: return LangConst("STR_TH_CATHEGORY", "Kategorie");
    case hrDescription: return LangConst("STR_TH_DESCR", "Popis");
    case hrLanguage: return LangConst("STR_TH_LANGID", "Jazyk");
    case hrVersion: return LangConst("STR_TH_VERSION", "Verze");
    case hrSpecial: return "Special";
    case hrLocation: return LangConst("STR_TH_LOCATION", "Umístění");
    default: return {};
    }
}

// The location row falls to None, which matches SetHeaderRowText refusing it: the row is for
// display only.
THeaderEditor HeaderRowEditor(int row) {
    switch (row) {
    case hrClass: return THeaderEditor::ClassButton;
    case hrLanguage: return THeaderEditor::LanguageList;
    case hrSpecial: return THeaderEditor::SpecialList;
    case hrName: case hrCathegory: case hrDescription: case hrVersion: return THeaderEditor::Text;
    default: return THeaderEditor::None;
    }
}

bool HeaderRowIsEmphasised(int row) { return row == hrClass || row == hrName; }

std::vector<std::string> HeaderRowChoices(int row, const TLanguageNames& languages) {
    if (row == hrSpecial) return {"OBJFORM", "OBJACT"};
    std::vector<std::string> names;
    // Only the names are offered; SetHeaderRowText finds the id again from the chosen name.
    if (row == hrLanguage)
        for (const auto& [id, name] : languages) names.push_back(name);
    return names;
}

std::string HeaderRowValue(TBuffer& buffer, int row, const TLanguageNames& languages) {
    const TTemplateHeader& header = buffer.Header().Record();
    switch (row) {
    case hrClass: return buffer.GetSpecialTitle();
    case hrName: return header.Name;
    case hrCathegory: return header.Cathegory;
    case hrDescription: return header.Description;
    case hrLanguage:
        // An id that is not in the list reads as an empty text, not as the bare id.
        for (const auto& [id, name] : languages)
            if (id == header.LangID) return name;
        return {};
    case hrVersion: return header.Version;
    case hrSpecial: return buffer.Header().GetSpecialKind();
    case hrLocation: return buffer.Storage().GetLocation() + ".ifm";
    default: return {};
    }
}

bool SetHeaderRowText(TBuffer& buffer, int row, const std::string& text, const TLanguageNames& languages) {
    THeader& header = buffer.Header();
    switch (row) {
    case hrClass:
        // Text can only clear the class, and that drops the key and the title together so neither
        // outlives the other. A new class comes through the row's button instead.
        if (!text.empty()) return false;
        buffer.SetClassKey({});
        buffer.SetSpecialTitle({});
        return true;
    case hrName: header.SetName(text); return true;
    case hrCathegory: header.SetCathegory(text); return true;
    case hrDescription: header.SetDescription(text); return true;
    case hrLanguage: {
        // The manager's own language id is the starting value, so a name that matches no pair
        // stores that id. If two languages share a name, the later one is stored.
        std::string langId = LanguageManager().GetLangID();
        for (const auto& [id, name] : languages)
            if (name == text) langId = id;
        header.SetLangID(langId);
        return true;
    }
    case hrVersion: header.SetVersion(text); return true;
    case hrSpecial: header.SetSpecialKind(text); return true;
    default: return false;
    }
}

}  // namespace kx
