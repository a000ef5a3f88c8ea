#pragma once
// The RTF frame of the document host: the working file in the rich text
// editor with character and paragraph formatting, pictures, find and
// replace with its own loop, undo, printing, links that open (after asking)
// in the desktop's browser or mail program, and the link to the outside
// legal-information viewer. Objects of other programs are not embedded.
#include <QFrame>

#include <functional>
#include <string>

#include "client/ui/documents/doc_kind_frame.h"

class QAction;
class QActionGroup;
class QComboBox;
class QFontComboBox;
class QMenu;
class QTextCharFormat;
class QToolBar;

namespace kx {

class TRichTextEdit;

class TfrmDocRtf : public QFrame, public TDocKindFrame {
    Q_OBJECT
public:
    explicit TfrmDocRtf(QWidget* parent = nullptr);
    ~TfrmDocRtf() override;

    void LanguageChanged() override;
    bool ReadOnly() const override;
    void SetReadOnly(bool value) override;
    QMenu* ContextMenu() const override { return pumContext; }
    void ClearDocument() override;
    bool LoadFromFile(const std::string& fileName) override;
    bool SaveToFile(const std::string& fileName) override;
    std::string OpenDialogFilter() const override;
    bool CanPrint() const override;
    void Print(const std::string& title, bool direct) override;
    bool CanCut() const override;
    void CutToClipboard() override;
    bool CanCopy() const override;
    void CopyToClipboard() override;
    bool CanPaste() const override;
    bool PasteFromClipboard(const std::string& fileName, std::string& ext) override;
    void UpdateStatus() override;
    void SetViewOptions(const std::string& fontName, int fontSize, int charset);

    // Formatting as the actions run it (nothing while read-only).
    void SetAlignment(Qt::Alignment alignment);
    void Indent();
    void Outdent();
    void SetNumbering(int numbering);
    // The numbering start question; ask gives the answer (false: cancelled).
    void AskNumberingStart(const std::function<bool(const std::string& shown, std::string& answer)>& ask);
    void SetUnderline(int kind);
    void ApplyFontSizeText(const QString& text);
    // The search run: search or replace from the start of the document or
    // the caret; each replace hit is asked about through ConfirmReplace.
    void SearchRun(const QString& search, const QString& replacement, bool replace, bool backwards,
                   bool caseSensitive, bool wholeWords, bool fromCaret);
    // A click on a link: opened only for http, https and mailto, after Ask.
    bool OpenLink(const QString& url);
    // Sends the selection to the legal-information viewer.
    void ShowRegulation();

    std::function<int(const QString& found)> ConfirmReplace;
    std::function<bool(const QString& url)> AskOpenLink;
    std::function<bool(const QString& url)> StartLink;

    TRichTextEdit* reDocument;
    QFontComboBox* FontCombo;
    QComboBox* FontSizeCombo;
    QMenu *pumContext, *pumUnderline, *pumNumbering;
    QAction *acJustifyLeft, *acJustifyCenter, *acJustifyRight, *acJustifyFull, *acFind, *acFindNext, *acReplace,
        *acUndo, *acRedo, *acSuperscript, *acSubscript, *acBackground, *acLink, *acInsertImage, *acLexorraLink,
        *acBold, *acItalic, *acUnderline, *acOrderedList, *acUnorderedList, *acOutdent, *acIndent, *acForeColor,
        *acBackColor, *acFont, *acWordWrap, *acNumberingStart, *acInsertObject, *acPasteSpecial;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* Action(const char* name, const char* keys = "", bool checkable = false);
    void BuildToolBars();
    void BuildMenus();
    void ConnectActions();
    void UpdateToolState();
    void UpdateCaretPanel();
    void MergeFormat(const QTextCharFormat& format);
    void ShowSearchDialog(bool replace);
    void InsertImage();
    void ShowError(const std::exception& e);
    bool Editable() const;

    QActionGroup *UnderlineGroup = nullptr, *NumberingGroup = nullptr, *AlignGroup = nullptr;
    bool Loading = false, Updating = false, AddInHeld = false;
};

}  // namespace kx
