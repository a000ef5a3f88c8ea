#pragma once
// The open and save dialogs that the functions of every user form share,
// made ready for one use: the filter followed by "all files" (its first
// entry chosen), then where the dialog starts: at the given file, in its
// folder, or in the user's DefaultOpenDir.
#include <string>

namespace kx {

class TFileDialog;

TFileDialog& UfdOpenDialog();
TFileDialog& UfdSaveDialog();
// save: a name whose folder exists is proposed whole.
void ResetUfdFileDialog(TFileDialog& dialog, const std::string& filter, const std::string& fileName, bool save);

}  // namespace kx
