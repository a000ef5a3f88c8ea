// The template tree's exchange with the server: headers, one template,
// delete, duplicate and the uploads of streams and files.
#include <QMessageBox>
#include <QScopedValueRollback>

#include "client/core/net/prc_response.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/main/main_form.h"
#include "client/ui/templates/template_tree_frame.h"
#include "common/files/file_utils.h"
#include "common/language/language_manager.h"
#include "common/templates/template_parser.h"
#include "common/text/quoted_pair.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"
#include "client/core/options/kartex_conf.h"

namespace kx {

namespace {

// Without a space find returns npos, and substr then gives the whole text.
std::string TemplAnswerName(const std::string& text) { return text.substr(0, text.find(' ')); }

// The storage as stored: the location without folder and extension, the
// solution of the frame.
void StoredStorage(TTemplateStorage& storage, int solutionId) {
    storage.Location = ExtractFileNameNoExt(storage.Location);
    storage.Key.DbID = solutionId;
}

const char* const kTemplateDefinitionError = "Error in template definition.";

// The header of a template document; whatever cannot be read as one is not
// a template.
TTemplateHeader TemplateDefinitionHeader(TTemplateParser& parser) {
    TTemplateHeader header;
    // A parse error and a header without a kind end in the same exception, so callers have one
    // failure to handle. Exceptions of other types pass through unchanged.
    try {
        header = parser.GetHeader();
    } catch (const ETemplateError&) {
        header.Kind = tkNone;
    }
    if (header.Kind == tkNone) throw ETemplateError(kTemplateDefinitionError);
    return header;
}

// Without a handler of its own a failure goes to the errors list.
void ReportTemplateFailure(TfrmTemplTree& frame, const std::string& text) {
    if (frame.OnUploadFailure) return frame.OnUploadFailure(text);
    TfrmMain* main = frmMain();
    // Without a main form there is no list to write to, and the failure is dropped.
    if (!main) return;
    if (frame.Connection)
        main->ServerMessage(*frame.Connection, text, 2, "templateUploadFail", "uploadTemplate");
    else
        main->AddServerError(text);
}

}  // namespace

// The request is put together anew on each call, so a changed setting, language or solution takes
// effect with the next refresh.
std::string TfrmTemplTree::HeadersParams() const {
    TTemplateHeadersRequest request;
    request.Kinds = Settings.Kinds;
    request.Special = Settings.Special;
    request.AnySpecial = Settings.AnySpecial;
    request.AnySecurity = Settings.AnySecurity;
    request.ExtraParams = Settings.ExtraParams;
    request.LangId = LanguageManager().GetLangID();
    request.Project = AsciiUpperCase(LanguageManager().ProjectName());
    request.SolutionId = SolId;
    return TemplateHeadersParams(request);
}

// Only sends the request. The tree stays empty until the answer comes in through ProcessStream,
// where LoadHeaders fills it and looks for RememberedStorage to restore the focus.
void TfrmTemplTree::RefreshTemplates() {
    if (!Connection) {
        Nodes.Clear();
        UpdateActions();
        return;
    }
    SetStatusText(LangConst("PG_LOADINGTEMPLATES", "Načítám seznam šablon ..."));
    const TTemplateItem* focused = GetFocusedItem();
    // The storage is copied before Nodes.Clear because focused points into the entries that Clear
    // destroys. With no template focused an empty storage is remembered, and LoadHeaders then
    // skips its search.
    RememberedStorage = focused ? focused->Storage : TTemplateStorage{};
    Nodes.Clear();
    // The node it pointed to went with the cleared tree.
    LastFocusedNode = nullptr;
    UpdateActions();
    SendCommand("getTemplateHeaders", HeadersParams());
}

void TfrmTemplTree::DownloadTemplate() {
    const TTemplateItem* item = GetFocusedItem();
    if (!item || !Connection) return;
    SetStatusText(LangConst("PG_DOWNLOADINGTEMPLATE", "Načítám šablonu ..."));
    // The answer arrives later as a stream and ends in TemplateReceived, which asks for the
    // focused item again at that time.
    SendCommand("getTemplate", BuildTemplateParams(item->Storage, item->Header.Kind, SolId));
}

void TfrmTemplTree::DeleteFocused() {
    if (Busy()) return;
    PVirtualNode node = FocusedTemplateNode();
    const TTemplateItem* item = Nodes.TemplateOf(node);
    if (!item || IsReadOnlyTemplate(item->Storage)) return;
    // The option decides whether to ask at all; the ConfirmDelete handler, where set, answers in
    // place of the message box.
    if (KartexConf().ConfirmDelete) {
        const bool yes = ConfirmDelete ? ConfirmDelete()
                                       : MsgBox(LangConst("MT_DELETETEMPLATES", "Smazat vybrané šablony?"),
                                                LangConst("MT_QUESTION", "Dotaz"), MB_YESNO | MB_ICONQUESTION) == IDYES;
        if (!yes) return;
    }
    std::string params = BuildTemplateParams(item->Storage, item->Header.Kind, -1);
    params += "," + QuotedPair("SOL_ID=" + std::to_string(SolId));
    // The node is removed right after sending, without waiting for the answer; templateDeleted
    // later only calls the handler.
    SendCommand("deleteTemplate", params);
    // Cleared before the removal so that it does not keep pointing to a deleted node.
    if (LastFocusedNode == node) LastFocusedNode = nullptr;
    Nodes.RemoveNode(node);
    UpdateActions();
}

void TfrmTemplTree::DuplicateFocused() {
    const TTemplateItem* item = GetFocusedItem();
    if (!item || !Connection) return;
    SetStatusText(LangConst("PG_DOWNLOADINGTEMPLATE", "Načítám šablonu ..."));
    RememberedStorage = item->Storage;
    std::string params = BuildTemplateParams(item->Storage, item->Header.Kind, -1);
    // SOL_ID names the solution the template comes from, and NSOL_ID is added only when the frame
    // has another one. An item of solution 5 in a frame of solution 7 sends SOL_ID=5 and
    // NSOL_ID=7; in a frame of solution 5 it sends SOL_ID=5 alone.
    params += "," + QuotedPair("SOL_ID=" + std::to_string(item->Storage.Key.DbID));
    if (item->Storage.Key.DbID != SolId) params += "," + QuotedPair("NSOL_ID=" + std::to_string(SolId));
    if (Settings.AnySpecial) params += ",special=any";
    if (Settings.AnySecurity) params += ",anysecurity=1";
    SendCommand("duplicateTemplate", params);
}

// Visits the nodes in tree order and returns the first match; folders drop out because TemplateOf
// gives nullptr for them. Callers may pass a null result straight on to Nodes.TemplateOf, which
// accepts it.
PVirtualNode TfrmTemplTree::StorageNode(const TTemplateStorage& storage) const {
    for (PVirtualNode node = vstTemplates->GetFirst(); node; node = vstTemplates->GetNext(node)) {
        const TTemplateItem* item = Nodes.TemplateOf(node);
        if (item && SameTemplateStorage(item->Storage, storage)) return node;
    }
    return nullptr;
}

// The node of a template stored again is replaced; the focus that passes
// to a neighbour meanwhile is not the user's and shows no other template.
void TfrmTemplTree::AddTemplateNode(const TTemplateHeader& header, const TTemplateStorage& storage) {
    // The flag gets its earlier value back on every way out, including an exception.
    const QScopedValueRollback<bool> quiet(refusingFocus_, true);
    if (PVirtualNode old = StorageNode(storage)) {
        // Must be cleared while the old node still exists, since RemoveNode deletes it and perhaps
        // its emptied folders.
        if (LastFocusedNode == old) LastFocusedNode = nullptr;
        Nodes.RemoveNode(old);
    }
    TTemplateItem item;
    item.Header = header;
    item.Storage = storage;
    PVirtualNode node = Nodes.AddTemplate(item);
    // AddTemplate puts the node into its folder without regard to order, so the tree is sorted
    // again before the node gets the focus.
    Nodes.Sort();
    LastFocusedNode = node;
    FocusNode(node);
}

// The other user's template of the same location is left alone: the upload
// stores this user's own template beside it.
bool TfrmTemplTree::UploadTemplate(
    TTemplateStorage storage, const std::string& stream,
    std::function<void(TfrmTemplTree&, const TTemplateStorage&, const std::string&, bool)> handler) {
    if (IsReadOnlyTemplate(storage)) {
        if (ShowWarning)
            ShowWarning(LangConst("MT_SYSTEMPLATE", "Systémovou šablonu nelze uložit."));
        else
            MsgBox(LangConst("MT_SYSTEMPLATE", "Systémovou šablonu nelze uložit."), LangConst("MT_WARNING", "Upozornění"),
                   MB_OK | MB_ICONWARNING);
        return false;
    }
    try {
        // Thrown rather than returned, so that a missing connection runs through the same clean-up
        // as other failures below.
        if (!Connection) throw ETemplateError("No connection.");
        SetStatusText(LangConst("PG_UPLOADINGTEMPLATES", "Ukládám šablony ..."));
        TTemplateParser parser = TTemplateParser::ForStream(stream);
        // Checked before the tree is touched or anything is sent, so a stream that is no template
        // never reaches the server.
        const TTemplateHeader header = TemplateDefinitionHeader(parser);
        // A kind that this tree does not show is still uploaded, only without a node.
        if (Settings.Kinds & TemplateKindBit(header.Kind)) AddTemplateNode(header, storage);
        // Comes after AddTemplateNode: the node keeps the location as it was passed in, while the
        // parameters carry the shortened one. storage is a by-value parameter, so the caller's
        // copy does not change.
        StoredStorage(storage, SolId);
        // Set before sending so that Uploaded or UploadFailed finds it when the answer comes. It
        // replaces the handler of an earlier upload.
        OnTemplateUploaded = std::move(handler);
        SendStream(stream, "uploadTemplate", StorageToParams(storage, true));
        UpdateActions();
        return true;
    } catch (const std::exception&) {
        // Ends any running count of files. The refresh loads the list again, which also drops a
        // node added before the failure; the caller learns of it from the return value.
        UploadsExpected = 0;
        SetStatusText({});
        RefreshTemplates();
        return false;
    }
}

void TfrmTemplTree::UploadFiles(const QStringList& files) {
    // An empty list is handed to LoadFromFiles before any upload state is touched.
    if (files.isEmpty()) return LoadFromFiles();
    SetStatusText(LangConst("PG_UPLOADINGTEMPLATES", "Ukládám šablony ..."));
    // The queue and the count start equal and go down together, by one for each answer and for
    // each file skipped before sending.
    PendingFiles = files;
    UploadsExpected = int(files.size());
    UploadNextFile();
}

void TfrmTemplTree::UploadNextFile() {
    // Sends one file and returns; it stays first in the queue until its answer brings
    // NextFileOrFinish. With files A, B and C where B cannot be read, A is sent, its answer
    // removes it, then B is reported and removed here and C is sent in the same call.
    while (!PendingFiles.isEmpty()) {
        try {
            UploadFile(PendingFiles.first().toStdString());
            return;
        } catch (const std::exception& e) {
            // This file is skipped; the others still go.
            ReportTemplateFailure(*this, std::string(e.what()) + " " + PendingFiles.first().toStdString());
            --UploadsExpected;
            PendingFiles.removeFirst();
        }
    }
    // Reached only when the files still queued all failed before sending. No answer is left to
    // wait for, so the run ends here.
    SetStatusText({});
    RefreshTemplates();
}

void TfrmTemplTree::UploadFile(const std::string& fileName) {
    TTemplateParser parser = TTemplateParser::ForFile(fileName);
    // Called for its check alone: it throws when the file is not a template, and the header is not
    // needed.
    TemplateDefinitionHeader(parser);
    TTemplateStorage storage = parser.GetStorage();
    std::string bytes;
    // The bytes are sent as read from the file, not as the parser sees them. An exception from
    // here makes UploadNextFile skip this file and go on.
    if (!LoadFileToString(bytes, fileName)) throw ETemplateError("Cannot read " + fileName);
    StoredStorage(storage, SolId);
    SendStream(bytes, "uploadTemplate", StorageToParams(storage, true));
}

// Runs after a failed answer as well as a good one, so one refused file does not stop the rest.
void TfrmTemplTree::NextFileOrFinish() {
    --UploadsExpected;
    // The first file in the queue is the one just answered; it has to go before UploadNextFile,
    // which would send it again.
    if (!PendingFiles.isEmpty()) PendingFiles.removeFirst();
    if (!PendingFiles.isEmpty()) return UploadNextFile();
    SetStatusText({});
    if (RefreshAfterUpload) RefreshTemplates();
}

void TfrmTemplTree::Uploaded(const std::string& params) {
    TTemplateStorage storage;
    ParamsToStorage(params, storage);
    if (OnTemplateUploaded) OnTemplateUploaded(*this, storage, {}, true);
    // A stored template is no longer new. Nothing happens when the tree has no node for it.
    if (TTemplateItem* item = Nodes.TemplateOf(StorageNode(storage))) item->Storage.AsNew = false;
    // Below one no queue of files is running, so this answer ends a single upload and
    // OnUploadFinished is called.
    if (UploadsExpected < 1) {
        SetStatusText({});
        if (OnUploadFinished) OnUploadFinished(*this);
        return;
    }
    NextFileOrFinish();
}

void TfrmTemplTree::UploadFailed(const std::string& params) {
    TTemplateStorage storage;
    ParamsToStorage(params, storage);
    if (OnTemplateUploaded) {
        // Set before the handler runs, so the handler can still turn the refresh back on; the flag
        // is read again further down.
        RefreshAfterUpload = false;
        OnTemplateUploaded(*this, storage, params, false);
    } else {
        ReportTemplateFailure(*this, params);
    }
    // Here the mark follows the answer, while Uploaded always clears it.
    if (TTemplateItem* item = Nodes.TemplateOf(StorageNode(storage))) item->Storage.AsNew = storage.AsNew;
    if (UploadsExpected > 0) {
        NextFileOrFinish();
        return;
    }
    if (RefreshAfterUpload) RefreshTemplates();
}

void TfrmTemplTree::LoadHeaders(const std::string& xml) {
    Nodes.LoadHeaders(xml, Settings.Kinds);
    // The node it pointed to was deleted when the tree was filled again.
    LastFocusedNode = nullptr;
    PVirtualNode focus = nullptr;
    // An empty remembered location ends the loop before its first step, and the first node gets
    // the focus.
    for (PVirtualNode node = vstTemplates->GetFirst(); node && !RememberedStorage.Location.empty(); node = vstTemplates->GetNext(node)) {
        const TTemplateItem* item = Nodes.TemplateOf(node);
        if (!item) continue;
        // A remembered new template matches the first new one in the tree, whatever its location.
        // Otherwise new ones are passed over and the location alone decides; the user is not
        // compared.
        const bool match = RememberedStorage.AsNew ? item->Storage.AsNew
                                                   : !item->Storage.AsNew && item->Storage.Location == RememberedStorage.Location;
        if (match) {
            focus = node;
            break;
        }
    }
    // The first node may be a folder, and in an empty tree it is null.
    if (!focus) focus = vstTemplates->GetFirst();
    FocusNode(focus);
    // The focus, the flag and the actions are all set before OnHeadersLoaded, so the handler finds
    // the frame in its final state.
    HeadersLoaded = true;
    SetStatusText({});
    UpdateActions();
    if (OnHeadersLoaded) OnHeadersLoaded(*this);
}

void TfrmTemplTree::TemplateReceived(const std::string& stream) {
    if (SaveToFilePending) {
        // Cleared before writing, so the flag covers this one stream and the next goes to the
        // handler again. A stream saved to a file is not passed to OnTemplateDownloaded.
        SaveToFilePending = false;
        SaveStringToFile(stream, SaveFileName);
        SetStatusText({});
        return;
    }
    SetStatusText({});
    // This is the focus at the time of the answer, not of the request. Without a focused template
    // the handler gets an empty storage.
    const TTemplateItem* item = GetFocusedItem();
    if (OnTemplateDownloaded) OnTemplateDownloaded(*this, item ? item->Storage : TTemplateStorage{}, stream);
}

void TfrmTemplTree::ProcessStream(TPrcResponse& r) {
    const std::string name = TemplAnswerName(r.StreamName);
    if (SameTextAscii(name, "templateHeaders"))
        LoadHeaders(r.Stream);
    else if (SameTextAscii(name, "template"))
        TemplateReceived(r.Stream);
}

void TfrmTemplTree::ProcessCommand(TPrcResponse& r) {
    const std::string name = TemplAnswerName(r.Event);
    if (SameTextAscii(name, "templateUploaded")) {
        Uploaded(r.Params);
    } else if (SameTextAscii(name, "templateUploadFail")) {
        UploadFailed(r.Params);
    } else if (SameTextAscii(name, "templateDeleted")) {
        if (OnTemplateDeleted) OnTemplateDeleted(*this);
    } else if (SameTextAscii(name, "commandFail") || SameTextAscii(name, "commandWarning") ||
               SameTextAscii(name, "Error")) {
        // After a failed command the awaited stream may not come. If the flag stayed set, the next
        // template downloaded for another purpose would be written to the file.
        SaveToFilePending = false;
        SetStatusText({});
    }
    UpdateActions();
}

}  // namespace kx
