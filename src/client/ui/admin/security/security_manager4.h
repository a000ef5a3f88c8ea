#pragma once
// TfrmSecurityMng4: users, groups and the rights of groups on a 4.x
// database. The users page lists every group with its users; six rights
// pages show one row per record of the chosen solution and one column per
// group. Changes stay in the window until they are saved with one
// updateSecurity document.
#include <QIcon>
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "client/core/security/security_document.h"
#include "client/core/security/security_rights_rules.h"
#include "client/ui/framework/qvc_form.h"

class QAction;
class QDialog;
class QMenu;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

struct TObjectData;
class XmlDocument;

enum class TGroupTemplateState { gtsNone, gtsExtension, gtsCathegory, gtsName };

class TfrmSecurityMng4 : public TQVC_Form {
    Q_OBJECT
public:
    explicit TfrmSecurityMng4(QWidget* parent = nullptr);
    ~TfrmSecurityMng4() override;

    std::string ClassName() const override { return "TfrmSecurityMng4"; }
    bool CanUseConnection(const TConnectionRec* connection, const TKartexOpenDatabase* session) const override;
    std::string GetHelpTopic(const std::string& topic) const override;
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    int GetRequesterFlag() const override { return 1; }
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& r) override;
    void ProcessStream(TPrcResponse& r) override;

    // A "security" answer; the window closes instead when a save came back
    // to a close request.
    void LoadSecurityDocument(const std::string& bytes);
    std::string RequestParams() const;
    // F5: a reload of the active rights page (its focused row), or a full
    // load on the users page or the first time.
    void Refresh();
    // Sends every change; the answer reloads the window.
    void Post();

    // --- users page ---
    void AddGroup();
    void EditGroup();
    void DeleteGroup();
    void AddUser();
    void EditUser();
    void DeleteUser();
    // The effect of dropping a user row on a group row (nullptr: the row of
    // users without a group).
    void MoveUserToGroup(TScUser* user, TScUser* group);
    // Links the user to a record; refused when another user has it.
    bool LinkUserObject(TScUser& user, int objectId, const std::string& objectName);
    TScUser* FocusedUsersItem(int* kind = nullptr) const;
    QTreeWidgetItem* UsersRowOf(const TScUser* item) const;
    QTreeWidgetItem* UndefinedRow() const { return undefinedRow_; }

    // --- rights pages ---
    QTreeWidget* Grid(TSecurityTableType kind) const { return grids_[static_cast<int>(kind)]; }
    // The values of a group's cell on a grid row (defaults without an item).
    TSecRights CellValues(TSecurityTableType kind, QTreeWidgetItem* row, const TScUser& group) const;
    // Toggles right n of the column's group on the rows (the selected ones,
    // else the focused one).
    void ToggleCell(TSecurityTableType kind, QTreeWidgetItem* row, int column, int n);
    // R W I D M keys on the focused grid.
    bool KeyRight(TSecurityTableType kind, int key);
    void SetAllRights(TSecurityTableType kind, int column, int value);
    // The group a rights column shows; nullptr for a fixed column.
    TScUser* ColumnGroup(TSecurityTableType kind, int column) const;
    int FixedColumns(TSecurityTableType kind) const;
    void SetGroupTemplateState(TGroupTemplateState state, bool force = false);
    void ChooseSolution(int solId);

    TScUserList Users, Groups;
    std::vector<TScClass> Classes;
    std::vector<TScProperty> Properties;
    std::vector<TScRelation> Relations;
    std::vector<TScTemplate> Templates;
    std::vector<TScSolution> Solutions;
    std::vector<TScObject> Objects;
    std::array<TSecRightsTable, 6> Rights;
    bool Modified = false, CloseRequested = false, Reloading = false;
    std::deque<TScUser*> FullNameQueue;
    TGroupTemplateState GroupTemplateState = TGroupTemplateState::gtsNone;
    // The page and row the pending reload is for; no page: a full load.
    int RefreshGrid = -1;
    TSecReloadRequest RefreshRequest;

    // Message boxes (MsgDlg by default): gives the button pressed.
    std::function<int(uint8_t type, const std::string& text, const std::string& detail)> ShowMessage;
    // Runs a group or user dialog modally (exec by default): true on OK.
    std::function<bool(QDialog& dialog)> RunDialog;
    // Chooses a record for a user's link (the object picker by default).
    std::function<bool(TObjectData& data)> PickObject;
    // Opens the rights dialog of a record (ShowSecurityRightsDialog by default).
    std::function<bool(const TRPL_KEY& key, TSecurityTableType kind)> ShowRightsDialog;

    QAction *acRefresh, *acPostHidden, *acCancelHidden;
    QAction *acAddUser, *acEditUser, *acDelUser, *acAddGroup, *acEditGroup, *acDelGroup;
    QAction *acRead, *acWrite, *acInsDel, *acMove, *acAllowAll, *acDisallowAll;
    QAction *acGroupByNone, *acGroupByExtension, *acGroupByCathegory, *acGroupByName;
    QToolButton *btnSelSol, *btnGroupBy;
    QMenu *apmSolutions, *apmGroupBy, *apmEditRights;
    QTabWidget* aopMain;
    QWidget *aopUsers, *aopSolutions, *aopProperties, *aopRelations, *aopClasses, *aopObjects, *aopTemplates;
    QTreeWidget* vstUsers = nullptr;

