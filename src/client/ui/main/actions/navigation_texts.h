#pragma once
// The texts of the navigation panel's solutions button: its short caption
// of a database alias and what it shows for no session, a session with its
// active solution and a session without one, in full and compact mode.
#include <string>
#include <vector>

namespace kx {

// At most 7 characters: unchanged. Else the first character, then each
// character after a blank or underscore, then capitals A..Z while the result
// is shorter than 8 characters.
std::string ShortCaption(const std::string& text);

struct TSolutionsButtonState {
    bool HasSession = false, HasSolution = false;
    bool Compact = false;
    bool Active = true;  // the session is active
    int Generation = 0;  // 3, 4 or 0 unknown
    std::string Alias;
    std::string ShortName, Name, Note;  // of the active solution
    int SolutionImage = 0;
};

struct TSolutionsButtonTexts {
    std::string Caption, ToolCaption, HintTitle;
    std::vector<std::string> Notes;
    int Image = 0;
};

TSolutionsButtonTexts SolutionsButtonTexts(const TSolutionsButtonState& state);

}  // namespace kx
