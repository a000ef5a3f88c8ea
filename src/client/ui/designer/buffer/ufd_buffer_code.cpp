// A code entry of the code tree in the code editor: its text and caret,
// the languages it may be written in and the highlighter of its language.
#include <QAction>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include "client/core/forms/code_gen_entries.h"
#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/buffer/ufd_buffer_nodes.h"
#include "client/ui/designer/buffer/ufd_scintilla_editor.h"
#include "client/ui/scripting/script_editor_highlighters.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {

// The numbers index LanguageItems. An empty Allowed makes ConfigureLanguages leave the visible
// menu items as they are.
struct UfdTLanguageChoice {
    std::vector<int> Allowed;
    int Language;
};

// SQL entries are fixed to 7, and a script whose FKind is 1 is fixed to 4 whatever language it
// stores. The other script kinds keep their stored language and offer a choice.
UfdTLanguageChoice UfdLanguagesOf(const TUfdNodeObject& object) {
    const auto* script = static_cast<const TCodeScript*>(object.Entry);
    switch (object.Kind) {
    case TUfdNodeObject::nkSelect:
    case TUfdNodeObject::nkUpdate: return {{7}, 7};
    case TUfdNodeObject::nkControlScript: return {{0, 4}, script->FLanguage};
    case TUfdNodeObject::nkScript:
        if (static_cast<const TScript*>(object.Entry)->FKind == 1) return {{4}, 4};
        return {{1, 2, 3}, script->FLanguage};
    case TUfdNodeObject::nkEvent: return {{4, 5, 6}, script->FLanguage};
    default: return {{}, 0};
    }
}

// Languages 0 to 3 have no highlighter here; the null result makes ConfigureLanguages take the
// lexer off the editor.
QsciLexer* UfdHighlighterOf(int language, QObject* owner) {
    switch (language) {
    case 4: return CreatePascalHighlighter(owner);
    case 5: return CreateVBScriptHighlighter(owner);
    case 6: return CreateJScriptHighlighter(owner);
    case 7: return CreateSqlHighlighter(owner);
    case 8: return CreateXmlHighlighter(owner);
    default: return nullptr;
    }
}

}  // namespace

void TfrmBuffer::StoreCurrentEntry() {
    if (TCodeBuffer* entry = CodeEntry(FCurrentCodeNode)) {
        const std::string text = FEditor->GetText();
        // The text is set only when it differs, but the editor state is stored each time.
        if (text != entry->GetText()) entry->SetText(text);
        entry->StoreEditorState(*FEditor);
    }
}

void TfrmBuffer::ShowCodeEntry(PVirtualNode node) {
    aopCode->setEnabled(true);
    // This must come before FCurrentCodeNode changes, or the old entry's text would be written
    // into the new entry.
    StoreCurrentEntry();
    FCurrentCodeNode = node;
    const TUfdNodeObject* object = NodeObject(node);
    if (!object || !object->Entry) return;
    const UfdTLanguageChoice choice = UfdLanguagesOf(*object);
    ConfigureLanguages(choice.Language, choice.Allowed);
    ShowScriptTools(*object);
    FEditorLoading = true;
    object->Entry->RestoreEditorState(*FEditor);
    FEditorLoading = false;
    Pager2->setCurrentWidget(aopCode);
    UpdateModifiedStatus();
    UpdateCodeActions();
    seEditor->setFocus();
}

void TfrmBuffer::ClearCodeBinding() {
    StoreCurrentEntry();
    aopCode->setEnabled(false);
    // The node is let go before the editor is cleared, so that a later StoreCurrentEntry cannot
    // overwrite the entry with the empty text.
    FCurrentCodeNode = nullptr;
    FEditorLoading = true;
    seEditor->clear();
    FEditorLoading = false;
    HideScriptTools();
    UpdateCodeActions();
    UpdateCodeToolActions();
}

void TfrmBuffer::ConfigureLanguages(int language, const std::vector<int>& allowed) {
    if (!allowed.empty()) {
        for (int i = 0; i < int(LanguageItems.size()); ++i)
            LanguageItems[size_t(i)]->setVisible(std::find(allowed.begin(), allowed.end(), i) != allowed.end());
        // The button hides when there is nothing to choose: {7} with language 7 hides it, {4} with
        // language 5 still shows it.
        btnLanguage->setVisible(!(allowed.size() == 1 && allowed.front() == language));
    }
    if (language >= 0 && language <= 8) {
        for (int i = 0; i < int(LanguageItems.size()); ++i) LanguageItems[size_t(i)]->setChecked(i == language);
        // The old lexer is deleted only after the editor has been given the new one; deleting a
        // null pointer does nothing.
        QsciLexer* old = seEditor->lexer();
        seEditor->setLexer(UfdHighlighterOf(language, seEditor));
        delete old;
        btnLanguage->setText(LanguageItems[size_t(language)]->text());
    }
    // Language 0 is shown like prose, wrapped at words and without the 32 pixel margin.
    seEditor->setMarginWidth(0, language == 0 ? 0 : 32);
    seEditor->setWrapMode(language == 0 ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    UpdateCodeToolActions();
}

int TfrmBuffer::CheckedLanguage() const {
    for (int language : {4, 1, 2, 3, 5, 6, 7, 8})
        if (LanguageItems[size_t(language)]->isChecked()) return language;
    // No checked item among 1 to 8 counts as language 0.
    return 0;
}

std::string TfrmBuffer::SaveTemplate() {
    // Text still in the editor and changes on the design surface must reach the buffer before it
    // is written out.
    StoreCurrentEntry();
    SyncStoredForm();
    return FBuffer->SaveToStream();
}

}  // namespace kx
