// Storing the time sheet template the designers edit: its location, the
// document built from the editors, the upload and its answer, and
// discarding the changes.
#include "client/ui/lang_text.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/templates/template_tree_frame.h"
#include "client/ui/timesheet/editors/timesheet_editors.h"
#include "common/text/str_utils.h"
#include "common/text/time_utils.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

// Derives a location from the name without diacritics and numbers it from 2 while it is taken:
// "Týden" gives "Tyden", then "Tyden 2", then "Tyden 3". Without a taken function the first form
// is returned unchecked.
std::string TTimeSheetEditors::FreeLocation(const std::string& name,
                                            const std::function<bool(const std::string&)>& taken) {
    std::string base = name;
    RemoveDiacritics(base);
    std::string location = base;
    for (int n = 2; taken && taken(location); ++n) location = base + " " + std::to_string(n);
    return location;
}

// Writes the definitions directly under root. The selects (1 for groups, 7 for items) become
// elements with their child nodes as parts; the inserts (4 and 12) are single texts. Other kinds
// at this level are passed over, and a null root writes nothing.
void TTimeSheetEditors::BuildDefinitions(TTimeSheetTemplate& tmpl, PVirtualNode root) {
    if (!root) return;
    for (const auto& child : root->Children) {
        TTSDataItem* item = DataItemOf(child.get());
        switch (item->Kind) {
        case 1:
        case 7: {
            XmlNode element = item->Kind == 1 ? tmpl.AddGroupSelect(item->Text()) : tmpl.AddItemSelect(item->Text());
            for (const auto& part : child->Children) {
                TTSDataItem* partItem = DataItemOf(part.get());
                // Empty parts are left out of the document.
                if (!partItem->Text().empty()) tmpl.AddDefinitionPart(partItem->Kind, element, partItem->Text());
            }
            break;
        }
        case 4: tmpl.AddGroupInsert(item->Text()); break;
        case 12: tmpl.AddItemInsert(item->Text()); break;
        default: break;
        }
    }
}

void TTimeSheetEditors::BuildTemplate(TTimeSheetTemplate& tmpl) {
    tmpl.ForceRoot(tkTimeSheet);
    // The kind is set on a copy, so the edited header stays as it is.
    TTemplateHeader header = Header;
    header.Kind = tkTimeSheet;
    tmpl.SetHeader(header);
    for (const TQueryParam& param : Params) {
        TQueryParam stored = param;  // the writer escapes line breaks in what it is given
        tmpl.SetParameter(stored.Name, stored);
    }
    tmpl.SetView(ViewFromText(style_[tsspView]));
    tmpl.SetHint(style_[tsspHint]);
    tmpl.SetInitDate(style_[tsspInitDate]);
    // An empty or unreadable value counts as 0, so the range mode is then off.
    tmpl.SetRangeMode(StrToIntDefEx(style_[tsspRangeMode], 0) != 0);
    BuildDefinitions(tmpl, GroupsRoot);
    BuildDefinitions(tmpl, ItemsRoot);
}

void TTimeSheetEditors::SaveTemplate() {
    // Open editors are closed first, so that their texts are part of what is saved.
    EndEdits();
    try {
        // A location is chosen only for a template that has none. Later saves keep it, even when
        // the name has changed since.
        if (Storage.Location.empty())
            Storage.Location = FreeLocation(Header.Name, [this](const std::string& location) {
                return tree_ && tree_->FindTemplateNode(location, {}) != nullptr;
            });
        // Runs after the location is settled and before the document is built, so what it changes
        // in the editors' data is still saved.
        if (BeforeSave) BeforeSave();
        TTimeSheetTemplate tmpl;
        BuildTemplate(tmpl);
        const std::string stream = tmpl.SaveToStream();
        if (tree_)
            tree_->UploadTemplate(Storage, stream,
                                  [this](TfrmTemplTree&, const TTemplateStorage& storage, const std::string& error,
                                         bool success) { TemplateUploaded(storage, error, success); });
        // Cleared without waiting for the upload's answer; a refusal that arrives later for a new
        // template sets it again in TemplateUploaded. An exception above skips this line, so the
        // changes still count as unsaved.
        SetModified(false);
        emit DefinitionsChanged();
    } catch (const std::exception& e) {
        MsgBox(LangConst("MT_COMMONERROR", "Chyba"), LangConst("MT_ERROR", "Chyba"), MB_OK | MB_ICONERROR, e.what());
    }
}

void TTimeSheetEditors::TemplateUploaded(const TTemplateStorage& storage, const std::string& error, bool success) {
    // Only the first upload of the template now open matters here. An answer for another location,
    // such as one opened in the meantime, is ignored.
    if (storage.Location != Storage.Location || !Storage.AsNew) return;
    if (success) {
        Storage.AsNew = false;
        return;
    }
    SetModified(true);
    // The text holds a backslash and an n, not a line break. PostMessageText receives it in that
    // form, while the message box branch turns it into a real break.
    const std::string text = "Uložení rozvrhu pod názvem \"" + Storage.Location +
                             "\" se nezdařilo\\n je duplicitní jméno šablony, použijte jiné.";
    if (PostMessageText)
        PostMessageText(3, text, error);
    else
        MsgBox(ReplaceAll(text, "\\n", "\n"), LangConst("MT_ERROR", "Chyba"), MB_OK | MB_ICONERROR, error);
}

void TTimeSheetEditors::DiscardTemplate() {
    SetModified(false);
    if (!tree_) return;
    // An empty location means the template was never stored, so there is nothing to load again and
    // the tree's add action starts a new one.
    PVirtualNode node = Storage.Location.empty() ? nullptr : tree_->FindTemplateNode(Storage.Location, Storage.User);
    if (!node) {
        tree_->acAddTemplate->trigger();
        return;
    }
    // DownloadTemplate takes no argument, so the node has to be focused and selected in the tree
    // before the call. TemplateReloading goes out ahead of the download.
    tree_->vstTemplates->SetFocusedNode(node);
    tree_->vstTemplates->SetSelected(node, true);
    emit TemplateReloading();
    tree_->DownloadTemplate();
}

}  // namespace kx
