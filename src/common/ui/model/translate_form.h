#pragma once
// Window translation: applies the current language's component texts
// ("form.component.property" entries of the language files) to a window
// after it is created and again after a language switch.
//
// Component entries name an object of the window ("self" is the window,
// any other name a descendant with that object name, ignoring case) or a
// path from it: "grid/Columns[3]" walks object properties with "/" and takes
// the collection item whose ID (not position) is 3. Property entries are set
// from their texts by SetPropertyFromText (common/ui/component_model.h).
//
// A bad entry never stops a window from opening: every problem, a value the
// property cannot take included, becomes a line in the problem list and the
// entry is skipped.
#include <QObject>

#include <string>
#include <string_view>
#include <vector>

namespace kx {

class TLanguageManager;

// Applies the current language to form, or only to component of form when
// one is given. formName replaces the form's class name as the first part of
// the keys. Problem lines go to problems, else to the manager's Messages.
// Manager defaults to the program's one. Uses the language's form tree when
// it has one (compiled files), else TranslateComponentFlat.
void TranslateForm(QObject* form, QObject* component = nullptr, std::string_view formName = {},
                   std::vector<std::string>* problems = nullptr, TLanguageManager* manager = nullptr);
// The same from the flat property table of a language loaded from sources.
// Missing components and properties are skipped silently; values that do not
// convert are reported as problem lines.
void TranslateComponentFlat(QObject* form, QObject* component = nullptr, std::string_view formName = {},
                            std::vector<std::string>* problems = nullptr, TLanguageManager* manager = nullptr);

}  // namespace kx
