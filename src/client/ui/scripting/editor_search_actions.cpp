/*
 * Puts Find, Find next and Replace actions on a window and passes them on to the search service.
 * The editor is asked for at each use, so one set of actions can serve a window whose current
 * editor changes. Update derives the enabled states; each command calls it first and gives up if
 * its action is disabled, which also covers the case of no editor.
 */
#include "client/ui/scripting/editor_search_actions.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <Qsci/qsciscintilla.h>

#include <string>

#include "client/core/options/kartex_conf.h"
#include "client/ui/scripting/script_catalogue.h"
#include "common/language/language_manager.h"
#include "common/ui/named_action.h"

namespace kx {

namespace {

// The shortcut context limits the keys to the owner and its children, so several windows can use
// the same keys without making them ambiguous.
QAction* EditorSearchAction(QWidget* owner, const char* name, const char* keys) {
    return AddNamedAction(owner, name, {}, QKeySequence(QString::fromLatin1(keys)), Qt::WidgetWithChildrenShortcut);
}

void SetEditorSearchTexts(QAction* action, const char* caption, const char* hint) {
    // The object name is part of the language key: acFind reads TfrmDocText.acFind.Caption and
    // TfrmDocText.acFind.Hint. Renaming an action therefore loses its translation.
    const std::string base = "TfrmDocText." + action->objectName().toStdString();
    action->setText(QString::fromStdString(LangProperty(base + ".Caption", caption)));
    action->setToolTip(QString::fromStdString(LangProperty(base + ".Hint", hint)));
}

}  // namespace

TEditorSearchActions::TEditorSearchActions(QWidget* owner, std::function<QsciScintilla*()> editor)
    : QObject(owner),
      acFind(EditorSearchAction(owner, "acFind", "Ctrl+F")),
      acFindNext(EditorSearchAction(owner, "acFindNext", "F3")),
      acReplace(EditorSearchAction(owner, "acReplace", "Ctrl+R")),
      editor_(std::move(editor)),
      services_(Tscr_func_dm::Instance()) {
    if (!services_) services_ = new Tscr_func_dm(this);
    connect(acFind, &QAction::triggered, this, [this] { Find(); });
    connect(acFindNext, &QAction::triggered, this, [this] { FindNext(); });
    connect(acReplace, &QAction::triggered, this, [this] { Replace(); });
    ApplyLanguage();
}

void TEditorSearchActions::ApplyLanguage() {
    SetEditorSearchTexts(acFind, "Najít...", "Najít text");
    SetEditorSearchTexts(acFindNext, "Najít další", "Najít další výskyt textu");
    SetEditorSearchTexts(acReplace, "Nahradit...", "Nahradit text");
}

void TEditorSearchActions::Update() {
    const QsciScintilla* editor = Editor();
    acFind->setEnabled(editor != nullptr);
    acFindNext->setEnabled(editor && !KartexConf().gsSearchText.empty());
    acReplace->setEnabled(editor && !editor->isReadOnly());
}

void TEditorSearchActions::Find() {
    Update();
    if (!acFind->isEnabled()) return;
    services_->ShowSearchDialog(Editor(), false);
    // The dialog may have left a new search text behind, which decides whether Find next is
    // available.
    Update();
}

void TEditorSearchActions::FindNext() {
    Update();
    if (!acFindNext->isEnabled()) return;
    services_->DoSearchReplace(Editor(), false, false);
}

void TEditorSearchActions::Replace() {
    Update();
    if (!acReplace->isEnabled()) return;
    services_->ShowSearchDialog(Editor(), true);
    Update();
}

QMenu* TEditorSearchActions::AddPopupMenu(QsciScintilla* editor, const char* name, const QList<QAction*>& extra) {
    // The editor is the menu's parent, so the menu is deleted with it.
    auto* menu = new QMenu(editor);
    menu->setObjectName(name);
    menu->addActions(extra);
    menu->addActions({acFind, acFindNext, acReplace});
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    // States are refreshed just before the menu opens, since the search text may have changed
    // through another editor without any signal from this one.
    connect(editor, &QWidget::customContextMenuRequested, this, [this, editor, menu](const QPoint& at) {
        Update();
        menu->popup(editor->mapToGlobal(at));
    });
    // The enabled states follow the search text and the editor's state.
    connect(editor, &QsciScintilla::selectionChanged, this, [this] { Update(); });
    connect(editor, &QsciScintilla::textChanged, this, [this] { Update(); });
    connect(editor, &QsciScintilla::SCN_FOCUSIN, this, [this] { Update(); });
    return menu;
}

}  // namespace kx
