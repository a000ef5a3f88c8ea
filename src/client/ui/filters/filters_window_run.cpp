// The filters window's templates and runs: choosing a template in the
// tree loads it into the designer, running sends it as getObjectsSheet,
// saving goes through the templates frame, and the condition page shows
// what the filter asks for.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "client/core/connections/connection_rec.h"
#include "client/core/records/client_records.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/filters/filter_designer.h"
#include "client/ui/filters/filter_sheet.h"
#include "client/ui/filters/filters_window.h"
#include "client/ui/templates/template_tree_frame.h"
#include "common/ui/model/component_model.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/code_pages.h"
#include "common/text/str_utils.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {



}  // namespace

// Connects the template tree and the filter designer to the window through callbacks and carries a
// filter from choice to request. Focusing a template starts TimerSelFilter, its tick downloads the
// template, TemplateLoaded puts it into Designer, and ExecuteFilterTemplate sends it. A run asked
// for before its template is loaded waits in ExecuteOnLoad. Designer->CurrentStorage is what runs
// and upload answers are compared with before they act, so a run never sends a filter other than
// the loaded one. After a send, SheetLoading stays set and the designer disabled until the answer
// is read.
void TfrmFilters4::BindTemplates() {
    TTemplTreeSettings settings;
    settings.Kinds = TemplateKindBit(tkFilter);
    Templates = new TfrmTemplTree(this, settings, pFltTemplates);
    Templates->vstTemplates->setProperty("Tag", 112);
    // The download is left to TimerSelFilterTick, which looks at PendingStorage before it takes
    // the focused template.
    Templates->OnFocusTemplate = [this](TfrmTemplTree&, const TTemplateStorage&) { TimerSelFilter.start(); };
    Templates->OnTemplateDownloaded = [this](TfrmTemplTree&, const TTemplateStorage& storage, const std::string& stream) {
        TemplateLoaded(storage, stream);
    };
    Templates->OnExecute = [this](TfrmTemplTree& frame, const TTemplateStorage& storage) {
        ExecuteFilterTemplate(&frame, storage);
    };
    Templates->OnAddTemplate = [this](TfrmTemplTree&, TTemplateStorage& storage, TTemplateHeader& header) {
        NewFilterTemplate(storage, header);
    };
    Templates->OnHeadersLoaded = [this](TfrmTemplTree&) { TemplatesLoaded(); };
    tlbFltList->addAction(Templates->acExecute);
    tlbFltList->addAction(Templates->acAddTemplate);
}

void TfrmFilters4::BindDesigner() {
    Designer = new TfrmFilterDesigner(pFltDef);
    Designer->OnPost = [this](TfrmFilterDesigner&, TTemplateStorage& storage, const std::string& stream) {
        return PostFilterTemplate(storage, stream);
    };
    // The designer hands over its own CurrentStorage, so the comparison in ExecuteFilterTemplate
    // sets a storage against itself and the run need not wait for a load. The sender tells a
    // normal run from a diagnostic one.
    Designer->OnExecute = [this](QAction* sender) { ExecuteFilterTemplate(sender, Designer->CurrentStorage); };
    Designer->OnExecuteUpd = [this](QAction*) { return ExecuteTemplateUpdate(); };
    Designer->OnChoose = [this](int condition, int field, TConditionItemField& f, QPoint at,
                                const TRecordsMimeData* dropped) {
        return ChooseConditionValue(condition, field, f, at, dropped);
    };
    // The width is left as the caller set it when no sheet is loaded or no caption matches. Id 0
    // stands for the first column; other ids are looked up by caption, and of equal captions the
    // last one counts. A plain list has no column definitions, so there just id 0 gets an answer.
    Designer->OnGetColWidth = [this](int id, const std::string& colName, int& width) {
        if (!SheetLoaded || vstSheet->ColumnCount() == 0) return;
        int column = 0;
        if (id != 0) {
            column = -1;
            for (int c = 0; c < vstSheet->ColumnCount(); ++c)
                if (Sheet && size_t(c) < Sheet->Columns.size() && Sheet->Columns[size_t(c)].Caption == colName) column = c;
            if (column < 0) return;
        }
        // Given in the same 96 DPI measure that SaveColumnWidths stores, not in screen pixels.
        width = WidthTo96(vstSheet->ColumnWidth(column), logicalDpiX());
    };
    Designer->OnRequestColumns = [this] {
        if (!Connection) return;
        SendCommand("getFilterAvailableColumns", ParamSol());
    };
    Designer->OnModified = [this] { UpdateCurrentCaption(); };
    Designer->OnRendered = [this] { ShowConditionText(); };
    tlbFltQuick->addAction(Designer->acExecute);
    Designer->setVisible(false);
}

