// The classes manager's changes of the shown class: valid children,
// juncture and default parent through SQL of the window (only numbers of
// its own state go into it), and the class's templates.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QTabWidget>

#include <filesystem>
#include <fstream>

#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_keys.h"
#include "client/core/schema/class_manager_sql.h"
#include "client/core/session/class_detail_cmm.h"
#include "client/ui/admin/classes/classes_manager.h"
#include "client/ui/pickers/class_popup4.h"
#include "client/ui/pickers/object_popup.h"
#include "common/files/file_utils.h"
#include "common/language/language_manager.h"
#include "common/templates/template_parser.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace classes_manager_detail {

// A name=value pair written whole in double quotes, inner quotes doubled.
std::string QuotedPair(const std::string& name, const std::string& value) {
    // With the name location and the value a"b the result is "location=a""b". The quotes enclose
    // the whole pair, so a comma in the value does not end the parameter.
    std::string out = "\"";
    for (char c : name + "=" + value) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The location without its extension (a dot after the last folder separator).
std::string WithoutExtension(const std::string& location) {
    const size_t dot = location.rfind('.');
    const size_t sep = location.find_last_of("\\/");
    // Thus forms\list.rpt becomes forms\list, while forms\v1.2\list stays whole because its last
    // dot belongs to a folder.
    return dot == std::string::npos || (sep != std::string::npos && dot < sep) ? location : location.substr(0, dot);
}

}  // namespace classes_manager_detail

// Sends one statement about the shown class and counts it as outstanding. Returns false, with the
// count unchanged, if there is no connection, no class is shown or the send is refused. Only
// accepted statements may be counted, since StatementAnswered takes one off for each answer.
bool TfrmKxcClasses::SendSql(const std::string& command, const std::string& sql) {
    if (!Connection || !detailShown_ || IsEmptyKey(shownKey_)) return false;
    if (SendCommand(command, sql) == srRefused) return false;
    ++sqlPending_;
    return true;
}

void TfrmKxcClasses::StatementAnswered() {
    if (sqlPending_ == 0) return;
    // The reload waits for the last answer, so that it reads what the statements wrote.
    if (--sqlPending_ == 0) ReloadDetail();
}

// --- Valid children ---

void TfrmKxcClasses::AnyValidChildrenClicked() {
    const TClassDetailCMM& d = *detail_;
    const bool any = cbAnyValidChildren->isChecked();
    for (PVirtualNode n = vstValidChildren->GetFirst(); n; n = vstValidChildren->GetNextSibling(n)) {
        // A node's Data is an index into detail_->ValidChildren, so the tree and the vector must
        // come from the same load; at() throws if the index is out of range.
        const int64_t child = d.ValidChildren.at(static_cast<size_t>(n->Data)).Key.ID;
        SendSql("sqlExec", any ? DeleteValidChildSql(shownKey_, child) : InsertValidChildSql(shownKey_, child));
    }
    vstValidChildren->setEnabled(!any || vstValidChildren->GetFirst() == nullptr);
}

void TfrmKxcClasses::AddValidChild() {
    if (!Connection) return;
    TfrmClassPopup4 picker;
    picker.SetConnection(Connection);
    TClassData chosen;
    // The picker opens on the solution chosen in the combo box, or on GetSolId() when nothing is
    // chosen there.
    const int solId = cmbSol->currentIndex() >= 0 ? static_cast<int>(cmbSol->currentData().toLongLong()) : GetSolId();
    if (picker.ExecuteForClass(solId, LangConst("STR_SELECT_VALID_CHILD", "Vyberte povolenou podřízenou třídu"),
                               QPoint(0, 0), chosen) &&
        !IsEmptyKey(chosen.Key))
        AddValidChild(chosen);
}

// The part without a dialog. The list is not touched here; the new child appears when the reload
// follows the answer.
void TfrmKxcClasses::AddValidChild(const TClassData& chosen) {
    SendSql("sqlExec", InsertValidChildSql(shownKey_, chosen.Key.ID));
}

// Sends one statement per selected row. The rows stay in the list until all answers are in, so the
// indexes in the nodes remain valid throughout the loop.
void TfrmKxcClasses::RemoveValidChildren() {
    for (PVirtualNode n : vstValidChildren->SelectedNodes())
        SendSql("sqlExec", DeleteValidChildSql(shownKey_, detail_->ValidChildren.at(static_cast<size_t>(n->Data)).Key.ID));
}

// --- Juncture and default parent ---

void TfrmKxcClasses::NewJuncture() {
    if (!Connection) return;
    TClassData chosen;
    if (SelectClassEx(Connection, 1, QPoint(0, 0), nullptr, chosen, {}) && !IsEmptyKey(chosen.Key)) NewJuncture(chosen);
}

