#pragma once
// TfrmSrvConsole: the server console. The user types a raw command of the
// line protocol, sends it over the window's connection and reads the
// server's answer as text; the server decides what the user may run. A side
// bar keeps groups of saved commands in the group file of the language.
#include <QDateTime>

#include <functional>
#include <string>
#include <vector>

#include "client/ui/console/srv_console_groups.h"
#include "client/ui/framework/qvc_form.h"

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QsciScintilla;

namespace kx {

class Tscr_func_dm;

// "command parameters": the trimmed text with CR LF and TAB as blanks, cut
// at the first blank.
struct TConsoleCommandLine {
    std::string Text;
    std::string Command;
    std::string Params;
};
TConsoleCommandLine SplitConsoleCommand(const std::string& editorText);
// The name a new saved command is offered under: its first word, or its
// first 16 characters when it has no blank.
std::string ProposedConsoleItemName(const std::string& commandText);
// An answer as the result editor shows it: the name, a blank and the text;
// in a "commandFail" text each "\n" becomes a line break.
std::string ConsoleAnswerText(const std::string& event, const std::string& params);

class TfrmSrvConsole : public TQVC_Form {
    Q_OBJECT
public:
    explicit TfrmSrvConsole(QWidget* owner = nullptr, Tscr_func_dm* services = nullptr);
    ~TfrmSrvConsole() override;

    std::string ClassName() const override { return "TfrmSrvConsole"; }
    int GetSecHideIndex() const override { return 21; }
    int GetOpenSecurityLevel() const override { return 1; }
    int GetEditSecurityLevel() const override { return 1; }
    // The server's checks decide, not the window.
    bool CanUseConnection(const TConnectionRec*, const TKartexOpenDatabase*) const override { return true; }
    int GetRequesterFlag() const override { return 1; }
    std::string GetWindowHint() const override;
    void SetConnection(TConnectionRec* connection) override;
    void AfterLanguageChange() override;
    void AfterOptionsChange() override;
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;

    void acExecuteExecute();
    void acPrevExecute();
    void acNextExecute();
    void acStreamExecute();
    void acAddGroupExecute();
    void acEditGroupExecute();
    void acDelGroupExecute();
    void acAddTxtExecute();
    void acEditItemExecute();
    void acDelItemExecute();
    // A saved item clicked: its text into the editor, run unless it waits.
    void RunSavedItem(int bar, int item);
    // An entry of the command menu: needsParams puts "<name> ?" and runs nothing.
    void RunMenuCommand(const std::string& caption, bool needsParams);
    void SelectBar(int bar);
    // The item the group menu works on (-1: none).
    void RememberItem(int bar, int item);
    void UpdateActions();
    // The side bar holds the groups of the current language's group file.
    void LoadGroups();
    bool SaveGroups();
    std::string GroupFileName() const;

    const std::vector<TSrvConsoleGroup>& Groups() const { return groups_; }
    int SelectedBar() const { return selectedBar_; }
    const std::vector<std::string>& History() const { return history_; }
    int HistoryIndex() const { return historyIndex_; }
    bool TextMode() const;
    // The side bar's widget of a bar.
    QWidget* BarWidget(int bar) const;

    // Dialogs (replaceable): an information message, the one-line input
    // and the item dialog.
    std::function<void(const std::string& text)> InfoMessage;
    std::function<bool(const std::string& caption, std::string& value)> InputLine;
    std::function<bool(std::string& name, std::string& group, std::string& text, int& wait, int& image,
                       const std::vector<std::string>& groups)>
        EditItem;

    QsciScintilla* seCommand;
    QsciScintilla* seResult;
    QLabel* pResult;
    QScrollArea* sbWinXP;
    QWidget* pWinXPBar;
    QToolButton *sbCommands, *tbStream, *tbWordWrap;
    QMenu *pumCommands, *pumGroups;
    QAction *acExecute, *acStream, *acPrev, *acNext, *acAddTxt, *acEditItem, *acDelItem, *acAddGroup, *acEditGroup,
        *acDelGroup, *acWordWrap;

private:
    void CreateActions();
    void CreateCommandMenu();
    void RebuildBars();
    void FitBarWidth();
    void ApplyBarColours();
    void UpdateCaption();
    void ShowTime();
    void SendDirect(const std::string& command, const std::string& params);
    int FindOrAddBar(const std::string& caption);
    std::vector<std::string> BarCaptions() const;

    Tscr_func_dm* services_;
    std::vector<TSrvConsoleGroup> groups_;
    std::vector<std::string> history_;
    int historyIndex_ = -1;
    QDateTime sentAt_;
    int selectedBar_ = -1;
    int rememberedBar_ = -1;
    int rememberedItem_ = -1;
    QVBoxLayout* barsLayout_ = nullptr;
    std::vector<QWidget*> barWidgets_;
};

// Makes the main window open server consoles of this class.
class TfrmMain;
void InstallServerConsole(TfrmMain& main);

}  // namespace kx
