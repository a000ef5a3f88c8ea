#pragma once
// TfrmClasses: the class tree of an open database, nested by parent class
// and loaded lazily one request at a time; from it classes are created,
// edited, deleted, moved, synchronised and their rights opened. It is the
// class tree of the 3.x schema and carries the 4.x forms of its requests.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/core/records/client_records.h"
#include "client/ui/framework/qvc_form.h"
#include "common/ui/virtual_tree/virtual_tree.h"
#include "common/xml/xml_document.h"

class QAction;
class QMenu;
class QSplitter;
class QTimer;
class QToolButton;

namespace kx {

class IPreviewPane;
class TPictureList;

class TfrmClasses : public TQVC_Form {
    Q_OBJECT
    Q_PROPERTY(int DetailLayout READ GetDetailLayout WRITE SetDetailLayout)
    Q_PROPERTY(bool DetailVisible READ GetDetailVisible WRITE SetDetailVisible)
    Q_PROPERTY(int DetailSize READ GetDetailSize WRITE SetDetailSize)
public:
    explicit TfrmClasses(QWidget* parent = nullptr);
    ~TfrmClasses() override;

    std::string ClassName() const override { return "TfrmClasses"; }
    int GetSecHideIndex() const override { return 10; }
    int GetOpenSecurityLevel() const override { return 1; }
    int GetEditSecurityLevel() const override { return 2; }
    bool HandlesOwnRefresh() const override { return true; }
    void ApplySecurityLevel(int level) override;
    void DoRefreshEvent(const TRefreshEvent& event, int eventId, int& status) override;
    void RefreshData() override;
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;
    void AfterLanguageChange() override;
    void AfterOptionsChange() override;
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;

    // One top node: the class of the key, or the database for none.
    void ShowFromClass(const TRPL_KEY* key);
    PVirtualNode FindNode(const TRPL_KEY& key) const;
    // Applies a classMoved reply text / a movedClasses DATASET.
    void ClassMoved(const std::string& text);
    void ApplyMovedClasses(const std::string& stream);
    void Refresh();
    void UpOneLevel();
    void DeleteSelected();
    // Sends the move of the selected nodes under the drop's target; false
    // (after the warning) when refused.
    bool DropOnto(PVirtualNode target, bool onNode);
    // Whether the node's children are requested or queued.
    bool Loading(PVirtualNode node) const;
    bool RequestChildren(PVirtualNode node);
    TClassData* NodeData(PVirtualNode node) const;
    // Looks up the class icons of the loaded nodes again and repaints the
    // tree, for icons that arrived after the nodes.
    void ShowNodeIcons();
    void UpdateActions();

    std::function<int(uint8_t kind, const std::string& text, const std::string& caption, int flags)> ShowMessage;
    std::function<void(QObject*, TConnectionRec*, const std::string&)> OnClassMoved;
    std::function<void(QObject*, TConnectionRec*, const std::string&)> OnClassesMoved;
    std::function<void(const TClassData&, TConnectionRec*)> OnNewWindow;
    std::function<void(TConnectionRec*, const TRPL_KEY&, int)> OnNewForm;

    TVirtualStringTree* vstTree = nullptr;
    QAction *acNew, *acNewAtLevel, *acEdit, *acDelete, *acRefresh, *acUpOneLevel, *acRootLevel, *acNewWindow,
        *acSecurity, *acSynchroChildren, *acSynchroObjects, *acNewForm;
    QTimer *TimerRefreshing, *TimerRefreshingRoot, *TimerMoves, *TimerDetail;
    // The preview of the focused class (none when the program has no preview frame).
    IPreviewPane* Preview() const { return preview_; }
    // Shows the focused node's preview now (the detail timer does it after a focus change).
    void ShowPreview();
    // The preview panel: 0 on the right, 1 at the bottom; its width or height.
    int GetDetailLayout() const { return detailLayout_; }
    void SetDetailLayout(int layout);
    bool GetDetailVisible() const { return detailVisible_; }
    void SetDetailVisible(bool visible);
    int GetDetailSize() const;
    void SetDetailSize(int size);
    // What a layout item or button of the tag does: -1 hides the panel, 0 and 1 show it there.
    void ChooseDetail(int tag);
    QMenu *pumList = nullptr, *miDetails = nullptr;
    QAction *miHideDetails, *miDetailsRight, *miDetailsBottom;
    QToolButton *tbHideDetails, *tbDetailsRight, *tbDetailsBottom;
    const TRPL_KEY& PreviewKey() const { return previewKey_; }
    bool Refreshing = false;
    TRPL_KEY KeyToFocus;

private:
    void BuildActions();
    void BuildDetailChoices(QWidget* bar);
    void ArrangeDetail();
    void ShowDatabasePreview();
    void ShowClassPreview(const std::string& stream);
    void ShowPreviewError(const std::string& text);
    PVirtualNode AddNode(PVirtualNode parent, const TClassData& data);
    void Expanded(PVirtualNode node);
    void ReadChildren(const std::string& params, const std::string& stream);
    void ReadClass(const std::string& stream);
    void MergeChildren(PVirtualNode parent, const std::vector<XmlNode>& rows);
    // Deletes the node with its subtree, and every wait and queued load inside it.
    void DropNode(PVirtualNode node);
    void SetImageIndex(TClassData& data) const;
    void MarkDeleted(const TRPL_KEY& key);
    void RequestTopClass();
    void NextRequest();
    void SortChildren(PVirtualNode parent);
    bool Dropped(const TClassData& data) const;
    int Tell(uint8_t kind, const std::string& text, const std::string& caption, int flags);
    void Broadcast(int kind);
    std::vector<PVirtualNode> SelectedWithKey() const;

    std::deque<TClassData> records_;
    std::vector<PVirtualNode> loadingNodes_;
    PVirtualNode classAwaited_ = nullptr;
    PVirtualNode moveTarget_ = nullptr;
    std::optional<TClassData> oldTopClass_;
    std::string movedText_, movedStream_;
    int movesTag_ = 0;
    IPreviewPane* preview_ = nullptr;
    // The session's small icon images, which the tree takes with the connection.
    const TPictureList* images_ = nullptr;
    TRPL_KEY previewKey_;
    QSplitter* split_ = nullptr;
    int detailLayout_ = 0;
    bool detailVisible_ = true;
    int detailSize_ = 0;
};

// The error page of the preview: the text shown as text; a missing text or
// the server's "Template not found." shows the template-not-found message.
std::string ClassPreviewErrorPage(const std::string& text);
// The folder a class's preview is unpacked into.
std::string ClassPreviewFolder(const TRPL_KEY& key);

// The main window's relays: a move answered to one class tree is applied
// by every other class tree window of the same connection.
void RelayClassMoved(QObject* sender, TConnectionRec* connection, const std::string& text);
void RelayClassesMoved(QObject* sender, TConnectionRec* connection, const std::string& stream);

}  // namespace kx
