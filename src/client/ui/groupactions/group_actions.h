#pragma once
// TfrmGroupActions: the modal wizard that applies one action to a set of
// objects. A header (page title and hint), twenty pages of which one shows
// at a time, and two buttons whose meaning follows the page: the user picks
// an action, gives its parameters, confirms, waits for the one command and
// sees the resulting set. The records belong to the caller; the wizard
// updates their name, class, icon and state in place.
#include <QAction>
#include <QTimer>

#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/framework/qvc_form.h"
#include "client/ui/groupactions/group_action_kinds.h"
#include "client/ui/groupactions/group_documents.h"
#include "client/ui/groupactions/group_values.h"
#include "common/records/object_records.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QRadioButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QFrame;

namespace kx {

struct TClassData;
struct TRelationData;
class TListBox;
class TVirtualStringTree;
struct TVirtualNode;
class IVTEditLink;

// A field that opens a picker: panel, picture, "..." button, read-only text.
struct TGroupChooserField {
    QFrame* Panel = nullptr;
    QLabel* Picture = nullptr;
    QToolButton* Button = nullptr;
    QLineEdit* Text = nullptr;
};

// A value grid of one part with its check box.
struct TGroupValueBox {
    TVirtualStringTree* Grid = nullptr;
    QCheckBox* Check = nullptr;
    int Part = 0;
};
// The data, data-to and extension grids of one value, on their panel.
struct TGroupValueBoxes {
    TGroupValueBox Data, DataTo, Extension;
    QWidget* Panel = nullptr;
    TGroupValueBox* begin() { return &Data; }
    TGroupValueBox* end() { return &Extension + 1; }
};

// What the confirmation page shows of the current action.
struct TGroupConfirmItems {
    std::vector<std::string> Lines;  // the confirmation text, line by line
    std::string CountCondition;      // appended to the count phrase
    std::string Parameter;           // shown in double quotes
    std::string Target;
    QPixmap TargetPicture;
    bool TargetBeside = false;       // beside the parameter lines, else below by the picture
};

class TfrmGroupActions : public TQVC_Form {
    Q_OBJECT
public:
    explicit TfrmGroupActions(QWidget* parent = nullptr);
    ~TfrmGroupActions() override;
    std::string ClassName() const override { return "TfrmGroupActions"; }
    int GetOpenSecurityLevel() const override { return 1; }
    int GetEditSecurityLevel() const override { return 1; }
    // Below the window's level the controls are greyed and only Cancel is
    // offered; the header's hint says why.
    void ApplySecurityLevel(int level) override;

    // Takes the set and the initial action (0: the user chooses).
    void Setup(const TGroupObjects& objects, uint8_t initialAction);
    void SelectAction(uint8_t action);
    void ShowPage(int page);
    int CurrentPage() const;
    // The focused row of the action list + 1, 0 without one.
    uint8_t ChosenAction() const;

    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;

    // Pickers the pages open; tests set them to choose without a dialog.
    std::function<bool(QPoint point, TObjectData& data)> PickObject;
    std::function<bool(QPoint point, TClassData& data)> PickClass;
    std::function<bool(QRect rect, int32_t& iconId)> PickIcon;
    std::function<bool(QRect rect, TRelationData& data)> PickRelation;
    // The message boxes (kind, text, detail); the common dialog by default.
    std::function<int(uint8_t kind, const std::string& text, const std::string& detail)> MessageBox;

    TGroupObjects Objects;
    uint8_t Action = gaNone;
    uint8_t InitialAction = gaNone;
    TRPL_KEY KeyA, KeyB, KeyC, KeyD;
    int32_t IconId = 0;
    std::string TargetName;   // the object or class key A names
    int TargetImage = -1;     // its small icon, -1 none

    // Header, body, buttons.
    QLabel* lblTitle = nullptr;
    QLabel* lblHint = nullptr;
    QStackedWidget* pgcBody = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnNext = nullptr;
    QAction *actNext, *actBack, *actProced, *actCancel, *actClose;
    QTreeWidget* vstAction = nullptr;
    // Object pages.
    QLabel* lblRenameTitle = nullptr;
    QLineEdit* txtRename = nullptr;
    QCheckBox* chkRenameAutoInc = nullptr;
    QSpinBox* speRenameCounter = nullptr;
    TGroupChooserField CopyTarget, MoveTarget, ClassField;
    QLabel *lblCopyWarning = nullptr, *lblMoveWarning = nullptr, *lblClassWarning = nullptr;
    QSpinBox* speCopyCount = nullptr;
    QCheckBox *chkCopyProps = nullptr, *chkCopyRels = nullptr, *chkCopyRelProps = nullptr, *chkCopyChildrens = nullptr;
    QPlainTextEdit* mObjNote = nullptr;
    QCheckBox* chObjNoteClear = nullptr;
    QPushButton* btnSelectIcon = nullptr;
    QLabel* imgObjIcon = nullptr;
    // Property pages.
    TObjPropData OldValue, NewValue;  // add and delete: OldValue is the value
    TGroupChooserField AddPropField, EditPropOldField, EditPropNewField, DelPropField;
    QLabel *lblAddPropWarning = nullptr, *lblEditPropWarning = nullptr, *lblEditPropNewWarning = nullptr;
    QLabel* lblDelPropWarning = nullptr;
    QButtonGroup* rgbAddPropCondition = nullptr;
    TVirtualStringTree* vstAddPropValue = nullptr;
    TGroupValueBoxes EditPropOld, EditPropNew, DelProp;
    QCheckBox *chkEditPropAddIfNotExist = nullptr, *chkEditPropOldFindByValue = nullptr, *chkDelPropByValue = nullptr;
    QRadioButton *rbtEditPropLastValue = nullptr, *rbtEditPropNewValue = nullptr;
    QComboBox *cmbEditPropOldKind = nullptr, *cmbEditPropNewKind = nullptr, *cmbDelPropKind = nullptr;
    QLabel *lblEditPropOldKind = nullptr, *lblEditPropNewKind = nullptr, *lblDelPropKind = nullptr;
    QWidget* tabChangeProp = nullptr;
    // The control last entered: a value grid entered again does not start
    // editing anew.
    QPointer<QWidget> LastEnteredControl;
    // Relation pages.
    TGroupChooserField AddRelTarget, AddRelType, EditRelOldTarget, EditRelOldType, EditRelNewTarget, EditRelNewType;
    TGroupChooserField DelRelTarget, DelRelType;
    QLabel *lblAddRelWarning = nullptr, *lblEditRelWarning = nullptr, *lblDelRelWarning = nullptr;
    std::string NameA, NameB, NameC, NameD;  // what the keys name
    int ImageA = -1, ImageC = -1;            // the targets' small icons
    // The relation choosers, built from the server's relation list.
    std::unique_ptr<TListBox> RelTypeChooser, RelTargetChooser;
    bool RelationListRead = false;
    // Confirmation, progress, results.
    QLabel *imgAction = nullptr, *lblResultInfo1 = nullptr, *lblResultRP = nullptr, *lblResultInfo2 = nullptr;
    QLabel *lblResultInfo3 = nullptr, *imgTarget = nullptr, *lblTarget = nullptr;
    QTreeWidget* vstConfirm = nullptr;
    QCheckBox* chkDeleteConfirm = nullptr;
    QLabel* imgProgress = nullptr;
    QTimer tmrProgress;
    QTreeWidget* vstResults = nullptr;
    QTreeWidget* vstNoProced = nullptr;

