// The script page of the universal import wizard: the DBSETUP script editor
// with the program's XML highlighter and its find and replace, which go
// through the program's one search service so that the search text and
// options are the same as in every other code editor.
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

#include "client/ui/scripting/editor_search_actions.h"
#include "client/ui/import/uimp_wizard.h"
#include "client/ui/scripting/script_catalogue.h"

namespace kx {

void TfrmUImpWiz::CreateScriptEditor() {
    seDBS = new QsciScintilla(tsRecDBS);
    search_ = new TEditorSearchActions(tsRecDBS, [this] { return seDBS; });
    scriptServices_ = search_->Services();
    seDBS->setObjectName("seDBS");
    seDBS->setUtf8(true);
    seDBS->setEolMode(QsciScintilla::EolUnix);
    seDBS->setLexer(scriptServices_->XmlHighlighter());
    (new QVBoxLayout(tsRecDBS))->addWidget(seDBS);
    acFind = search_->acFind;
    acFindNext = search_->acFindNext;
    acReplace = search_->acReplace;
    pumDBS = search_->AddPopupMenu(seDBS, "pumDBS");
    UpdateScriptActions();
}

void TfrmUImpWiz::UpdateScriptActions() { search_->Update(); }
void TfrmUImpWiz::acFindExecute() { search_->Find(); }
void TfrmUImpWiz::acFindNextExecute() { search_->FindNext(); }
void TfrmUImpWiz::acReplaceExecute() { search_->Replace(); }

}  // namespace kx
