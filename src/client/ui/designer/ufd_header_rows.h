#pragma once
// The eight rows of the design buffer's template header grid: what each
// shows, how it is edited, and what a new text does to the buffer.
#include <string>
#include <utility>
#include <vector>

namespace kx {

class TBuffer;

enum THeaderRow { hrClass, hrName, hrCathegory, hrDescription, hrLanguage, hrVersion, hrSpecial, hrLocation };
constexpr int kHeaderRowCount = 8;

enum class THeaderEditor { ClassButton, Text, LanguageList, SpecialList, None };

// Language id and name, as the language menu lists them.
using TLanguageNames = std::vector<std::pair<std::string, std::string>>;
TLanguageNames InstalledLanguageNames();

std::string HeaderRowCaption(int row);
THeaderEditor HeaderRowEditor(int row);
// The rows painted bold with a navy value.
bool HeaderRowIsEmphasised(int row);
// The choices of a drop-down row; none for the others.
std::vector<std::string> HeaderRowChoices(int row, const TLanguageNames& languages);
std::string HeaderRowValue(TBuffer& buffer, int row, const TLanguageNames& languages);
// Applies an edited text; true when the buffer changed (the frame is then
// modified). The class row takes only an empty text (it clears the class);
// a class is chosen with its button. A language name that is not listed
// gives the current language.
bool SetHeaderRowText(TBuffer& buffer, int row, const std::string& text, const TLanguageNames& languages);

}  // namespace kx
