#pragma once
// TfrmLibrary: the wizard with which an administrator imports components of
// the server's solution library into the database of the window's
// connection, saves the import as a script or keeps a selection as a scheme.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QTimer>

#include "client/core/library/library_checks.h"
#include "client/core/library/library_description.h"
#include "client/ui/framework/qvc_form.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

enum class TLibPage {
    Welcome, Crossroad, Schemes, Themes, Classes, Relations, Properties, Icons, Templates, AddOns, EventMapping,
    Data, Ready, Finish, Progress
};

// The crossroad's choices, in its order.
enum class TLibChoice { Themes, Classes, Relations, Properties, Icons, Templates, AddOns, EventMapping, Data, Schemes };

// The lists of the wizard (the link lists show the focused owner's links).
enum class TLibView {
    Schemes, Themes, Classes, ClassProps, ClassRels, ClassThemes, Relations, RelationProps, RelationThemes,
    Properties, PropertyThemes, Icons, Templates, AddOns, Data
};

class TfrmLibrary : public TQVC_Form {
    Q_OBJECT
public:
    explicit TfrmLibrary(QWidget* parent = nullptr);
    ~TfrmLibrary() override;

    std::string ClassName() const override { return "TfrmLibrary"; }
    int GetOpenSecurityLevel() const override { return 3; }
    int GetEditSecurityLevel() const override { return 3; }
    // Any open database: the welcome page tells a user who is no administrator,
    // and a database without a chosen solution imports into the common one.
    bool CanUseConnection(const TConnectionRec* connection, const TKartexOpenDatabase* session) const override {
        return connection && session;
    }
    void ApplySecurityLevel(int) override {}
    void SetConnection(TConnectionRec* connection) override;
    void AfterLanguageChange() override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;

    void Next();
    void Back();
    void ShowPage(TLibPage page);
    TLibPage Page() const;
    TLibChoice Choice() const;
    void Choose(TLibChoice choice);
    void LoadCompInfo(const std::string& stream);
    // Checks or unchecks a list entry as a click does (rules and refusals).
    void CheckEntry(TLibView view, int index, bool on, bool shift = false);
    void SelectAll();
    void SetAdminMode() { adminMode_ = true; }

    TLibraryDescription Library;
    // Add-on locations of the last import, quoted, comma-separated.
    std::string ImportedAddOns;
    // Called 500 ms after a successful import with the window's connection.
    std::function<void(TConnectionRec*)> OnImportDone;

    QStackedWidget* pcMain;
    std::map<TLibPage, QWidget*> Pages;
    QLabel *lbPage, *lbPageHint, *lbDatabase, *lbProgress;
    std::map<TLibChoice, QRadioButton*> Choices;
    QPlainTextEdit *mCrossInfo, *mReady;
    std::map<TLibView, QTreeWidget*> Lists;
    QLabel* lbNote;
    QCheckBox* cbOnlyMainThemes;
    QTextEdit* reReport;
    QProgressBar* pbProgress;
    QPushButton *sbBack, *sbNext, *sbCancel, *sbSelectAll, *sbSaveScript, *sbSaveScheme, *sbSaveSchToFile;

private:
    void BuildPages();
    QWidget* ListPage(TLibPage page, std::initializer_list<TLibView> views);
    QTreeWidget* MakeList(TLibView view, QWidget* parent);
    void BuildButtons();
    void UpdateButtons();
    void RequestCompInfo();
    void FillLists();
    void FillList(TLibView view);
    void ShowLinksOf(TLibView owner, int index);
    void SyncChecks();
    void ItemChanged(QTreeWidgetItem* item);
    void ActivateReadyPage();
    void ApplySchemes();
    void RunImport(bool script);
    void SaveScheme(bool toFile);
    void Finish(const std::string& report);
    void Progress(const std::string& text, int position);
    TLibraryChecks Checks();

    bool adminMode_ = false;
    bool syncing_ = false;
    TLibView focusedOwner_ = TLibView::Classes;
    int focusedIndex_ = -1;
    QTimer timerWait_;
};

TfrmLibrary* LibraryWindow();

}  // namespace kx
