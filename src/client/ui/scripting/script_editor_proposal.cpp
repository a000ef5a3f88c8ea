/*
 * Shows the collected entries as a Scintilla user list and, once one is picked, puts the insert
 * text that the owner supplies in place of the typed word.
 */
#include "client/ui/scripting/script_editor_proposal.h"

#include <Qsci/qsciscintilla.h>

#include "client/ui/scripting/script_catalogue.h"

namespace kx {
namespace {

constexpr int kProposalListId = 1;

}  // namespace

TScriptProposal::TScriptProposal(Tscr_func_dm& owner, QsciScintilla* editor)
    : owner_(&owner), editor_(editor) {
    if (!editor) return;
    connect(editor, &QsciScintilla::userListActivated, this, [this](int id, const QString& text) {
        if (id == kProposalListId) Choose(text);
    });
}

void TScriptProposal::Activate() {
    if (editor_ && !items_.isEmpty()) editor_->showUserList(kProposalListId, items_);
}

void TScriptProposal::Choose(const QString& text) {
    if (!owner_ || !editor_) return;
    QString insert = text;
    owner_->CompletionChosen(*this, insert);
    const long caret = editor_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // The selection runs from the start of the word to the caret: with three letters typed from
    // position 10 it spans 10 to 13, and text after the caret stays.
    const long start =
        editor_->SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(caret), 1L);
    editor_->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(start), caret);
    editor_->replaceSelectedText(insert);
}

}  // namespace kx
