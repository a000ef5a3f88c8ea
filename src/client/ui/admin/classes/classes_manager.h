#pragma once
// TfrmKxcClasses: the administrator's classes manager. Its tree shows the
// database as the root, the solutions as groups and the classes under their
// groups, nested by their parent classes and loaded level by level; a
// filter narrows the groups to one solution. The right half shows the
// focused class on six pages, filled part by part from the class detail
// requester, where the class's valid children, juncture, default parent and
// templates are changed.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QGroupBox>

#include "client/core/records/client_records.h"
#include "client/ui/framework/qvc_form.h"
#include "client/ui/shortcuts/shortcut_from_control.h"
#include "common/records/object_records.h"
#include "common/ui/virtual_tree/virtual_tree.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;

namespace kx {

class TClassDetailCMM;
class TPictureList;

// A group of exclusive choices with an index (-1 none), as the detail
// pages show the class's flags and naming rule.
class TChoiceGroup : public QGroupBox {
public:
    explicit TChoiceGroup(QWidget* parent = nullptr);
    void SetItems(const std::vector<std::string>& items);
    int ItemIndex() const;
    // An index out of range leaves no choice.
    void SetItemIndex(int index);
    std::vector<QRadioButton*> Buttons;
};

class TfrmKxcClasses : public TQVC_Form, public TShortCutRecordSource {
    Q_OBJECT
public:
    explicit TfrmKxcClasses(QWidget* parent = nullptr);
    ~TfrmKxcClasses() override;

    std::string ClassName() const override { return "TfrmKxcClasses"; }
    int GetSecHideIndex() const override { return 10; }
    int GetOpenSecurityLevel() const override { return 1; }
    int GetEditSecurityLevel() const override { return 3; }
    bool HandlesOwnRefresh() const override { return true; }
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;
    void RefreshData() override { Reload(); }
    void ApplySecurityLevel(int level) override;
    void DoRefreshEvent(const TRefreshEvent& event, int eventId, int& status) override;
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    // The focused class (the root row: the database) as a shortcut's record.
    std::optional<TShortCutRecord> ShortCutRecordOf(const QWidget& control) const override;
    void AfterLanguageChange() override;
    void AfterOptionsChange() override;

    struct TClassNode {
        TClassData Data;
        bool Group = false;
    };

    // --- Tree ---
    void Reload();
    void LoadChildren(PVirtualNode node);
    void ApplyFilter();
    // The record of a node; null for none.
    TClassNode* NodeData(PVirtualNode node) const;
    PVirtualNode FindNode(const TRPL_KEY& key) const;
    bool Loading(PVirtualNode node) const;
    void UpdateActions();

    // --- Tree actions ---
    void DeleteSelected();
    void UndeleteSelected();
    void SynchroChildren();
    void SynchroObjects();
    void RequestSecurity();
    void NewForm();
    void SetShowDeleted(bool show);
    // Where a drag would drop: onto the target node, or above or below it.
    enum TDropMode { dmNowhere, dmOnNode, dmAbove, dmBelow };
    // Whether the nodes of source (a class tree) may be dragged over target.
    bool CanDragOver(const TVirtualStringTree* source, PVirtualNode target, TDropMode mode) const;
    // The mouse and drag events of the tree's viewport; true when taken.
    bool HandleTreeEvent(QEvent* event);
    // Where a drop at the point of the viewport falls relative to the node.
    TDropMode DropModeAt(PVirtualNode node, QPoint viewportPoint) const;
    // Moves the selected classes of source under the drop's new parent;
    // false (after the warning) when the move is refused.
    bool DropClasses(TVirtualStringTree* source, PVirtualNode target, TDropMode mode);
    // Shows a message and gives the answer; the message boxes unless set.
    std::function<int(uint8_t kind, const std::string& text, const std::string& detail)> ShowMessage;
    // (connection, class key, mode 0): opens the form designer for a new form of the class.
    std::function<void(TConnectionRec*, const TRPL_KEY&, int)> OnNewForm;

    // --- Detail ---
    // The icon of the shown class in the header, when the session has it.
    void ShowIcon();
    // Looks up the class icons of the loaded nodes again and repaints the
    // tree, for icons that arrived after the nodes.
    void ShowNodeIcons();
    // Runs the detail timer's work now (the timer starts it after a focus change).
    void DetailTimerFired();
    // Loads the shown class again.
    void ReloadDetail();
    bool DetailLoading() const;
    const TRPL_KEY& ShownKey() const { return shownKey_; }
    TClassDetailCMM& Detail() const { return *detail_; }

    // --- Detail actions; the pickers' choices come in through the second forms ---
    // The property or relation editor, which saves, for the one selected row.
    void EditProperty();
    void EditRelation();
    void AnyValidChildrenClicked();
    void AddValidChild();
    void AddValidChild(const TClassData& chosen);
    void RemoveValidChildren();
    void NewJuncture();
    void NewJuncture(const TClassData& chosen);
    void DisconnectJuncture();
    void PickDefaultParent();
    void SetDefaultParent(const TObjectData& chosen);
    void UseJuncturedParentClicked();
    void SelectObjects();
    // Uploads the file in place of the selected template (replace) or as a new one.
    void UploadTemplateFile(const std::string& fileName, bool replace);
    void LoadTemplateFromFile();
    void NewTemplateFromFile();
    void SaveTemplatesToFolder(const std::string& folder);
    void SaveTemplatesToFile();
    void DeleteTemplate();
    int DownloadsOutstanding() const { return downloads_; }
    int StatementsPending() const { return sqlPending_; }
    // Records of the detail lists' rows.
    const TTemplateInfo* TemplateOf(PVirtualNode node) const;

