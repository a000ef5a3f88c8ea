#pragma once
// The link to the outside legal-information viewer: the add-in library
// lexorraAddIn.so, taken from the program folder only and only when the
// plug-ins' ownership rule allows it. Every RTF frame holds one reference;
// the library goes with the last one, so a later frame loads it again.
#include <string>

namespace kx {

// Loads or counts; false only when loading failed with an error (a missing
// library is no error).
bool LoadLexorraAddIn();
void ReleaseLexorraAddIn();
// Loaded, and its parseDelphi entry bound.
bool LexorraAddInAvailable();
// The viewer takes a link request now.
bool IsLexorraLinkRunning();
// Shows the regulation the text names; 0 without the add-in.
int ShowLexorraLink(const std::u16string& text);
// The number of references held (for tests).
int LexorraAddInReferences();
// The file name looked for in the program folder.
inline constexpr const char* kLexorraAddInName = "lexorraAddIn.so";

}  // namespace kx
