#pragma once
// Texts of language constants shown by a window's objects. An object keeps
// the constant's name and default beside the property that shows it, so that
// after a language switch RetranslateLangTexts puts the new language's text
// in its place, as the component texts of TranslateForm are put again.
//
// The property is any string property of the object ("text" of an action,
// label or button, "title" of a menu, "toolTip", "windowTitle"), or
// "tabText": the caption of the tab that shows the object, a page of a
// QTabWidget.
#include <QString>

#include <string_view>

class QObject;

namespace kx {

class TLanguageManager;

// A language constant: its name and the text shown without a translation.
struct TLangKey {
    std::string_view Name, Default;
};
constexpr TLangKey LangKey(std::string_view name, std::string_view def) { return {name, def}; }

// Shows the constant's text (the default when the language lacks it) in the
// object's property, remembers the constant for RetranslateLangTexts and
// returns the text. A key without a name binds nothing. Manager defaults to
// the program's one.
QString BindLangText(QObject* object, const TLangKey& key, const char* property = "text",
                     TLanguageManager* manager = nullptr);
// Sets every remembered text of root and its descendants again from the
// current language.
void RetranslateLangTexts(QObject* root, TLanguageManager* manager = nullptr);

}  // namespace kx