void TfrmFilters4::TimerSelFilterTick() {
    TimerSelFilter.stop();
    if (PendingStorage.Location.empty()) {
        Templates->DownloadTemplate();
        return;
    }
    const std::string location = PendingStorage.Location;
    // Copied out and cleared first, so that a later tick takes the plain branch above instead of
    // running this filter again.
    PendingStorage = {};
    if (Templates->FindTemplateNode(location, {})) {
        // Must be set before the download, because TemplateLoaded reads the flag when the stream
        // arrives. If the location is not in the tree, the flag stays as it was and the focused
        // template is just loaded.
        ExecuteOnLoad = true;
        Templates->SelectTemplate(location);
    } else if (Console) {
        Console("OMS", "Template not found - " + location);
    }
    Templates->DownloadTemplate();
}

void TfrmFilters4::TemplatesLoaded() {
    pumTemplates->clear();
    AddTemplateMenuItems(*pumTemplates, Templates->vstTemplates->RootNode());
    // A pending location can be looked up only once the tree has its nodes, so the wait ends here.
    if (!PendingStorage.Location.empty()) TimerSelFilter.start();
}

// Mirrors one level of the tree and calls itself for folders: a folder becomes a submenu, even if
// empty, a template becomes an item, and a node with neither is skipped.
void TfrmFilters4::AddTemplateMenuItems(QMenu& menu, PVirtualNode parent) {
    const TTemplateTreeNodes& nodes = Templates->Nodes;
    TVirtualStringTree* tree = Templates->vstTemplates;
    for (PVirtualNode n = tree->GetFirstChild(parent); n; n = tree->GetNextSibling(n)) {
        const QString caption = ToQString(nodes.NodeText(n));
        if (nodes.IsFolder(n)) {
            AddTemplateMenuItems(*menu.addMenu(caption), n);
            continue;
        }
        const TTemplateItem* item = nodes.TemplateOf(n);
        if (!item) continue;
        // The item finds its node again: the tree may have been reloaded since.
        connect(menu.addAction(caption), &QAction::triggered, this, [this, storage = item->Storage] {
            PVirtualNode node = Templates->FindTemplateNode(storage.Location, storage.User);
            if (!node) return;
            Templates->vstTemplates->SetFocusedNode(node);
            Templates->vstTemplates->SetSelected(node, true);
            // Refreshed after the focus has moved, so that the enabled state tested next belongs
            // to this template and not to the one focused before.
            Templates->UpdateActions();
            if (Templates->acExecute->isEnabled()) Templates->acExecute->trigger();
        });
    }
}

void TfrmFilters4::TemplateLoaded(const TTemplateStorage& storage, const std::string& stream) {
    if (Connection) Designer->UserName = Connection->UserName;
    Designer->LoadTemplate(storage, stream);
    UpdateCurrentCaption();
    if (ExecuteOnLoad) {
        // Cleared before the call, since ExecuteFilterTemplate sets the flag again when the
        // storages still differ; clearing it afterwards would lose that run.
        ExecuteOnLoad = false;
        ExecuteFilterTemplate(Templates, storage);
    }
}

bool TfrmFilters4::ExecuteTemplateUpdate() const { return Templates && Connection && !SheetLoading; }

void TfrmFilters4::ExecuteFilterTemplate(QObject* sender, const TTemplateStorage& storage) {
    // Runs from the tree or the designer's main action bring the condition and the sheet to the
    // front; other senders leave the pages alone.
    if (sender == Templates || sender == Designer->acExecute) {
        pNavigate->setCurrentWidget(tsCondition);
        nbFilter->setCurrentWidget(tsSheet);
    }
    DiagnosticRun = sender == Designer->acExecuteSimple;
    SendTick = SheetTickCount();
    // The designer holds another template, so the run is put off. TemplateLoaded repeats the call
    // with Templates as sender, which takes SendTick anew and makes DiagnosticRun false.
    if (!SameTemplateStorage(storage, Designer->CurrentStorage)) {
        ExecuteOnLoad = true;
        return;
    }
    // Needs SQL text or at least one condition, and no parameter left open. Blank SQL with 0
    // conditions is refused, and so are 2 conditions while HasParameters is true.
    const bool runnable = (!TrimWhiteSpace(Designer->SQLText()).empty() || Designer->GetConditionCount() > 0) &&
                          !Designer->HasParameters();
    if (!runnable) {
        QueueMessage(1, LangConst("MT_EMPTYFILTERINPUTS", "Filtr nemá vyplněné všechny podmínky."), {});
        return;
    }
    vstSheet->BeginUpdate();
    ClearSheet();
    vstSheet->EndUpdate();
    const std::string stream = Designer->SaveTemplateToStream();
    std::string params = ParamSol();
    // The extra parameter goes in front of the usual ones, and only for a diagnostic run on
    // database version 4 or higher.
    if (DiagnosticRun && GetDbVersion() >= 4) params = "SQL=1," + params;
    lastCommand_ = "getObjectsSheet";
    SendStream(stream, "getObjectsSheet", params);
    SheetLoading = true;
    Designer->setEnabled(false);
    vstSheet->viewport()->update();
    UpdateActions();
}