void TfrmKxcClasses::NewJuncture(const TClassData& chosen) {
    const TClassData& juncture = *detail_->DefaultParent.JunctureClass;
    // An existing juncture class is passed on to the statement; an empty key becomes nullopt,
    // meaning there is none yet.
    const std::optional<TRPL_KEY> through =
        IsEmptyKey(juncture.Key) ? std::nullopt : std::optional<TRPL_KEY>(juncture.Key);
    // The pages are hidden only once the statement has been accepted, so a refused send leaves
    // them on screen.
    if (SendSql("sqlSelect", MakeJunctureSql(shownKey_, chosen.Key, through))) pgDetail->setVisible(false);
}

void TfrmKxcClasses::DisconnectJuncture() {
    if (!detailShown_ || IsEmptyKey(shownKey_)) return;
    TRPL_KEY which = shownKey_;
    // For a shown class with a DbID of 1 or more its own key is used. Below 1 the class can have
    // several juncture classes, so the user must focus one in the list; without a focused row a
    // message is shown and nothing is sent.
    if (shownKey_.DbID < 1) {
        PVirtualNode row = vstJuncture->FocusedNode();
        if (!row) {
            Tell(mtInformation,
                   LangConst("CLASSES_SELECTDISCONNECT", "Vyberte odpojovaný typ klepnutím do seznamu."));
            return;
        }
        which = detail_->JunctureClasses.at(static_cast<size_t>(row->Data)).Key;
    }
    if (SendSql("sqlSelect", DeleteJunctureSql(which))) pgDetail->setVisible(false);
}

void TfrmKxcClasses::PickDefaultParent() {
    if (!Connection) return;
    TfrmObjectPopup2 picker;
    picker.SetConnection(Connection);
    // The picker works on a copy that starts with the present parent, so cancelling leaves the
    // shown detail as it was.
    TObjectData chosen = *detail_->DefaultParent.ParentObject;
    if (picker.ExecuteKey(static_cast<int>(shownKey_.DbID), LangConst("CLASSES_PICKDEFPARENT", "Vyberte výchozího rodiče"),
                          "#data", "#data", QPoint(0, 0), chosen))
        SetDefaultParent(chosen);
}

void TfrmKxcClasses::SetDefaultParent(const TObjectData& chosen) {
    *detail_->DefaultParent.ParentObject = chosen;
    if (SendSql("sqlExec", SetDefaultParentSql(shownKey_, chosen.Key.ID))) pgDetail->setVisible(false);
}

void TfrmKxcClasses::UseJuncturedParentClicked() {
    // The box has already changed when this runs, so isChecked() gives the new value to be stored.
    SendSql("sqlExec", SetUseJuncturedParentSql(shownKey_, cbUseJuncturedParent->isChecked()));
}

void TfrmKxcClasses::SelectObjects() {
    if (!Connection || !detailShown_ || IsEmptyKey(shownKey_)) return;
    const std::string s = std::to_string(shownKey_.DbID), c = std::to_string(shownKey_.ID);
    // The column names depend on the server generation. For the key 2, 15 version 4 gets
    // oc.SOL_ID=2 and oc.CLASS_ID=15, older ones classes_db=2 and classes_id=15. Only numbers are
    // joined into the text.
    const std::string condition = GetDbVersion() >= 4 ? "oc.SOL_ID=" + s + " and oc.CLASS_ID=" + c
                                                      : "classes_db=" + s + " and classes_id=" + c;
    TObjectData data;
    // The call serves as an overview of the objects; whatever is picked into data is not used
    // afterwards.
    SelectObjectData(Connection, QPoint(0, 0), data, condition,
                     LangConst("CLASSES_OBJECTSOF", "Přehled objektů typu ") + detail_->ClassData.Name, "#data", "#data");
}

// --- Templates ---

void TfrmKxcClasses::UploadTemplateFile(const std::string& fileName, bool replace) {
    const TTemplateInfo* row = replace ? TemplateOf(vstTemplates->SelectedNodes().empty() ? nullptr
                                                                                           : vstTemplates->SelectedNodes().front())
                                       : nullptr;
    if (replace && !row) return;
    try {
        TTemplateParser parser = TTemplateParser::ForFile(fileName);
        TTemplateHeader header;
        try {
            header = parser.GetHeader();
        } catch (const ETemplateError&) {
            // A header that cannot be read is treated like a file of no known kind, so both end in
            // the same message instead of the error dialog.
            header.Kind = tkNone;
        }
        if (header.Kind == tkNone) {
            Tell(mtWarning, LangConst("CLASSES_NOTTEMPLATE", "Vybraný soubor není šablona."));
            return;
        }
        const TTemplateStorage storage = parser.GetStorage();
        const std::string location = classes_manager_detail::WithoutExtension(storage.Location);
        // The location stored in the file, not the file's name on disk, must equal the template's
        // name. A file holding forms\list.rpt can replace only forms\list.
        if (replace && location != row->Name) {
            Tell(mtWarning, LangConst("CLASSES_WRONGFILE", "Vybrali jste špatný soubor."));
            return;
        }
        std::string bytes;
        if (!LoadFileToString(bytes, fileName)) throw EKxError("Cannot read " + fileName + ".");
        // A replacement stays in the solution of the template it replaces; a new template goes to
        // the current one.
        const int64_t solId = replace ? row->Key.DbID : GetSolId();
        SendStream(bytes, "uploadTemplate",
                   classes_manager_detail::QuotedPair("location", location) + "," +
                       classes_manager_detail::QuotedPair("user", storage.User) + ",attr=" +
                       std::to_string(storage.Attr) + ",SOL_ID=" + std::to_string(solId));
    } catch (const std::exception& e) {
        ShowExceptionDlg(e, this, {});
    }
}

