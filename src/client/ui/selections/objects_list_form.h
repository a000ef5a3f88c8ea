#pragma once
// TObjectsListForm: what the selections and locks windows share, a flat list
// of objects beside a preview. Rows come from "SelectionItem" documents
// loaded under a set operation, from drops of other object lists and from the
// object picker; the row commands open, show, remove and restore objects.
// The selections window marks its selection changed on every change of the
// rows and asks which of its objects are deleted; the locks window does not.
#include <QIcon>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "client/ui/framework/qvc_form.h"
#include "client/ui/selections/object_rows.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace kx {

class IPreviewPane;
class TBookmarksTree;
class TRecordsMimeData;
struct TVirtualNode;

class TObjectsListForm : public TQVC_Form {
    Q_OBJECT
public:
    explicit TObjectsListForm(QWidget* parent = nullptr);
    ~TObjectsListForm() override;

    int GetSecHideIndex() const override { return 14; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    std::string GetHelpTopic(const std::string& topic) const override;
    void SetConnection(TConnectionRec* connection) override;
    void AfterLanguageChange() override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;

    // Loads a DATASET of objects in mode (TObjectsOperation).
    void LoadObjects(const std::string& stream, uint8_t mode);
    size_t AddObjectRow(const TObjectData& data, bool reuse);
    // The rows of the drop from source's connection; none from another one.
    bool DropObjects(TConnectionRec* source, const std::vector<TObjectData>& rows);
    void ApplyRestoredRecords(const std::string& stream);
    // Bit 0 everything, 1 the caption, 3 panel 1 := text, 4 the row count.
    void UpdateStatus(int bits, const std::string& text = {});
    void UpdateActions();
    // The row indexes of the selected nodes, and of the focused node.
    std::vector<size_t> SelectedRows() const;
    long FocusedRow() const;
    // Selects and focuses the node of the row.
    void FocusRow(size_t row);
    std::string StatusText(int panel) const;

    TObjectRows Rows;
    uint8_t OperationMode = ooReplace;
    TBookmarksTree* vstObjects = nullptr;
    IPreviewPane* Preview = nullptr;
    QWidget* pnlRight = nullptr;
    QWidget* pPreview = nullptr;
    QSplitter* splPreview = nullptr;
    QToolBar* AdvToolBar2 = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* StatusPanels[3] = {};
    QMenu* pumList = nullptr;
    QMenu* pumObject = nullptr;
    QTimer Timer, TimerPreview;
    QAction *actEditObject, *actGotoObject, *actDelObject, *acClearAll, *acAddObject, *actUndeleteObject,
        *actRefreshDetails;
    QToolButton *tbDelObject = nullptr, *tbAddObject = nullptr;

    // The object picker (tests choose without it).
    std::function<bool(TObjectData& data)> PickObject;
    // The error box of the replies (text, caption, detail).
    std::function<void(const std::string&, const std::string&, const std::string&)> ErrorBox;

protected:
    // A change of the rows (the selections window marks its selection).
    virtual void RowsChanged() {}
    // After a load: the window's own follow-up.
    virtual void ObjectsLoaded(uint8_t mode) { (void)mode; }
    // Whether the refresh may run now.
    virtual bool RefreshEnabled() const { return !Rows.Empty(); }
    // Whether the undelete action may run now.
    virtual bool UndeleteEnabled() const { return true; }
    virtual std::string TitleText() const = 0;
    // actRefreshDetails: the locks window asks for the locked objects.
    virtual void RefreshDetails();
    // The list widget's rows follow Rows again (after a change of Rows).
    void ShowRows();
    QAction* MakeAction(const char* name, const std::string& caption, const char* shortcut = nullptr);
    QToolButton* ToolButton(QAction* action);
    // The tool buttons of actions are named by their actions' texts.
    void NameToolButtons();
    const TObjectData* NodeRecord(const TVirtualNode* node) const;
    void RepaintRows();
    void StopTimers();
    // The selected rows as the list's drag (and clipboard) data; null without any.
    TRecordsMimeData* DragRecords() const;

private:
    void CreateList();
    void CreateActions();
    QVariant CellData(TVirtualNode* node, int column, int role) const;
    bool AcceptsRecords(const TRecordsMimeData& records) const;
    void EditObject();
    void GotoObject();
    void DelObject();
    void ClearAll();
    void AddObjectExecute();
    void UndeleteObject();
    void ShowFocusedPreview();
    void TranslateActions();
    std::vector<QIcon> icons_;
};

}  // namespace kx
