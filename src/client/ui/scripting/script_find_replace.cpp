// Find and replace of the code editors: one set of search options and texts
// for the whole program, the search and replace dialogs, and the question
// about each hit placed next to it.
#include <QApplication>
#include <QScreen>

#include <Qsci/qsciscintilla.h>

#include "client/core/options/ini_saver.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/scripting/find_replace_dialogs.h"
#include "client/ui/scripting/script_catalogue.h"
#include "common/files/ini_file.h"
#include "common/text/param_list.h"
#include "common/ui/dialogs/confirm_replace_dialog.h"

namespace kx {

namespace {

// A history is kept in its one INI value as a quoted comma list.
std::vector<std::string> SearchHistoryOf(const std::string& value) {
    if (value.empty()) return {};
    return SplitCommaQuoted(value);
}

std::string SearchHistoryValue(const std::vector<std::string>& history) { return JoinCommaQuoted(history); }

// The text the dialog starts with: a selection within one line, else the
// last search text (a selection over lines), else the word at the caret.
std::string InitialSearchText(QsciScintilla& editor, const std::string& last) {
    if (editor.hasSelectedText()) {
        int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
        editor.getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        return lineFrom == lineTo ? editor.selectedText().toStdString() : last;
    }
    int line = 0, index = 0;
    editor.getCursorPosition(&line, &index);
    const std::string word = editor.wordAtLineIndex(line, index).toStdString();
    return word.empty() ? last : word;
}

// The selection collapses where a failed search leaves the caret.
void CollapseSelection(QsciScintilla& editor, bool backwards) {
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    editor.getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    if (lineFrom < 0) return;
    if (backwards) editor.setCursorPosition(lineFrom, indexFrom);
    else editor.setCursorPosition(lineTo, indexTo);
}

struct TEditorSearch {
    QsciScintilla& editor;
    QString text;
    bool regex, caseSensitive, wholeWords, backwards, entireText, inSelection;

