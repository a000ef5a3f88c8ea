#pragma once
// TfrmGroupActions: the modal wizard that applies one action to a set of
// objects. A header (page title and hint), twenty pages of which one shows
// at a time, and two buttons whose meaning follows the page: the user picks
// an action, gives its parameters, confirms, waits for the one command and
// sees the resulting set. The records belong to the caller; the wizard
// updates their name, class, icon and state in place.
#include <QAction>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "client/ui/framework/qvc_form.h"
#include "client/ui/groupactions/group_action_kinds.h"
#include "client/ui/groupactions/group_documents.h"
#include "common/records/object_records.h"

class QCheckBox;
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

// A field that opens a picker: panel, picture, "..." button, read-only text.
struct TGroupChooserField {
    QFrame* Panel = nullptr;
    QLabel* Picture = nullptr;
    QToolButton* Button = nullptr;
    QLineEdit* Text = nullptr;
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
};

// Opens the wizard modally on the caller's connection over the set; true
// when it was closed with Close.
bool ShowGroupActions(TConnectionRec* connection, const TGroupObjects& objects, uint8_t initialAction);

}  // namespace kx
