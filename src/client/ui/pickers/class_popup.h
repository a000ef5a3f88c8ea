#pragma once
// TfrmClassPopup: the modal window in which a user picks one class of an
// open database: the class tree loaded level by level from the server, and
// a second list of favourites, recently picked classes and class search
// results, one place at a time.
#include <QPoint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/core/records/client_records.h"
#include "client/ui/pickers/picker_hooks.h"
#include "client/ui/pickers/places_bar.h"
#include "client/ui/framework/qvc_form.h"
#include "common/ui/virtual_tree/virtual_tree.h"

class QAction;
class QLineEdit;
class QSplitter;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolBar;

namespace kx {

class TfrmClassPopup : public TQVC_Form, public TPickerSecondList {
    Q_OBJECT
public:
    TfrmClassPopup();
    ~TfrmClassPopup() override;
    std::string ClassName() const override { return "TfrmClassPopup"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }

    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;
    void AfterLanguageChange() override;
    void AfterOptionsChange() override;

    // Fills the places, takes its place at the point and starts the tree at
    // the database root (or at the initial key).
    void Prepare(QPoint point, const TRPL_KEY* initialKey);
    void ResetTree(const TRPL_KEY& key);
    // Opening a node asks for its children (not while the connection is
    // busy or a refresh runs).
    void RequestChildren(PVirtualNode node);
    // Reads every open level again, one level an answer; closed levels are
    // emptied and load again when opened.
    void Refresh();
    // To the focused class's parent; from the top class of the tree a new
    // top node (its parent class) takes the old one with its open subtree.
    void UpOneLevel();
    // The tree from the database root again.
    void RootLevel();
    // Enables the actions by the window's state.
    void UpdateActions();
    // Sends searchClass for the trimmed text of the search edit.
    void Search();
    // Shows the class tree (kind 1) or a place of the second list.
    void ShowPlace(int placeKind);
    // Adds the focused class to the favourites: its full name is asked for
    // first, and the class is added when the name arrives.
    void AddToFavourites();
    // Removes the focused favourite of the second list; false when none.
    bool RemoveFromFavourites();
    // OK on a class of the tree first asks for its full name, the label of
    // the recorded pick; the window closes when the name arrives.
    void AcceptOk();
    // The modal loop; the window is saved when it closes, the pick recorded only for OK.
    int Execute();
    // A row of the second list (a favourite, recent pick or saved result).
    PVirtualNode AddSecondRow(int placeKind, const TClassData& data);

    // The record of a node of either list.
    TClassData* NodeClass(PVirtualNode node);
    // The focused record of the current list; nullptr when none.
    const TClassData* FocusedClass() const;
    bool Searching() const { return searching_; }
    bool Refreshing() const { return refreshing_; }
    // A request of the window is outstanding (the progress indicator runs).
    bool Waiting() const;
    bool IsPending(PVirtualNode node) const;
    size_t PendingCount() const { return pending_.size(); }

    TVirtualStringTree* vstTree;
    TVirtualStringTree* vstSecond;
    QStackedWidget* nbPlaces;
    QLineEdit* edSearch;
    QPushButton* sbOK;
    QPushButton* sbCancel;
    TOutlookBar* obPlaces;  // filled by the main window's places provider
    QSplitter* sPlaces;
    QAction* acPLargeIcons;
    QAction* acPSmallIcons;
    QMenu* pumPlaces;
    QToolBar* tbTools;
    QProgressBar* anProgress;
    QAction* acSearch;
    QAction* acUpOneLevel;
    QAction* acRootLevel;
    QAction* acAddToFav;
    QAction* acDelFav;
    QAction* acRefresh;
    QAction* miSelect;
    QMenu* pumList;
    QTimer* TimerRefreshing;
    QTimer* TimerRefreshingRoot;

private:
    void CreateActions();
    bool Busy() const;
    void UpdateProgress();
    void SendChildrenRequest(PVirtualNode node);
    void FetchRecord(PVirtualNode node);
    void ReadRecord(const std::string& stream);
    void MergeChildren(PVirtualNode parent, const std::string& stream);
    void AfterRefreshStep();
    void CollectOpenLevels(PVirtualNode node);
    void RefreshTick();
    void RefreshRootTick();
    void DeleteTreeNode(PVirtualNode node);
    void ForgetSubtree(PVirtualNode node);
    PVirtualNode AddNode(TVirtualStringTree* tree, PVirtualNode parent, const TClassData& data, int placeKind);
    void ReadChildren(PVirtualNode parent, const std::string& stream);
    void ReadSearchResults(const std::string& stream);
    void DropPending(PVirtualNode node);
    void CloseWithFullName(const std::string& fullName);
    void SaveWindow(bool recordPick);
    void SortChildren(PVirtualNode parent);
    int PlaceOf(PVirtualNode node) const;

    struct TNodeRecord {
        TClassData Data;
        int Place = 1;  // the class tree; second-list rows carry their place kind
    };
    std::map<PVirtualNode, TNodeRecord> records_;
    std::vector<PVirtualNode> pending_;
    bool searching_ = false;
    bool addingFavourite_ = false;
    bool closingOk_ = false;
    bool saved_ = false;
    bool refreshing_ = false;
    PVirtualNode fetched_ = nullptr;          // the node whose own record is asked for
    std::optional<TClassData> movedRoot_;    // the old top class while going up
    std::string fullName_;
    int place_ = 1;
};

// The picked class's key; empty when none was picked, when the root (the
// database) was picked, or without a connection.
TRPL_KEY SelectClassKey(TConnectionRec* connection, QPoint point, const TRPL_KEY* initialKey,
                        const std::string& caption);
// True and the whole record when a class was picked; the record is unchanged otherwise.
bool SelectClass(TConnectionRec* connection, QPoint point, TClassData& data, const std::string& caption);

}  // namespace kx
