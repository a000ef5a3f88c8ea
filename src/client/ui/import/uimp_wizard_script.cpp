// The script page of the universal import wizard: the DBSETUP script editor
// with the program's XML highlighter and its find and replace, which go
// through the program's one search service so that the search text and
// options are the same as in every other code editor.
#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

#include "client/core/options/kartex_conf.h"
#include "client/ui/import/uimp_wizard.h"
#include "client/ui/script_catalogue.h"
#include "common/language/language_manager.h"

namespace kx {

namespace uimp_script {

QAction* ScriptAction(QWidget* owner, const char* name, const char* keys) {
    auto* action = new QAction(owner);
    action->setObjectName(name);
    action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
    // The keys work while the script page has the focus.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    owner->addAction(action);
    return action;
}

void SetActionTexts(QAction* action, const char* component, const char* caption, const char* hint) {
    const std::string base = std::string("TfrmDocText.") + component;
    action->setText(QString::fromStdString(LangProperty(base + ".Caption", caption)));
    action->setToolTip(QString::fromStdString(LangProperty(base + ".Hint", hint)));
}

}  // namespace uimp_script

void TfrmUImpWiz::CreateScriptEditor() {
    using namespace uimp_script;
    scriptServices_ = Tscr_func_dm::Instance();
    if (!scriptServices_) scriptServices_ = new Tscr_func_dm(this);
    seDBS = new QsciScintilla(tsRecDBS);
    seDBS->setObjectName("seDBS");
    seDBS->setUtf8(true);
    seDBS->setEolMode(QsciScintilla::EolUnix);
    seDBS->setLexer(scriptServices_->XmlHighlighter());
    (new QVBoxLayout(tsRecDBS))->addWidget(seDBS);

    acFind = ScriptAction(tsRecDBS, "acFind", "Ctrl+F");
    acFindNext = ScriptAction(tsRecDBS, "acFindNext", "F3");
    acReplace = ScriptAction(tsRecDBS, "acReplace", "Ctrl+R");
    connect(acFind, &QAction::triggered, this, [this] { acFindExecute(); });
    connect(acFindNext, &QAction::triggered, this, [this] { acFindNextExecute(); });
    connect(acReplace, &QAction::triggered, this, [this] { acReplaceExecute(); });
    SetActionTexts(acFind, "acFind", "Najít...", "Najít text");
    SetActionTexts(acFindNext, "acFindNext", "Najít další", "Najít další výskyt textu");
    SetActionTexts(acReplace, "acReplace", "Nahradit...", "Nahradit text");

    pumDBS = new QMenu(seDBS);
    pumDBS->setObjectName("pumDBS");
    pumDBS->addActions({acFind, acFindNext, acReplace});
    seDBS->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(seDBS, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        UpdateScriptActions();
        pumDBS->popup(seDBS->mapToGlobal(at));
    });
    // The enabled states follow the search text and the editor's state.
    connect(seDBS, &QsciScintilla::selectionChanged, this, [this] { UpdateScriptActions(); });
    connect(seDBS, &QsciScintilla::textChanged, this, [this] { UpdateScriptActions(); });
    connect(seDBS, &QsciScintilla::SCN_FOCUSIN, this, [this] { UpdateScriptActions(); });
    UpdateScriptActions();
}

void TfrmUImpWiz::UpdateScriptActions() {
    acFindNext->setEnabled(!KartexConf().gsSearchText.empty());
    acReplace->setEnabled(!seDBS->isReadOnly());
}

void TfrmUImpWiz::acFindExecute() {
    scriptServices_->ShowSearchDialog(seDBS, false);
    UpdateScriptActions();
}

void TfrmUImpWiz::acFindNextExecute() {
    UpdateScriptActions();
    if (!acFindNext->isEnabled()) return;
    scriptServices_->DoSearchReplace(seDBS, false, false);
}

void TfrmUImpWiz::acReplaceExecute() {
    UpdateScriptActions();
    if (!acReplace->isEnabled()) return;
    scriptServices_->ShowSearchDialog(seDBS, true);
    UpdateScriptActions();
}

}  // namespace kx
