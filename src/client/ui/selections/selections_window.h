#pragma once
// TfrmSelections4: the named selections the server stores for the open
// database. The selections tree on the left stores, lists, duplicates and
// deletes them; the right side shows the open selection: its folder, name
// and note, and its objects in the shared objects list. The user fills the
// list, combines it with another selection by a set operation and runs the
// group actions over its objects; every change marks the selection unsaved.
#include <filesystem>
#include <functional>
#include <string>

#include "client/ui/framework/selection_source.h"
#include "client/ui/selections/objects_list_form.h"
#include "client/ui/templates/report_template_print.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

class TfrmSelsTree;
struct TSelection;

class TfrmSelections4 : public TObjectsListForm, public ISelectionSource {
    Q_OBJECT
    Q_PROPERTY(QString LastSelectionPath READ GetLastSelectionPath WRITE SetLastSelectionPath)
public:
    explicit TfrmSelections4(QWidget* parent = nullptr);
    ~TfrmSelections4() override;
    std::string ClassName() const override { return "TfrmSelections4"; }
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    void SetConnection(TConnectionRec* connection) override;
    void AfterLanguageChange() override;
    void AfterOptionsChange() override;
    void ProcessStream(TPrcResponse& response) override;
    std::optional<TFocusedObjectRow> FocusedObjectRow() const override;

    QString GetLastSelectionPath() const;
    void SetLastSelectionPath(const QString& path);

    // The detail page's full name: the path (with a trailing "\") and the name.
    std::string GetFullName() const;
    void SetFullName(const std::string& name);
    void FillPathList();
    void SetModified(bool flag);
    bool IsModified() const;
    // The tree's callbacks.
    void CollectSelectionData(TSelection& selection, std::string* stream);
    void BeforeSelectionLoad();
    void ShowSelection(const TSelection* selection, const std::string* stream);
    void SelectionSaved();
    // The set operation of tag (1 to 4): the menu of the other selections.
    void MatOperationWithSelections(int tag);
    // Asks for the selection of a row of that menu, loaded in OperationMode.
    void SelectionMenuClick(QTreeWidgetItem* row);
    // A selection dropped on target in the tree: the set operations'
    // menu at the point; the one chosen combines the open selection with target.
    void SelectionDropped(QTreeWidgetItem* target, QPoint at);
    // The list's popup menu opens: a selections menu under each set operation.
    void ListMenuShown();
    // The group action of tag over the selected rows (two or more) or all.
    void GroupActionExecute(int tag);
    // The rows (the selected ones when more than one) as an XML, CSV or DBF file.
    void ExportToFile(const std::filesystem::path& file);
    // The security list: the groups' and users' answers, the entry of a name.
    void ReadSecurityGroups(const std::string& stream);
    void ReadAvailableUsers(const std::string& stream);
    void SetSecurityUser(const std::string& user);
    std::string GetSecurityUser() const;

    TfrmSelsTree* Tree = nullptr;
    QWidget* pnlLeft = nullptr;
    QWidget* pTemplates = nullptr;
    QLabel* pnlCurrentSelection = nullptr;
    QTabWidget* pgcSelection = nullptr;
    QWidget *tabTitle = nullptr, *tabObjects = nullptr;
    QScrollArea* scbDetails = nullptr;
    QComboBox* cmbPath = nullptr;
    QLineEdit* txtName = nullptr;
    QPlainTextEdit* mmoNote = nullptr;
    QTreeWidget* tvwSecurity = nullptr;
    QMenu *ppmSelections = nullptr, *pumSelections = nullptr, *pumRels = nullptr, *pumProps = nullptr,
          *ppmMathFunctions = nullptr, *ppmSelectionList = nullptr, *pumGroupObjects = nullptr;
    QToolButton *tbUpdateChanges = nullptr, *tbObjects = nullptr, *tbSelections = nullptr, *tbRelations = nullptr,
                *tbProperties = nullptr;
    QAction *actAddSelection, *actEditSelection, *actDeleteSelection, *actDuplicateSelection, *actRefreshSelections,
        *actUpdateChanges;
    QAction *acCopy = nullptr, *acPaste = nullptr, *acPrint = nullptr, *acExport = nullptr;
    QAction* SetActions[4] = {};
    // The list popup's selections menus, one per set operation.
    QMenu* ListSetMenus[4] = {};
    QAction* GroupActions[14] = {};
    // Timer tags: 2 the deleted marks are due, 1 a group action is saved, 0 refresh the connection's windows.
    int TimerTag = 0;

    // Set by the window's creator: the other windows of the connection reload.
    std::function<void(TConnectionRec*)> OnRefreshConnection;
    // The wizard (tests run it without the dialog).
    std::function<bool(TConnectionRec*, const std::vector<TObjectData*>&, uint8_t)> RunGroupActions;
    // The report template picker and the export file's question (tests answer them).
    TSelectReportTemplate SelectTemplate;
    std::function<bool(std::string& file)> AskExportFile;

protected:
    std::string TitleText() const override;
    void RowsChanged() override { SetModified(true); }
    void ObjectsLoaded(uint8_t mode) override;
    bool UndeleteEnabled() const override;
    void RefreshDetails() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateLeft();
    void CreateDetail();
    void CreateSelectionActions();
    void CreateGroupActions();
    void CreateOutputActions();
    void TranslateOutput();
    void UpdateOutputActions();
    void CopyExecute();
    void PasteExecute();
    void PrintExecute();
    void ExportExecute();
    // The rows a print or a group action takes: the selected ones when two or more, else all.
    std::vector<size_t> TakenRows(bool all) const;
    void TranslateSelections();
    void TranslateGroupActions();
    void UpdateSelectionActions();
    void UpdateSelectionActionsLater();
    void TimerFired();
    void AddSelectionExecute();
    void DuplicateSelectionExecute();
    void RefreshSelectionsExecute();
    void ShowRight(int page);
    void TextChanged();
    // The other selections under parent (the top level for null), each loaded in mode when picked.
    void BuildSelectionMenu(QMenu* menu, QTreeWidgetItem* parent, const std::string& openName, uint8_t mode);
    std::string OpenSelectionName() const;
    void ApplyDeletedKeys(const std::string& keys);
    QTreeWidgetItem* SecurityCategory(const std::string& text);
    bool loading_ = false;
    // The dropped-on selection's request while the set operations' menu of a drop is open.
    std::string dropParams_;
};

}  // namespace kx
