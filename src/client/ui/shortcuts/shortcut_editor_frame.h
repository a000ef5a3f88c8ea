#pragma once
// The frame in which the shortcuts window edits one shortcut: name, group,
// note, icon, visibility, and its command (system, script, plug-in or a
// window's menu item, tool button or action) with the command's parameters,
// their aliases and the command's SQL, DBSETUP or user-form text.
#include <functional>
#include <string>

#include "client/ui/framework/qvc_frame.h"
#include "client/ui/shortcuts/shortcut_params.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QAction;
class QsciScintilla;

namespace kx {

class TKX_ShortCut;
class TEditorSearchActions;

enum TShortCutCommandKind : int { sckSystem = 0, sckScript = 1, sckPlugin = 2, sckIde = 3 };

class TfrmShortCutEd : public TQVC_Frame {
    Q_OBJECT
public:
    TfrmShortCutEd(QWidget* host, QWidget* parentPanel);

    std::string ClassName() const override { return "TfrmShortCutEd"; }
    void Load(TConnectionRec* connection, TKX_ShortCut* shortCut, bool showGroup);
    // Writes every field into the shortcut; an empty name raises EShortcutConstraint.
    void Apply();
    void EndParamEdit();
    void ApplyLanguage();
    // The change handler of every control.
    void doModified(QObject* sender);
    void btnFillCurrentConnectionClick();
    // The icons of a chosen icon file (its first 32 and 16 pixel images);
    // a file without an icon changes nothing.
    void TakeIconFile(const std::string& path);
    void sbIconClick();
    // The icon library's picker below the large image; a known icon is taken.
    void sbDbIconClick();
    // Which icon file the user chooses (replaceable); empty: none.
    std::function<std::string()> AskIconFile;

    // The kind box's entry and a row of the command list (-1: none).
    void SelectKind(int kind);
    void SelectCommand(int row);
    int SelectedKind() const;
    int SelectedRow() const;
    std::string SelectedCommandId() const;
    // A grid cell edited as the user would (column 1 value, 2 alias).
    void EditCell(int row, int column, const std::string& text);

    TKX_ShortCut* Shortcut = nullptr;
    TShortCutParams Params;
    bool IconChosen = false, Loading = false, Filling = false, Modified = false, ShowGroup = false;
    std::string SmallIcon, LargeIcon;  // icon file bytes taken for the shortcut
    std::function<void(TfrmShortCutEd&)> OnModified;
    // The information box (replaceable).
    std::function<void(const std::string& text)> Inform;

    QLineEdit* edName;
    QComboBox* cbGroup;
    QLabel *lbGroup, *lbCommand, *imgLargeIcon;
    QPlainTextEdit* edHint;
    QToolButton *sbIcon, *sbDbIcon;
    QCheckBox *cbShortCutVisible, *cbMainVisible, *cbAgentVisible;
    QTabWidget* pgCommand;
    QWidget *tsCommand, *tsSQL, *tsDBS, *tsExtra;
    QComboBox* lvCommandKinds;
    QListWidget* lvCommands;
    QTableWidget* vstParams;
    QPushButton* btnFillCurrentConnection;
    QsciScintilla *seSQL, *seDBS;
    QPlainTextEdit* mExtra;
    QAction *acDefaulDBS, *acClearDBS, *acFind, *acFindNext, *acReplace;

private:
    void FillCommands(int kind);
    void FillSystem();
    void FillScripts();
    void FillIde();
    QListWidgetItem* AddRow(const std::string& caption, const std::string& id, const std::string& defaults,
                            const std::string& hint);
    void ShowParams();
    void ShowPages(const std::string& id);
    void ShowStoredCommand(const std::string& id);
    void ShowLargeIcon();
    void ReadColumnWidths();
    QWidget* VisibleTextPage() const;
    std::string PageText(const QWidget* page) const;
    void SetPageText(const QWidget* page, const std::string& text);
    // Find and replace act on the SQL editor on its page, else on DBSETUP's.
    QsciScintilla* SearchEditor() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    TEditorSearchActions* search_;
    QWidget* host_;
    bool nameTyped_ = false;
};

}  // namespace kx