void TfrmKxcClasses::LoadTemplateFromFile() {
    const std::vector<PVirtualNode> selected = vstTemplates->SelectedNodes();
    const TTemplateInfo* row = selected.size() == 1 ? TemplateOf(selected.front()) : nullptr;
    if (!row) return;
    const QStringList files = QFileDialog::getOpenFileNames(this, {}, QString::fromStdString(row->Name + "." + row->Extension),
                                                            "*.rpt;;*.*");
    // Several files may be picked, but each is checked against the one selected template, and
    // those with another location are rejected with a message.
    for (const QString& f : files) UploadTemplateFile(f.toStdString(), true);
}

void TfrmKxcClasses::NewTemplateFromFile() {
    const QStringList files = QFileDialog::getOpenFileNames(this, {}, {}, "*.rpt;;*.*");
    for (const QString& f : files) UploadTemplateFile(f.toStdString(), false);
}

void TfrmKxcClasses::SaveTemplatesToFile() {
    // A new download cannot start while answers are awaited: they all use downloadFolder_, and
    // changing it would send the remaining files to the new folder.
    if (downloads_ > 0 || vstTemplates->SelectedNodes().empty()) return;
    const QString folder = QFileDialog::getExistingDirectory(this, QString::fromStdString(LangConst("CLASSES_TMPLFOLDER", "Složka šablon")),
                                                             QString::fromStdString(downloadFolder_));
    if (!folder.isEmpty()) SaveTemplatesToFolder(folder.toStdString());
}

void TfrmKxcClasses::SaveTemplatesToFolder(const std::string& folder) {
    // Set before the first request, because ReceiveTemplate reads the folder from here when an
    // answer comes.
    downloadFolder_ = folder;
    for (PVirtualNode n : vstTemplates->SelectedNodes()) {
        const TTemplateInfo* t = TemplateOf(n);
        if (!t) continue;
        const std::string params = classes_manager_detail::QuotedPair("location", t->Name) + ",extension=" + t->Extension +
                                   "," + classes_manager_detail::QuotedPair("user", t->UserName) + "," +
                                   classes_manager_detail::QuotedPair("SOL_ID", std::to_string(GetSolId()));
        // Only accepted requests are counted, as a refused one brings no answer to take it off
        // again.
        if (SendCommand("getTemplate", params) != srRefused) ++downloads_;
    }
}

void TfrmKxcClasses::ReceiveTemplate(const std::string& stream) {
    // Counted down before anything can fail, so that a write error does not block later downloads.
    --downloads_;
    const TTemplateHeader header = ReadTemplateHeader(std::string_view(stream));
    // The name comes from the server: the file stays inside the folder.
    std::string name = RemoveInvalidFileNameChars(header.Name);
    // Cleaning may leave nothing, or a name that stands for a folder, so a fixed name is used
    // instead.
    if (name.empty() || name == "." || name == "..") name = "template";
    const std::string extension(TemplateKindDescs(header.Kind).extension);
    std::filesystem::path path = std::filesystem::path(downloadFolder_) / (extension.empty() ? name : name + "." + extension);
    try {
        std::filesystem::create_directories(downloadFolder_);
        // Binary mode keeps the bytes as received; text mode would change line ends on Windows. An
        // existing file of that name is overwritten.
        std::ofstream out(path, std::ios::binary);
        out.write(stream.data(), static_cast<std::streamsize>(stream.size()));
        // One test covers both opening and writing, because a stream that failed to open also
        // stays in the failed state.
        if (!out) throw EKxError("Cannot write " + path.string() + ".");
    } catch (const std::exception& e) {
        ShowExceptionDlg(e, this, {});
        return;
    }
    Tell(mtInformation, LangConst("CLASSES_TMPLSAVED", "Šablona '") + header.Name +
                              LangConst("CLASSES_TMPLSAVED2", "' byla uložena"),
           path.string());
}

void TfrmKxcClasses::DeleteTemplate() {
    const std::vector<PVirtualNode> selected = vstTemplates->SelectedNodes();
    const TTemplateInfo* t = selected.empty() ? nullptr : TemplateOf(selected.front());
    if (!t) return;
    // This question is asked regardless of the ConfirmDelete option, and anything but IDYES
    // cancels. The list changes only when the templateDeleted answer reloads the detail.
    if (Tell(mtQuestion, LangConst("CLASSES_SURE", "Jste si zcela jist ?")) != IDYES) return;
    SendCommand("deleteTemplate", classes_manager_detail::QuotedPair("location", t->Name) + ",extension=" + t->Extension +
                                      "," + classes_manager_detail::QuotedPair("SOL_ID", std::to_string(t->Key.DbID)));
}

}  // namespace kx
