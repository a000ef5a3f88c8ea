// The search window's saved state: its settings per database and solution
// in the desktop file, and its last result in the result file.
#include "client/ui/search/search_window.h"
#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/oms_request.h"
#include "client/core/options/ini_saver.h"
#include "client/core/records/record_readers.h"
#include "client/core/records/typed_values.h"
#include "client/core/session/open_databases.h"
#include "client/core/session/refresh_event.h"
#include "client/ui/pickers/class_popup.h"
#include "client/ui/pickers/picker_layout.h"
#include "client/ui/pickers/prop_popup.h"
#include "client/ui/pickers/rel_popup.h"
#include "client/ui/search/search_result_file.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/records/dataset_writer.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

// SaveSettings and RestoreSettings both build their path from this name, so the two must keep
// using the same folder and file.
const char* const kSearchSettingsFile = "_Last_.dsk";

}  // namespace

// --- saved state ---

std::string TfrmSearch4::SettingsSection() const {
    // Server, alias and solution together form the section name, so one file serves many
    // databases. Server "srv", alias "main" and solution 7 give "Special.LastSearch.srv_main_7";
    // without a connection the first two are empty.
    const std::string server = Connection ? Connection->Server.str() : std::string();
    const std::string alias = Connection ? Connection->Alias.str() : std::string();
    return "Special.LastSearch." + server + "_" + alias + "_" + std::to_string(GetSolId());
}

std::string TfrmSearch4::ResultFileName() const { return SearchResultFileName(Connection, GetSolId()); }

// Rewrites this database's section from the controls and, on request, the result file from the
// list. It does nothing before the window is loaded or without a connection, so half-built
// controls never overwrite a stored state.
void TfrmSearch4::SaveSettings(bool withResult) {
    if (!Loaded || !Connection) return;
    const std::string file = (std::filesystem::path(ClientFolders().DesktopsFolder) / kSearchSettingsFile).string();
    const std::string section = SettingsSection();
    try {
        TIniDocument ini = TIniDocument::Load(file);
        // The history has a varying number of text_N keys. Erasing the section first keeps old
        // entries from surviving behind a shorter history, while other sections of the file stay
        // as loaded.
        ini.EraseSection(section);
        // A GUID search leaves no text behind.
        ini.WriteString(section, "text", cbGUID->isChecked() ? std::string() : cbText->currentText().toStdString());
        std::vector<QString> history;
        // Item 0 is skipped, and repeated texts are stored once: items x, a, b, a become text_1=a
        // and text_2=b.
        for (int i = 1; i < cbText->count() && history.size() < 16; ++i)
            if (std::find(history.begin(), history.end(), cbText->itemText(i)) == history.end())
                history.push_back(cbText->itemText(i));
        for (size_t i = 0; i < history.size(); ++i)
            ini.WriteString(section, "text_" + std::to_string(i + 1), history[i].toStdString());
        ini.WriteInteger(section, "match", cbMatch->currentIndex());
        const std::pair<const char*, QCheckBox*> boxes[] = {
            {"name", cbName},         {"label", cbLabel},       {"note", cbNote},  {"properties", cbProperties},
            {"relations", cbRelations}, {"recycle_bin", cbRecycleBin}, {"detailed", cbDetailed},
            {"guid", cbGUID},         {"case", cbCaseSensitive}};
        for (const auto& [key, b] : boxes) ini.WriteBool(section, key, b->isChecked());
        ini.WriteBool(section, "advanced", AdvancedVisible());
        SaveIniInBackground(ini, file);
    } catch (const EKxError&) {
    }
    // Reached even when the settings could not be stored, because the handler above swallows the
    // error. The result file does not depend on them.
    if (!withResult) return;
    std::vector<const TObjectData*> rows;
    if (!cbGUID->isChecked())
        for (PVirtualNode n = vstList->GetFirst(); n && rows.size() < kMaxSavedSearchRows; n = vstList->GetNextSibling(n))
            rows.push_back(&RowData(n)->Data);
    // The pointers lead into the list's own rows, so the list must not change before this call.
    // After a GUID search the vector is empty, and the file is still written, replacing the
    // earlier result.
    SaveSearchResultFile(ResultFileName(), rows, GetDbVersion() != 3);
}

// Fills the controls from the stored section, then rebuilds the list from the result file. Each
// missing check box or match value falls back to what the control shows now, so a database without
// a section keeps the current choices.
void TfrmSearch4::RestoreSettings() {
    restoring_ = true;
    const TIniDocument ini =
        TIniDocument::Load((std::filesystem::path(ClientFolders().DesktopsFolder) / kSearchSettingsFile).string());
    const std::string section = SettingsSection();
    cbText->clear();
    const std::string text = ini.ReadString(section, "text", "");
    if (!text.empty()) cbText->addItem(QString::fromStdString(text));
    for (int i = 1; i < 16 && ini.ValueExists(section, "text_" + std::to_string(i)); ++i)
        cbText->addItem(QString::fromStdString(ini.ReadString(section, "text_" + std::to_string(i), "")));
    // Adding the first item to an empty combo box makes it current and puts it in the edit field.
    // Setting the text last shows the stored text, even an empty one, instead of a history entry.
    cbText->setEditText(QString::fromStdString(text));
    // The clamp keeps a damaged value within indexes 0 to 2; a stored 9 selects 2.
    cbMatch->setCurrentIndex(std::clamp(ini.ReadInteger(section, "match", cbMatch->currentIndex()), 0, 2));
    const std::pair<const char*, QCheckBox*> boxes[] = {
        {"name", cbName},           {"label", cbLabel},             {"note", cbNote},         {"properties", cbProperties},
        {"relations", cbRelations}, {"recycle_bin", cbRecycleBin}, {"detailed", cbDetailed}, {"guid", cbGUID},
        {"case", cbCaseSensitive}};
    for (const auto& [key, b] : boxes) b->setChecked(ini.ReadBool(section, key, b->isChecked()));
    // The last result, always in the simple look.
    vstList->Clear();
    // The list and rows_ are emptied together, here and in the error handler, so neither keeps
    // entries the other has lost.
    rows_.clear();
    try {
        const TIniDocument result = TIniDocument::Load(ResultFileName());
        // Sections are named 0, 1, 2 and so on, and reading stops at the first gap: with 0, 1 and
        // 3 present, two rows are loaded.
        for (int i = 0; result.SectionExists(std::to_string(i)); ++i) {
            const std::string s = std::to_string(i);
            TSearchRow row;
            row.Data.Key = TRPL_KEY{result.ReadInteger(s, "KeyDB", 0), result.ReadInteger(s, "KeyID", 0)};
            row.Data.Name = result.ReadString(s, "Name", "");
            row.Data.ClassKey = TRPL_KEY{result.ReadInteger(s, "cKeyDB", 0), result.ReadInteger(s, "cKeyID", 0)};
            row.Data.IconKey = TRPL_KEY{result.ReadInteger(s, "iKeyDB", 0), result.ReadInteger(s, "iKeyID", 0)};
            row.Data.StateFlag = static_cast<int16_t>(result.ReadInteger(s, "state", 0));
            // The image index is looked up again from the icon key, since it belongs to the open
            // session and is not read from the file.
            row.Data.ImageIndex = OpenDatabase ? OpenDatabase->IconImageIndex(row.Data.IconKey) : -1;
            row.DisplayName = row.Data.Name;
            AddRow(row);
        }
    } catch (const EKxError&) {
        // An error drops the rows already read too, so a partial result is not shown.
        vstList->Clear();
        rows_.clear();
    }
    restoring_ = false;
}

}  // namespace kx