    bool ShowDeleted = true;
    TVirtualStringTree* vstTree = nullptr;
    QComboBox* cmbSol = nullptr;
    QAction *acRefresh, *acNew, *acEdit, *acDelete, *acUndelete, *acSynchroChildren, *acSynchroObjects, *acSecurity,
        *acNewForm, *acSelectObjects, *miShowDeleted;
    QAction *acChangeIcon, *acAddProp, *acDelProp, *acEditProp, *acAddRel, *acDelRel, *acEditRel, *acAddValidChild,
        *acRemoveValidChild, *acTmplLoadFromFile, *acTmplNewFromFile, *acTmplSaveToFile, *acDelTemplate;

    // Header
    QWidget* pnlDetailHead;
    QLabel *lbNoDetail, *imgIconLarge, *imgIconSmall, *lbName, *lbDBGUIDCap, *lbDBGUID, *lbRecGUIDCap, *lbRecGUID,
        *lbJunctureInfo;
    QLineEdit* edName;
    QPushButton* btnSelectIco;
    TChoiceGroup* gbFixedName;
    // Pages
    QTabWidget* pgDetail;
    QWidget *tsInfo, *tsProperties, *tsRelations, *tsConstraints, *tsJuncture, *tsTemplates;
    QLabel* lbLastUpdate;
    QPlainTextEdit* mNote;
    QCheckBox *cbStateFlag, *cbSystemFlag;
    TVirtualStringTree *vstProperties, *vstRelations;
    QLabel* lbWarningStruct1;
    TChoiceGroup *rgClassType, *rgClassUsage, *rgTreeDisplay;
    QGroupBox *gbValidParents, *gbValidChildren;
    TVirtualStringTree *vstValidParents, *vstValidChildren;
    QCheckBox* cbAnyValidChildren;
    TVirtualStringTree* vstJuncture;
    QLabel *lbWarningStruct2, *lbDestShadowCap, *lbDestShadowName, *lbDestShadowCap2, *lbDestShadowDB, *lbDestShadowID,
        *lbCurrentMapCap, *lbDefaultParent;
    QGroupBox* gbDefaultParent;
    QCheckBox* cbUseJuncturedParent;
    QLineEdit* edDefaultParent;
    QPushButton *btnDefaultParent, *btnNewJuncture, *btnDisconnectJuncture;
    TVirtualStringTree* vstTemplates;
    QTimer* TimerDetail = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTree();
    void InstallDragDrop();
    void BuildActions();
    void FillSolutionFilter();
    // The root's classes, asked again later while the connection is busy.
    void LoadRoot();
    void ReadChildren(const std::string& params, const std::string& stream);
    void ReadClassAnswer(const std::string& stream);
    void DeleteNodesOf(const std::string& stream);
    void ClassMoved(const std::string& params);
    PVirtualNode AddClassNode(PVirtualNode parent, TClassNode record);
    PVirtualNode GroupNode(PVirtualNode root, int64_t solId);
    bool GroupShown(const TRPL_KEY& key) const;
    void SortChildren(PVirtualNode parent);
    int32_t IconIndexOf(const TClassData& data) const;
    bool Hidden(const TClassData& data) const;
    // The selected nodes that stand for classes (root and groups left out).
    std::vector<PVirtualNode> SelectedClasses() const;
    std::string KeysDocument(bool undelete) const;
    void LaterInfo(const std::string& text, bool endProgress);
    // A message of kind (mtWarning, ...): a box with caption and flags when
    // flags is given, else the message dialog.
    int Tell(uint8_t kind, const std::string& text, const std::string& detail = {}, const std::string& caption = {},
             int flags = -1);

    // Detail
    QWidget* BuildDetail();
    QWidget* BuildHeader();
    void BuildPages();
    void BuildConstraintsPage();
    void BuildJuncturePage();
    void BuildTemplatesPage();
    // The captions of the header and the pages in the current language.
    void ApplyDetailTexts();
    void ClearDetail();
    void DetailFocusChanged();
    void DetailResponse();
    void DetailFinished();
    void FillHeader();
    void FillValidParents();
    void FillValidChildren();
    void FillJuncture();
    void FillClassMap();
    void FillTemplates();
    void SetPagesEnabled(bool enabled);
    void UpdateListActions();
    // Sends one statement of the shown class; true when sent.
    bool SendSql(const std::string& command, const std::string& sql);
    void ReceiveTemplate(const std::string& stream);
    // An answer to one of the window's statements; the last one reloads the detail.
    void StatementAnswered();

    std::deque<TClassNode> records_;
    std::vector<PVirtualNode> loading_;
    PVirtualNode dropTarget_ = nullptr;
    std::unique_ptr<TClassDetailCMM> detail_;
    TRPL_KEY shownKey_;
    bool detailShown_ = false;
    int downloads_ = 0;
    int sqlPending_ = 0;
    std::string downloadFolder_;
    bool destroying_ = false;
    QPoint dragStart_;
    // The session's small icon images, which the tree takes with the connection.
    const TPictureList* images_ = nullptr;
};

// After the icons of a session are loaded: every classes manager and class
// tree of that database shows its class icons again.
void ShowClassesManagerIcons(TKartexOpenDatabase& session);

}  // namespace kx