    bool First() const {
        if (inSelection) return editor.findFirstInSelection(text, regex, caseSensitive, wholeWords, !backwards);
        int line = -1, index = -1;
        if (entireText) {
            line = backwards ? std::max(0, editor.lines() - 1) : 0;
            index = backwards ? static_cast<int>(editor.text(line).size()) : 0;
        } else if (editor.hasSelectedText()) {
            // From the caret: past the selection (before it, backwards).
            int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
            editor.getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
            line = backwards ? lineFrom : lineTo;
            index = backwards ? indexFrom : indexTo;
        }
        return editor.findFirst(text, regex, caseSensitive, wholeWords, false, !backwards, line, index);
    }
};

}  // namespace

void Tscr_func_dm::LoadSearchOptions(const std::string& iniFile) {
    try {
        ReadScriptSearchSettings(TIniDocument::Load(iniFile), KartexConf());
    } catch (const std::exception&) {
        // A missing or unreadable file leaves what is there.
    }
}

bool Tscr_func_dm::SaveSearchOptions(const std::string& iniFile) {
    TIniDocument ini;
    try {
        ini = TIniDocument::Load(iniFile);
    } catch (const std::exception&) {
        ini = TIniDocument();
    }
    ini.EraseSection("ScrFuncDM");
    WriteScriptSearchSettings(ini, KartexConf());
    return SaveIniInBackground(ini, iniFile);
}

void Tscr_func_dm::ShowSearchDialog(QsciScintilla* editor, bool replace) {
    if (!editor) return;
    TKartexConf& c = KartexConf();
    QWidget* owner = editor->window();
    std::unique_ptr<TTextSearchDialog> dialog;
    TTextReplaceDialog* replaceDialog = nullptr;
    if (replace) dialog.reset(replaceDialog = new TTextReplaceDialog(owner));
    else dialog = std::make_unique<TTextSearchDialog>(owner);
    dialog->SetSearchBackwards(c.gbSearchBackwards);
    dialog->SetSearchCaseSensitive(c.gbSearchCaseSensitive);
    dialog->SetSearchFromCursor(c.gbSearchFromCaret);
    dialog->SetSearchInSelectionOnly(c.gbSearchSelectionOnly);
    dialog->SetSearchWholeWords(c.gbSearchWholeWords);
    dialog->SetSearchRegularExpression(false);  // never carried over to a new dialog
    dialog->SetSearchTextHistory(SearchHistoryOf(c.gsSearchTextHistory));
    dialog->SetSearchText(InitialSearchText(*editor, c.gsSearchText));
    if (replaceDialog) {
        replaceDialog->SetReplaceTextHistory(SearchHistoryOf(c.gsReplaceTextHistory));
        replaceDialog->SetReplaceText(c.gsReplaceText);
    }
    if (dialog->exec() != QDialog::Accepted) return;
    c.gbSearchBackwards = dialog->SearchBackwards();
    c.gbSearchCaseSensitive = dialog->SearchCaseSensitive();
    c.gbSearchFromCaret = dialog->SearchFromCursor();
    c.gbSearchSelectionOnly = dialog->SearchInSelectionOnly();
    c.gbSearchWholeWords = dialog->SearchWholeWords();
    c.gbSearchRegex = dialog->SearchRegularExpression();
    c.gsSearchText = dialog->SearchText();
    c.gsSearchTextHistory = SearchHistoryValue(dialog->SearchTextHistory());
    if (replaceDialog) {
        c.gsReplaceText = replaceDialog->ReplaceText();
        c.gsReplaceTextHistory = SearchHistoryValue(replaceDialog->ReplaceTextHistory());
    }
    dialog.reset();
    c.fSearchFromCaret = c.gbSearchFromCaret;
    if (!c.gsSearchText.empty()) {
        DoSearchReplace(editor, replace, c.gbSearchBackwards);
        c.fSearchFromCaret = true;
    }
}

void Tscr_func_dm::DoSearchReplace(QsciScintilla* editor, bool replace, bool backwards) {
    if (!editor) return;
    TKartexConf& c = KartexConf();
    bool inSelection = false;
    if (c.gbSearchSelectionOnly) {
        // A selection that is the search text itself means the whole text.
        const QString selected = editor->selectedText();
        if (!editor->hasSelectedText() ||
            selected.compare(QString::fromStdString(c.gsSearchText), Qt::CaseInsensitive) == 0)
            c.gbSearchSelectionOnly = false;
        else inSelection = true;
    }
    const TEditorSearch search{*editor,           QString::fromStdString(c.gsSearchText), c.gbSearchRegex,
                               c.gbSearchCaseSensitive, c.gbSearchWholeWords, backwards, !c.fSearchFromCaret,
                               inSelection};
    bool found = search.First();
    if (!found) {
        QApplication::beep();
        CollapseSelection(*editor, backwards);
    }
    if (replace && found) {
        const QString replacement = QString::fromStdString(c.gsReplaceText);
        bool all = false;
        editor->beginUndoAction();
        while (found) {
            int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
            editor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
            const int answer = all ? crYes
                                   : AskReplace(editor, c.gsSearchText, c.gsReplaceText, lineFrom, indexFrom);
            if (answer == crCancel) break;
            if (answer == crYesToAll) all = true;
            if (answer != crNo) editor->replace(replacement);
            found = editor->findNext();
        }
        editor->endUndoAction();
    }
    confirm_.reset();
}

int Tscr_func_dm::AskReplace(QsciScintilla* editor, const std::string& search, const std::string& replacement, int line,
                             int column) {
    // Nothing would change: the hit is passed by without a question.
    if (search == replacement) return crNo;
    const std::string found = editor->selectedText().toStdString();
    if (ConfirmReplace) return ConfirmReplace(editor, found, line, column);
    return ShowConfirmReplace(editor, search, line, column);
}

// Next to the hit inside the owner's client area: centred on it when the
// dialog is as wide, else from the hit's left kept inside; above the hit
// when the hit is in the lower third, else below.
int Tscr_func_dm::ShowConfirmReplace(QsciScintilla* editor, const std::string& found, int line, int column) {
    if (!confirm_) confirm_ = std::make_unique<TConfirmReplaceDialog>(QApplication::activeWindow());
    confirm_->SetText("Confirm replace", QString("Replace this occurrence of \"%1\"?").arg(QString::fromStdString(found)));
    confirm_->adjustSize();
    const long position = editor->positionFromLineIndex(line, column);
    const QPoint hit(static_cast<int>(editor->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, position)),
                     static_cast<int>(editor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, position)));
    const int lineHeight = static_cast<int>(editor->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    const QPoint hitTop = editor->viewport()->mapToGlobal(hit);
    QWidget* owner = editor->parentWidget() ? editor->parentWidget() : editor;
    const QRect area(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    const QSize size = confirm_->sizeHint();
    int x = 0;
    if (size.width() >= area.width()) x = area.left() + (area.width() - size.width()) / 2;
    else x = std::min(hitTop.x(), area.right() - size.width());
    const int hitBottom = hitTop.y() + lineHeight;
    const int y = hitBottom > area.top() + area.height() * 2 / 3 ? hitTop.y() - 4 - size.height() : hitBottom + 4;
    confirm_->move(x, y);
    return confirm_->Execute();
}

}  // namespace kx