protected:
    void DoClose(TCloseAction& action) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QTreeWidget*, 6> grids_{};
    std::array<QWidget*, 6> pages_{};
    // Per grid, the index in Groups of each group column.
    std::array<std::vector<int>, 6> columnGroups_;
    bool closing_ = false;
    std::string lastCommand_;  // the failure message names it
    QTreeWidgetItem* undefinedRow_ = nullptr;
    bool firstLoad_ = true;
    bool fetchingName_ = false;
    // The context menu's grid and column.
    int menuKind_ = -1, menuColumn_ = -1;
    // The press of a click on a rights icon.
    QTreeWidgetItem* pressRow_ = nullptr;
    int pressColumn_ = -1, pressIcon_ = -1;

    void BuildActions();
    void BuildUsersPage();
    void BuildRightsPages();
    void UpdateActions();
    int Message(uint8_t type, const std::string& text, const std::string& detail = {});
    bool Exec(QDialog& dialog);
    // Empties lists as the pending reload asks, before an answer is read.
    void EmptyForLoad();
    void EmptyAll();
    void RebuildUsers();
    QTreeWidgetItem* AddUsersRow(QTreeWidgetItem* parent, TScUser* item, int kind);
    void ShowUsersRow(QTreeWidgetItem* row);
    // Paints the row under a drag over the users list as the drop target.
    void ShowUsersDropTarget(QEvent* event);
    void SortUsersAndGroups();
    void BuildPage(TSecurityTableType kind);
    // The image of a grid row: the record's icon, kind or solution picture.
    QIcon RowImage(TSecurityTableType kind, size_t index) const;
    QIcon SolutionImage(int solId) const;
    size_t EntryCount(TSecurityTableType kind) const;
    void ReadEntries(const XmlDocument& doc);
    void DropReloadedEntries();
    void RebuildGroupColumns();
    void ShowGridRow(TSecurityTableType kind, QTreeWidgetItem* row);
    void RebuildSolutionsMenu();
    bool SendSecurity(const std::string& command, const std::string* stream);
    // The table of the page, its record key (solId, id) of a row, and the
    // class right that limits an object row.
    bool RowKey(TSecurityTableType kind, QTreeWidgetItem* row, int& solId, int& id) const;
    const TSecRightsItem* ClassRightOf(QTreeWidgetItem* row, const std::string& group) const;
    void StoreCell(TSecurityTableType kind, QTreeWidgetItem* row, const TScUser& group, const TSecRights& values);
    std::vector<QTreeWidgetItem*> TargetRows(QTreeWidget* grid) const;
    void RemoveGroupRights(const std::string& group);
    void NextFullName();
    bool ChooseUserObject(int& id, std::string& name);
    void OpenRowRights(TSecurityTableType kind, QTreeWidgetItem* row);
    void ShowRightsMenu(TSecurityTableType kind, QPoint pos);
    int AskSave();
    void MarkModified();
    TSecurityTableType ActiveKind(bool& onRights) const;
};

}  // namespace kx