    // Pieces the action parts share.
    void ShowResult(const std::string& message, const std::string& detail, const std::string* stream);
    void RefreshObjectsFromStream(const std::string& stream);
    void MarkDeletedObjects(const std::string& stream);
    void BuildConfirmation();
    int DbVersion() const;
    void ReadRelationList(const std::string& stream);
    void EndGridEdit(TVirtualStringTree* grid);

protected:
    // A click on the header names the focused control in the caption.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWindow();
    QWidget* BuildFirstPage();
    QWidget* BuildConfirmPage();
    QWidget* BuildProgressPage();
    QWidget* BuildObjectListPage(QTreeWidget*& list, const char* name);
    void BuildObjectPages();
    void Translate();
    void PageShown(int page);
    void UpdateButtons(int page);
    void NextExecute();
    void BackExecute();
    void ProcedExecute();
    void PrepareAction(uint8_t action);
    void SendAction();
    void ProgressTick();
    TGroupConfirmItems ConfirmItems();
    void PlaceConfirmation(const TGroupConfirmItems& items);
    void UpdateObjectNext();
    void OpenTargetPicker(TGroupChooserField& field, QLabel* warning);
    void OpenClassPicker();
    void RequestClassDetail();
    void ShowClassDetail(const std::string& params);
    void OpenIconPicker();
    int Message(uint8_t kind, const std::string& text, const std::string& detail);
    // Property actions.
    void BuildPropertyPages();
    void TranslatePropertyPages();
    void PreparePropertyAction(uint8_t action);
    void SendPropertyAction();
    void PropertyConfirmItems(TGroupConfirmItems& items);
    // 0 cancelled (nothing changes), 1 a property (in chosen, key and name
    // its), 2 the extra row (key and name emptied).
    int ChooseProperty(TGroupChooserField& field, TRPL_KEY& key, std::string& name, const TRPL_KEY& preselect,
                       const std::string& extra, TObjPropData& chosen);
    void PickAddProperty();
    void PickOldProperty();
    void PickNewProperty();
    void PickDelProperty();
    void ApplyEditFindByValue();
    void ApplyEditNewValue();
    void ApplyDelFindByValue();
    void EditNextFromOld();
    TGroupValueTicks Ticks(const TGroupValueBoxes& boxes) const;
    // Value grids.
    TVirtualStringTree* NewValueGrid(const char* name, int columns);
    TGroupValueBoxes NewValueBoxes(const char* prefix, TObjPropData* value, bool newValue);
    void InstallValueGrid(TVirtualStringTree* grid, TObjPropData* value, int part, QCheckBox* check, bool newValue);
    std::shared_ptr<IVTEditLink> CreateValueEditor(TObjPropData& value, int part, TVirtualStringTree* grid,
                                                   TVirtualNode* node, int column);
    void GridEntered(TVirtualStringTree* grid);
    void FocusMoved(QWidget* now);
    void EndBoxesEdit(TGroupValueBoxes& boxes);
    // Relation actions.
    void BuildRelationPages();
    void TranslateRelationPages();
    void PrepareRelationAction(uint8_t action);
    void SendRelationAction();
    void RelationConfirmItems(TGroupConfirmItems& items);
    void PickRelTarget(TGroupChooserField& field, TRPL_KEY& key, std::string& name, int& image, const TRPL_KEY& initial);
    void PickRelType(TGroupChooserField& field, TRPL_KEY& key, std::string& name);
    void ChooseFromList(TListBox* chooser, TGroupChooserField& field, TRPL_KEY& key, std::string& name, int* image);
    void UpdateAddRelNext();
    void UpdateChangeRelNext();
    void UpdateDelRelNext();
};

// Opens the wizard modally on the caller's connection over the set; true
// when it was closed with Close.
bool ShowGroupActions(TConnectionRec* connection, const TGroupObjects& objects, uint8_t initialAction);

}  // namespace kx
