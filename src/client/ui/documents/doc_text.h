#pragma once
// The plain-text frame of the document host: the working file in a code
// editor with 32 highlighters (the chosen one names the document's
// extension), find and replace through the program's search service, undo,
// a font, printing and a print preview. The file's bytes are kept as stored:
// windows-1250 or UTF-8 with its mark, line ends as they were.
#include <QFrame>

#include <map>
#include <string>

#include "client/ui/documents/doc_kind_frame.h"
#include "common/files/stored_text.h"

class QAction;
class QActionGroup;
class QMenu;
class QPrinter;
class QToolBar;
class QsciLexer;
class QsciScintilla;

namespace kx {

class TEditorSearchActions;

class TfrmDocText : public QFrame, public TDocKindFrame {
    Q_OBJECT
public:
    explicit TfrmDocText(QWidget* parent = nullptr);

    void LanguageChanged() override;
    bool ReadOnly() const override;
    void SetReadOnly(bool value) override;
    QMenu* ContextMenu() const override { return pumContext; }
    void ClearDocument() override;
    bool LoadFromFile(const std::string& fileName) override;
    bool SaveToFile(const std::string& fileName) override;
    std::string OpenDialogFilter() const override;
    bool CanPrintPreview() const override { return HasText(); }
    void PrintPreview(const std::string& title) override;
    bool CanPrint() const override { return HasText(); }
    void Print(const std::string& title, bool direct) override;
    bool CanCut() const override;
    void CutToClipboard() override;
    bool CanCopy() const override;
    void CopyToClipboard() override;
    bool CanPaste() const override;
    // The editor pastes; false, so the host keeps the extension.
    bool PasteFromClipboard(const std::string& fileName, std::string& ext) override;
    void UpdateStatus() override;
    // Empty name, size 0 and character set 1 keep what the editor has.
    void SetViewOptions(const std::string& fontName, int fontSize, int charset);

    // The highlighter menu's choice: 0 plain text, else the highlighter
    // TextHighlighterAt(choice - 1).
    void ChooseHighlighter(int choice);
    // The highlighter checked in the menu (0 plain text), and whether the
    // editor has a language set at all.
    int CheckedHighlighter() const;
    int CurrentHighlighter() const { return Current; }
    TStoredTextEncoding Encoding() const { return Encoding_; }

    QsciScintilla* seDocument;
    TEditorSearchActions* Search;
    QAction *acUndo, *acRedo, *acFont;
    QMenu* pumContext;
    QMenu* miHighlighter;

private:
    bool HasText() const;
    void BuildActions(QToolBar* tools);
    void BuildHighlighterMenu();
    void CheckMenuItem(int choice);
    // Sets the language (-1 none) without touching the menu.
    void SetHighlighter(int index);
    void UpdateActions();
    void UpdateCaretPanel();
    void ApplyFont();
    void PreparePrinter(QPrinter& printer, const std::string& title) const;
    void ShowError(const std::exception& e);

    std::map<int, QsciLexer*> Lexers;  // made on first use, owned by the frame
    QActionGroup* HighlighterGroup = nullptr;
    TStoredTextEncoding Encoding_ = TStoredTextEncoding::Cp1250;
    int Current = -1;
    bool Loading = false;
};

}  // namespace kx
