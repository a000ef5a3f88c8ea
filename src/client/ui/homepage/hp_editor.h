#pragma once
// TfrmHPEditor: the window in which the buttons of a database's home page
// are arranged. Administrators (level above 0) edit the solution's user
// buttons and any user's layout; users arrange the default and user
// buttons into categories for themselves. Everything is fetched and stored
// one request at a time through a queue.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/framework/qvc_form.h"
#include "common/templates/homepage/hp_admin_rows.h"
#include "common/templates/homepage/hp_buttons.h"
#include "common/templates/homepage/hp_documents.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTabBar;
class QTabWidget;
class QToolButton;
class QWidget;

namespace kx {

class THPGrid;

class TfrmHPEditor : public TQVC_Form {
    Q_OBJECT
public:
    explicit TfrmHPEditor(QWidget* parent = nullptr);
    ~TfrmHPEditor() override;

    std::string ClassName() const override { return "TfrmHPEditor"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    void ApplySecurityLevel(int level) override;
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    void AfterLanguageChange() override;
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;

    // Set by the main window before the connection: the location of the
    // home page the user looks at.
    std::string InitialLocation;

    // The boxes the window shows (a test may answer them): kind as MsgDlg.
    std::function<int(uint8_t kind, const std::string& text, const std::string& detail)> MessageBox;
    // The dialogs the window opens (a test may stand in for them).
    std::function<bool(THEButton& button)> EditButtonDialog;
    std::function<bool(TConnectionRec* connection, TUserObject& user, TTemplateParams& entry)> UserDialog;
    // The files of a confirmed import dialog (report, query, buttons), none when cancelled.
    std::function<std::vector<std::string>()> ImportDialog;

    // --- State the window shows (read by tests) ---
    bool AdministratorMode() const { return admin_; }
    bool LayoutLoaded() const { return layoutLoaded_; }
    bool LayoutModified() const { return layoutModified_; }
    bool UserButtonsModified() const { return userButtonsModified_; }
    bool SupportsButtons() const { return supportsButtons_; }
    int RequestState() const { return state_; }
    bool Idle() const { return queue_.empty() && state_ == 0; }
    const TUserObject& CurrentUser() const { return user_; }
    const TTemplateParams& CurrentTemplate() const { return currentTemplate_; }
    THEButtonList& DefaultButtons() { return defaults_; }
    THEButtonList& UserButtons() { return users_; }
    const std::vector<std::string>& DeletedNames() const { return deleted_; }
    int CategoryCount() const { return static_cast<int>(categories_.size()); }
    THPCategory* Category(int index) const;
    THPCategory* CurrentCategory() const { return current_; }
    const std::string& LayoutDocument() const { return layoutDoc_; }
    const std::string& UserButtonsDocument() const { return userButtonsDoc_; }
    const std::vector<TTemplateParams>& Templates() const { return templates_; }

    THPGrid* CategoryGrid() const { return sgHPCategories; }
    THPGrid* DefaultsGrid() const { return sgDefaults; }
    THPGrid* UsersGrid() const { return sgUsers; }
    THPGrid* DeletedGrid() const { return sgDeleted; }
    QTabBar* CategoryTabs() const { return TabSetCategories; }
    QLineEdit* CategoryCaption() const { return edtCategoryCaption; }

    // --- Operations (actions and menu items run these) ---
    void OpenTemplate(int index);
    void OpenUserHomePage();
    void Save();
    void ResetGrid(int which);  // 0 group else default, 1 default, 2 group
    void SetAsUserDefault();
    void ResetUserDefault();
    void ImportHomePage();
    void AddCategory();
    void DeleteCategory(int tabIndex);
    void SelectCategory(int tabIndex);

    // Editing on the target grid and cell (the context menu's actions).
    void SetTarget(THPGrid* grid, int column, int row);
    void NewButton();
    void EditButton();
    void DeleteItem();
    void CopyItem();
    void PasteItem();
    // A drag from source (its selected cell) dropped on target at a cell
    // (-1, -1 when outside the cells). False when the target refuses it.
    bool AcceptsDrop(THPGrid* target, THPGrid* source) const;
    void DropItem(THPGrid* target, THPGrid* source, int column, int row);
    void UpdateActions();

    QAction *actSave = nullptr, *actOpenUHP = nullptr, *actResetGrid = nullptr, *acResetGridDefault = nullptr,
            *acResetGridGroup = nullptr, *acSetAsUserDefault = nullptr, *acResetUserDefault = nullptr,
            *acImportHomePage = nullptr, *acAddCategory = nullptr, *acDeleteCategory = nullptr, *actNewButton = nullptr,
            *actEditButton = nullptr, *actDeleteButton = nullptr, *actCopy = nullptr, *actPaste = nullptr,
            *actClose = nullptr;
    QToolButton *btnOpen = nullptr, *btnOpenUHP = nullptr;
    // Their places in the tool bar, which shows or hides them.
    QAction *btnOpenItem_ = nullptr, *btnOpenUHPItem_ = nullptr;
    QMenu* pmOpen = nullptr;

protected:
    void DoClose(TCloseAction& action) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWindow();
    void Reset();
    void Queue(const TTemplateParams& entry);
    void SendNext();
    void SendNextStore();
    void HandleBlock(const std::string& block);
    void HandleReportTemplate(const std::string& block);
    void HandleUserRow(const std::string& block);
    void HandleTemplateList(const std::string& block);
    void ReadCurrentLayout();
    void ClearCategories();
    void AppendCategoryTab(THPCategory* category);
    void RefreshInfo();
    void RefillCategoryGrid();
    void RefillRightGrids();
    void SetLayoutModified(bool on);
    void SetUserButtonsModified(bool on);
    void BroadcastHomePageChanged();
    void ShowError(const std::string& text, const std::string& detail);
    // The Name of the item in a cell of a grid; the button when there is one.
    std::string ItemName(THPGrid* grid, int column, int row) const;
    THEButton* ItemButton(THPGrid* grid, int column, int row) const;
    THEButton* FindButton(const std::string& name) const;
    bool HasItem(THPGrid* grid, int column, int row) const;
    void CopyToUserButtons(const THEButton& source, THEIconList* sourceIcons);
    bool AskSaveChanges();
    int Ask(uint8_t kind, const std::string& text, const std::string& detail = {});

    THEButtonList defaults_{"Default"}, users_{"User"};
    std::vector<std::string> deleted_;
    std::vector<std::unique_ptr<THPCategory>> categories_;
    THPCategory* current_ = nullptr;
    TTemplateParams currentTemplate_, userButtonsEntry_, userLayoutEntry_, groupLayoutEntry_;
    std::string defaultsLocation_;
    std::string userButtonsDoc_, layoutDoc_, defaultLayout_, groupLayout_;
    TUserObject user_;
    std::vector<TTemplateParams> templates_;
    std::deque<TTemplateParams> queue_;
    int state_ = 0;
    bool layoutLoaded_ = false, supportsButtons_ = false, admin_ = false, layoutModified_ = false,
         userButtonsModified_ = false;
    int closeAnswer_ = 0;
    THPGrid* targetGrid_ = nullptr;
    int targetColumn_ = -1, targetRow_ = -1;
    int tabMenuIndex_ = -1;

    QTabBar* TabSetCategories = nullptr;
    QLineEdit* edtCategoryCaption = nullptr;
    THPGrid *sgHPCategories = nullptr, *sgDefaults = nullptr, *sgUsers = nullptr, *sgDeleted = nullptr;
    QLabel *lbUserInfo = nullptr, *lbTemplateInfo = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget *tsDefaults = nullptr, *tsUsers = nullptr, *tsDeleted = nullptr, *Panel1 = nullptr;
    QToolButton *tbSetUserHomePage = nullptr, *btnResetGrid2 = nullptr;
};

}  // namespace kx
