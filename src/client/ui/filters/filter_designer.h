#pragma once
// TfrmFilterDesigner: the editor of one filter template that the filters
// window embeds. Six pages switched by the check buttons of its tool bar:
// the condition view (an HTML table of the conditions whose links edit
// them; a read-only browser widget, the links never navigate) with its tool
// bar above or below it as the options say, the SQL text, the columns, the
// sort and grouping, the header, and the SQL of a diagnostic run. The host
// reacts to its events (save, run, columns, values to choose).
#include <QTextBrowser>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/filters/filter_condition_view.h"
#include "client/ui/framework/qvc_frame.h"
#include "common/templates/filters/filter_extensions.h"
#include "common/templates/filters/filter_template.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QStackedWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QsciScintilla;

namespace kx {

class TEditorSearchActions;
class TRecordsMimeData;
class TfrmFilterDesigner;

// The condition view: rows are selected by click and keys; a link click is
// handed to the designer instead of being followed.
class TConditionBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit TConditionBrowser(TfrmFilterDesigner& designer, QWidget* parent);
    // The row of a viewport point, -1 outside the table.
    int RowAt(QPoint viewportPoint) const;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    TfrmFilterDesigner& designer_;
};

class TfrmFilterDesigner : public TQVC_Frame {
    Q_OBJECT
public:
    enum TPage { pgCondition = 0, pgSQL = 1, pgColumns = 2, pgSort = 3, pgHeader = 4, pgDebugSQL = 5 };

    // Builds the frame inside the host's panel.
    explicit TfrmFilterDesigner(QWidget* parentPanel);
    ~TfrmFilterDesigner() override;

    std::string ClassName() const override { return "TfrmFilterDesigner"; }

    // --- the host's operations ---
    void ResetView();
    void LanguageChanged();
    void LoadTemplate(const TTemplateStorage& storage, const std::string& stream);
    void Reset();
    void NewFilter(TTemplateHeader header, const TTemplateStorage& storage);
    void SetConditionValue(int condition, int field, const std::string& text);
    std::string SQLText() const;
    void SetSQLText(const std::string& text);
    // 0 while the SQL editor holds text.
    int GetConditionCount();
    bool HasParameters() { return Template.HasParameters(); }
    void SetModified(bool value);
    bool Modified() const { return modified_; }
    // Completes pending edits and writes the filter.
    std::string SaveTemplateToStream();
    // The server's available columns (none: the fixed ones only).
    void LoadAvailableColumns(const std::string* stream);
    void UpdateAvailableColumns();
    // The condition tool bar at the bottom when FilterCondPanelPos is 1,
    // otherwise at the top.
    void ApplyToolbarPosition();
    bool ToolbarAtBottom() const;
    void ShowPage(TPage page);
    TPage CurrentPage() const;
    // The SQL and parameters of a diagnostic run (empty: the page hides).
    void ShowDebugSQL(const std::string& sql, const std::vector<std::string>& lines);

    // --- the condition view ---
    void RenderConditions();
    int GetSelectedRow() const { return selectedRow_; }
    void SelectRow(int row);
    // A key of the view: moves, Insert, Delete, F5.
    bool ViewKey(int key);
    // A "FILTER:i,j" link: the edit of that field.
    void LinkClicked(const std::string& url);
    // Whether the records of a drag may land on a link (one row of a list
    // that carries records); the drop of them onto the link's field.
    static bool AcceptsLinkDrop(const TRecordsMimeData* records);
    void DropOnLink(const std::string& url, const TRecordsMimeData& records);
    // Adds a condition of the menu key after the selected row.
    void AddCondition(const std::string& key);
    void ChooseOperator(int condition, int field, const std::string& code);
    // The value of input field j of condition i, as the value dialog gives it.
    void EnterInputValue(int condition, int field, const std::string& text, uint8_t storedAs, bool updateAllSame);
    // The expression menu of the focused chosen column, filled as it opens.
    void FillExpressionMenu();
    void PopupExpressionMenu(QPoint at);
    // The conditions as the view shows them, without a selection.
    std::string ViewHtml();

    // --- filter files ---
    bool SaveToFile(const std::string& fileName);
    bool LoadFromFile(const std::string& fileName);

    TFilterTemplate Template;
    TTemplateStorage CurrentStorage;
    bool SavingEnabled = true;
    std::string UserName;
    StringList CondExtensions, CondExtensionMenus, ColExtensions, SchemeExtensions;
    TLangLookup Lang = DefaultLangLookup();