void TfrmFilters4::NewFilterTemplate(const TTemplateStorage& storage, const TTemplateHeader& header) {
    // ClearSheet saves the column widths under Designer->CurrentStorage.Location, so it has to run
    // before NewFilter is handed the new storage.
    ClearSheet();
    ClearCurrentDetail();
    if (Connection) Designer->UserName = Connection->UserName;
    Designer->NewFilter(header, storage);
    Designer->edName->setText(ToQString(LangConst("STR_NEWFILTER", "Nový filtr")));
    nbFilter->setCurrentWidget(tsDesign);
}

// The result tells what UploadTemplate returned at the start; the outcome of the upload comes
// later through TemplateUploaded.
bool TfrmFilters4::PostFilterTemplate(TTemplateStorage& storage, const std::string& stream) {
    return Templates->UploadTemplate(storage, stream,
                                     [this](TfrmTemplTree&, const TTemplateStorage& s, const std::string& error,
                                            bool success) { TemplateUploaded(s, error, success); });
}

void TfrmFilters4::TemplateUploaded(const TTemplateStorage& storage, const std::string& error, bool success) {
    // The answer may come after another filter was opened in the designer; it must not change the
    // state of that one.
    if (storage.Location != Designer->CurrentStorage.Location) return;
    // Recognised by the error text, and tested before AsNew, so that a new filter refused for lack
    // of rights is not reported as a duplicate name.
    if (!success && error.find("no permission") != std::string::npos) {
        Designer->SetModified(true);
        QueueMessage(1,
                     LangConst("STR_FLT_NOACCESS", "Nemáte právo ukládat filtry. \n\rPouze úroveň pokročilý a výše."),
                     {});
    } else if (!success && Designer->CurrentStorage.AsNew) {
        Designer->SetModified(true);
        QueueMessage(3,
                     "Uložení filtru pod názvem \"" + storage.Location +
                         "\" se nezdařilo\\n je duplicitní jméno šablony, použijte jiné.",
                     error);
    } else if (success && Designer->CurrentStorage.AsNew) {
        // The filter now exists under its name: a later failure is no longer taken for a
        // duplicate, and the caption mark changes from # to *.
        Designer->CurrentStorage.AsNew = false;
        Designer->NewNotStored = false;
    }
    UpdateCurrentCaption();
}

// An edited filter named Clients shows as #Clients until its first save and as *Clients
// afterwards; unedited it shows as plain Clients. Without a name a substitute text is shown, but
// the window title gets no suffix.
void TfrmFilters4::UpdateCurrentCaption() {
    if (!Designer) return;
    const std::string mark = Designer->NewNotStored ? "#" : "*";
    const std::string name = Designer->edName->text().toStdString();
    std::string text;
    if (Designer->Modified())
        text = mark + (name.empty() ? LangConst("LB_TEMPFILTER", "dočasný filtr") : name);
    else
        text = name.empty() ? LangConst("LB_NOFILTER", "Není vybrán filtr") : name;
    lbCurrentName->setText(ToQString(text));
    lbCurrentDescr->setText(Designer->mDescr->toPlainText());
    const std::string title = LangConst("AC_FILTERS", "Filtry") + (name.empty() ? std::string() : " - " + name);
    SetCaption(title);
}

std::string TfrmFilters4::ConditionPageFile() const {
    // The low 31 bits of the window's address make the name, so one window keeps rewriting one
    // file. An address of 0x180001000 gives 0x1000, hence qflt4096.htm.
    return ClientFolders().ReportsFolder + "qflt" + std::to_string(quintptr(this) & 0x7fffffff) + ".htm";
}

void TfrmFilters4::ShowConditionText() {
    try {
        std::string body;
        // SQL text takes precedence over conditions; with neither, the page has an empty body.
        if (!TrimWhiteSpace(Designer->SQLText()).empty())
            body = "<i>" + EscapeHtmlText(LangConst("STR_FILTERISSQLDEF", "Filtr je definován pomocí SQL.")) + "</i>";
        else if (Designer->Template.GetConditionCount() > 0)
            body = Designer->ViewHtml();
        const std::string page =
            "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\"></head>"
            "<body style=\"border:none; font-family:Tahoma, Arial; font-size:0.66em;overflow:auto;margin:8px;\">" +
            body + "</body></html>";
        const std::string file = ConditionPageFile();
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        // The file is written in windows-1250 to agree with the charset in its header, while the
        // widget below gets the text itself. A folder that cannot be created throws before
        // setHtml, so the old page remains.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << Utf8ToCp1250Lenient(page);
        wbFilterCondition->setHtml(ToQString(page));
    } catch (const std::exception&) {
        // The page stays as it was.
    }
}

}  // namespace kx
