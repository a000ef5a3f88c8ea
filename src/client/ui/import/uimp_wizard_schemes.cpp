// The scheme buttons of the wizard's first page: a scheme file deleted,
// brought in from elsewhere or copied out, by the user's choice.
#include <QListWidget>

#include <filesystem>

#include "client/core/options/kartex_conf.h"
#include "client/ui/connections/file_dialog.h"
#include "client/ui/import/uimp_wizard.h"
#include "common/files/file_utils.h"
#include "common/text/format_text.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace uimp_schemes {

namespace fs = std::filesystem;

// DefaultOpenDir when it is a folder, else empty.
std::string DefaultFolder() {
    std::error_code error;
    const std::string& folder = KartexConf().DefaultOpenDir;
    // The overload with an error code returns false for a path that cannot be examined, where the
    // other one would throw.
    return !folder.empty() && fs::is_directory(folder, error) ? folder : std::string();
}

int AskWithBox(const std::string& text, int flags) { return MsgBox(text, "", flags); }

// Returns false on cancel and then leaves chosen as it was.
bool ChooseWithDialog(QWidget* parent, bool save, const std::string& proposed, std::string& chosen) {
    TFileDialog dialog(save ? TFileDialog::fdSave : TFileDialog::fdOpen, "imp");
    dialog.Filter = "Import schema (*.imp)|*.imp";
    dialog.InitialDir = DefaultFolder();
    dialog.FileName = proposed;
    if (!dialog.Execute(parent)) return false;
    chosen = dialog.FileName;
    return true;
}

}  // namespace uimp_schemes


void TfrmUImpWiz::sbDeleteSchemeClick() {
    const int row = cbScheme->currentRow();
    // Row 0 is not a stored scheme, and -1 means that no row is current; neither can be deleted
    // or, below, exported.
    if (row <= 0) return;
    const std::string name = cbScheme->currentItem()->text().toStdString();
    // AskUser, when set, answers in place of the message box; ChooseSchemeFile does the same for
    // the file dialog.
    const auto ask = AskUser ? AskUser : uimp_schemes::AskWithBox;
    if (ask(FormatText("Opravdu smazat importní schéma %s?", {FormatArg(name)}), MB_YESNOCANCEL | MB_ICONQUESTION) !=
        IDYES)
        return;
    std::error_code error;
    // If nothing was removed, the entry stays in the list.
    if (!std::filesystem::remove(SchemeFilePath(name), error)) return;
    delete cbScheme->takeItem(row);
}

void TfrmUImpWiz::sbImportSchemeClick() {
    std::string chosen;
    const bool picked = ChooseSchemeFile ? ChooseSchemeFile(false, {}, chosen)
                                         : uimp_schemes::ChooseWithDialog(this, false, {}, chosen);
    if (!picked) return;
    std::string bytes;
    // The file is read before the overwrite question, so an unreadable one ends here with the
    // stored scheme untouched.
    if (!LoadStreamFromFile(bytes, chosen)) return;
    // The scheme takes the file's name without folder and last extension: data/orders.imp becomes
    // orders.
    const std::string name = std::filesystem::path(chosen).stem().string();
    const std::string target = SchemeFilePath(name);
    std::error_code error;
    const auto ask = AskUser ? AskUser : uimp_schemes::AskWithBox;
    if (std::filesystem::exists(target, error) &&
        ask(FormatText("Schéma '%s' již existuje, přepsat?", {FormatArg(name)}), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!SaveStreamToFile(bytes, target)) return;
    // The page is set up again so that the list takes in the new file.
    InitSourcePage();
}

void TfrmUImpWiz::sbExportSchemeClick() {
    if (cbScheme->currentRow() <= 0) return;
    const std::string name = cbScheme->currentItem()->text().toStdString();
    const std::string folder = uimp_schemes::DefaultFolder();
    // With a default folder the proposal is a full path, such as docs/orders.imp; without one it
    // is just orders.imp.
    const std::string proposed = folder.empty() ? name + ".imp" : (std::filesystem::path(folder) / (name + ".imp")).string();
    std::string chosen;
    const bool picked = ChooseSchemeFile ? ChooseSchemeFile(true, proposed, chosen)
                                         : uimp_schemes::ChooseWithDialog(this, true, proposed, chosen);
    if (!picked) return;
    std::string bytes;
    // The stored file is copied byte for byte, so changes made in the wizard but not saved are not
    // in the copy. A failed read or write skips the message below.
    if (!LoadStreamFromFile(bytes, SchemeFilePath(name)) || !SaveStreamToFile(bytes, chosen)) return;
    const auto ask = AskUser ? AskUser : uimp_schemes::AskWithBox;
    ask(FormatText("Schéma %s bylo uloženo jako %s.", {FormatArg(name), FormatArg(std::filesystem::absolute(chosen).string())}),
        MB_OK | MB_ICONINFORMATION);
}

}  // namespace kx