    // --- events ---
    std::function<bool(TfrmFilterDesigner&, TTemplateStorage&, const std::string&)> OnPost;
    std::function<void()> OnModified;
    std::function<void(QAction* sender)> OnExecute;
    std::function<bool(QAction* sender)> OnExecuteUpd;
    std::function<void()> OnRequestColumns;
    // Kind (the field's tag), the field, the screen point, the records of a
    // drop (none: the host asks with a picker); true when chosen.
    std::function<bool(int condition, int field, TConditionItemField& f, QPoint at, const TRecordsMimeData* dropped)>
        OnChoose;
    std::function<void(int id, const std::string& colName, int& width)> OnGetColWidth;
    std::function<void()> OnRendered;
    // Whether the session's icon library knows the header's icon.
    std::function<bool(int32_t db, int32_t id)> OnCheckIcon;
    // The value dialog; replaceable where nobody answers it.
    std::function<bool(std::string& value, uint8_t& storedAs, bool& updateAllSame)> ValueDialog;
    // Dialogs of the file actions and messages; replaceable in the same way.
    std::function<std::string(const std::string& proposed, const std::string& filter)> ChooseSaveFile;
    std::function<std::string(const std::string& filter)> ChooseOpenFile;
    std::function<void(const std::string& text, const std::string& detail)> ShowError;

    // --- controls ---
    QToolBar *tlbPages, *tlbPost, *tlbCondition;
    QToolButton *tbCondition, *tbSQL, *tbColumns, *tbSort, *tbHeader, *tbDebugSQL, *tbAddCond;
    QStackedWidget* pcPages;
    QWidget *tsCondition, *tsSQL, *tsColumns, *tsSort, *tsHeader, *tsDebugSQL;
    TConditionBrowser* wbCondition;
    QsciScintilla *seSQL, *seDebugSQL;
    QListWidget* lstDebugParams;
    QTreeWidget *vstColAvail, *vstColumns;
    QLineEdit *edLookup, *mNewColumn, *edMainColWidth, *mColCaption, *edColWidth, *mColExpr;
    QComboBox *cbColSumOp, *cbSort, *cbGroupBy;
    QCheckBox *cbSortDesc, *cbGBSortDesc, *cbPublic;
    QWidget* pSort;
    QLineEdit *edName, *edCathegory, *edVersion, *edLocation, *edSecurity;
    QPlainTextEdit* mDescr;
    QMenu *pumAddCondition, *pumOperators, *miNextConditions, *miSysAttrConditions, *pumColExpr;
    QAction *acExecute, *acExecuteSimple, *acPost, *acPostAsNew, *acLoadFromFile, *acSaveToFile, *acDelCond, *acClearAllCond,
        *acMoveCondUp, *acMoveCondDn, *acDuplicateCond, *acRefreshColumns, *acAddColumn, *acDelColumn, *acMoveColUp,
        *acMoveColDn, *acGetColWidth, *acCopySQL;
    QTimer *TimerUpdateVisual, *TimerExecute, *TimerLookup;
    TEditorSearchActions* SQLSearch;
    // The operator menu's condition and field.
    int MenuCondition = -1, MenuField = -1;
    bool NewNotStored = false;

private:
    void BuildPages();
    void BuildConditionPage();
    void BuildColumnsPage();
    void BuildSortPage();
    void BuildHeaderPage();
    void BuildActions();
    void BuildMenus();
    void LoadExtensions();
    void RebuildView();
    void LoadHeaderFields();
    void LoadColumnsView();
    void UpdateActions();
    void ConditionAction(QAction* action);
    void AddColumnsFromSelection();
    void DeleteSelectedColumns();
    void MoveSelectedColumn(int delta);
    void ColumnFocused(QTreeWidgetItem* item);
    void CommitColumnEdits();
    void WriteSortSettings(int sort, bool sortDesc, int group, bool groupDesc);
    void FillSortChoices();
    void PostFilter();
    void SaveToFileAction();
    void LoadFromFileAction();
    void ApplyStyleSheet();
    std::string ExtensionDisplay(const std::string& tag) const;

    QVBoxLayout* conditionLayout_;
    // The available columns; the tree's items carry their index.
    std::vector<TFilterColumn> available_;
    bool modified_ = false;
    int selectedRow_ = -1;
    int focusedColumn_ = -1;
    bool columnEdited_ = false;
    bool fillingHeader_ = false;
};

}  // namespace kx
