#pragma once
// The HTML document frame: the page edited in place in the web engine's
// design mode, with tool bars and a context menu of formatting and
// insertion commands. Saves write plain HTML or, for pages with images or
// style sheets, a web archive (mht, or eml under a mail name); a save that
// would change the format asks the host to rename the value instead.
// Keystrokes and clicks come through the browser-host hooks.
#include <QFrame>

#include <string>

#include "client/ui/browser/browser_hooks.h"
#include "client/ui/documents/doc_kind_frame.h"

class QAction;
class QComboBox;
class QFontComboBox;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;

namespace kx {

class TKxWebBrowser;

class TfrmDocHtml : public QFrame, public TDocKindFrame, public IBrowserHost {
    Q_OBJECT
public:
    explicit TfrmDocHtml(QWidget* parent = nullptr);
    ~TfrmDocHtml() override;

    void LanguageChanged() override;
    bool ReadOnly() const override;
    void SetReadOnly(bool value) override;
    QMenu* ContextMenu() const override { return pumContext; }
    void ClearDocument() override;
    bool LoadFromFile(const std::string& fileName) override;
    bool SaveToFile(const std::string& fileName) override;
    std::string OpenDialogFilter() const override;
    bool CanPrintPreview() const override { return DocumentLoaded(); }
    void PrintPreview(const std::string& title) override;
    bool CanPrint() const override { return DocumentLoaded(); }
    void Print(const std::string& title, bool direct) override;
    bool CanCut() const override;
    void CutToClipboard() override;
    bool CanCopy() const override;
    void CopyToClipboard() override;
    bool CanPaste() const override;
    bool PasteFromClipboard(const std::string&, std::string&) override;
    void UpdateStatus() override;
    // Changed also when the editor can undo a change made since the last
    // load or save.
    bool SelfModified() const override { return TDocKindFrame::SelfModified() || (UndoEnabled && !UndoAtSave); }
    void SetSelfModified(bool value) override;

    // The font and size new text gets (HTML size 1..7; others keep it).
    void SetViewOptions(const std::string& fontName, int fontSize, int charset);
    // Pages with images saved under "htm" become web archives.
    bool AutoConvert = false;

    // Sets the selection's size from a point size, as the font dialog does.
    void ApplyFontPoints(int points);
    // Refreshes the actions' checks and enabled states from the selection;
    // false when the frame went away meanwhile (its window closed).
    bool UpdateActions();

    void BrowserMouseEvent(QEvent::Type type, Qt::MouseButton button, QWebEngineView* browser) override;
    void BrowserKeyEvent(int key, Qt::KeyboardModifiers modifiers, bool press, bool autoRepeat,
                         QWebEngineView* browser) override;

    TKxWebBrowser* wbHtml = nullptr;
    QToolBar *tbText = nullptr, *tbCommon = nullptr, *tbMisc = nullptr;
    QFontComboBox* FontCombo = nullptr;
    QComboBox* cbFontSize = nullptr;
    QMenu* pumContext = nullptr;
    QMenu* pumParaStyle = nullptr;
    QMenu* pumCustomize = nullptr;  // shows and hides the three tool bars
    QToolButton* tbParaStyle = nullptr;
    QToolButton* tbInsert = nullptr;  // its action: the insertion last made

private:
    QAction* Action(const char* name) const;
    void BuildActions();
    void BuildDropDowns();
    void BuildToolBars();
    void BuildMenus();
    bool DocumentLoaded() const;
    void PrepareEditing();
    void ForgetUndo();
    bool CanUndo();
    void Modified();
    void RunCommand(const char* command);
    void FillParaStyles();
    void FontComboChange();
    void FontSizeChange();
    void StepFontSize(int step);
    void ChooseColor(const char* command);
    void ChooseBackground();
    void ChooseFont();
    void CreateBookmark();
    void InsertImageFile();
    void InsertTable();
    void InsertNow(int what);
    void ShowSpecial(bool on);
    void LoadFromChosenFile();

    QTimer* TimerSelection = nullptr;
    bool FirstRefreshDone = false;
    bool Destroying = false;
    bool Refreshing = false;
    int Generation = 0;  // counts clears and loads
    bool DesignOn = false;
    // The editor's undo as the last refresh found it, and at the last save.
    bool UndoEnabled = false;
    bool UndoAtSave = false;
};

// Makes the document host open HTML values in this frame.
void RegisterHtmlDocFrame();

}  // namespace kx
