#pragma once
// TFileDialog: a common open or save dialog kept between uses, as the shared
// dialogs of the data module and the connections window are: callers set
// its title, filter, file name and folder before a use; without a folder a
// use starts where the last choice was made.
#include <QStringList>

#include <string>
#include <vector>

class QWidget;

namespace kx {

class TFileDialog {
public:
    enum TKind { fdOpen, fdSave };
    explicit TFileDialog(TKind kind, std::string defaultExt = {}, bool overwritePrompt = false);

    std::string Title;
    // "description|patterns|description|patterns…", patterns joined by ";".
    std::string Filter;
    int FilterIndex = 1;  // of the chosen pair, from 1
    // Added to a typed name without an extension (no dot).
    std::string DefaultExt;
    // Proposed before a use (a bare name or a path), the choice after it.
    std::string FileName;
    std::string InitialDir;
    bool OverwritePrompt = false;
    bool MultiSelect = false;  // open dialogs: several files
    // Every file chosen by the last use.
    std::vector<std::string> Files;

    // Shows the dialog modally; true when the user chose a file.
    bool Execute(QWidget* parent = nullptr);
    // Where the last choice was made.
    const std::string& LastFolder() const { return lastFolder_; }

private:
    std::string StartFolder() const;
    TKind kind_;
    std::string lastFolder_;
};

// The dialog's name filters of a "description|patterns|…" filter text.
QStringList DialogNameFilters(const std::string& filter);

}  // namespace kx
