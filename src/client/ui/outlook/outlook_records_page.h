#pragma once
// The records page of the synchronisation wizard: the database list and the
// mail-client list side by side (row i of each forms one pair), a detail
// pane under each, the action menu with its join submenu, double click to
// change a pair's action and drag and drop of an Outlook row onto an object
// to join the two. The rows themselves are the comparison's; the lists show
// them by index.
#include <QObject>

#include <functional>

#include "client/core/outlook/outlook_pairing.h"

class QAction;
class QMenu;
class QMimeData;
class QSplitter;
class QWidget;

namespace kx {

class TImageList;
class TOutlSyncSetting;
class TVirtualStringTree;
struct TVirtualNode;

// The mime type of a dragged pair row.
inline constexpr const char* kSyncRowMimeType = "application/x-kx-osync-row";

// Owned by the window; the widgets it makes belong to the page.
class TOutlookRecordsPage : public QObject {
    Q_OBJECT
public:
    TOutlookRecordsPage(QWidget* page, std::function<TOutlookSyncCompare*()> compare,
                        std::function<const TOutlSyncSetting*()> setting);
    ~TOutlookRecordsPage() override;

    // The database row's icon (the object's class icon); none when unset.
    std::function<QIcon(const TSyncRow&)> DatabaseIcon;
    // The wizard's kind images (ilOutlook, index = kind) and action images
    // (index = action code); no images while unset.
    const TImageList* OutlookImages = nullptr;
    const TImageList* ActionImages = nullptr;

    // Shows the comparison's rows again (after loading, a join, a run).
    void Fill();
    void Clear();
    // Focuses and selects the pair at row in one list; the other follows.
    void FocusPair(int row, bool outlookSide);
    int FocusedRow(bool outlookSide) const;

    // Double click on one side: the pair's next action.
    void ToggleAction(bool outlookSide);
    // The menu is about to open: enables the items of the focused pair and
    // builds the join submenu.
    void PreparePopup();
    // An action item: the focused pair gets the code on its side.
    void ChooseAction(int action);
    void AllNone();
    // A join submenu entry: the focused pair with the candidate row.
    void JoinWithCandidate(int candidateRow);
    // Drag and drop inside the lists: the data of a drag started in a list,
    // whether dropping it on the row under point of a list is accepted, the drop.
    QMimeData* DragData(TVirtualStringTree* source) const;
    bool DragAccepted(TVirtualStringTree* target, const QMimeData* data, QPoint viewportPoint) const;
    bool Drop(TVirtualStringTree* target, const QMimeData* data, QPoint viewportPoint);

    TVirtualStringTree *vstDatabase = nullptr, *vstOutlook = nullptr;
    TVirtualStringTree *vstTDetail = nullptr, *vstODetail = nullptr;
    QSplitter* spHalves = nullptr;
    QMenu* pumChangeAction = nullptr;
    QMenu* miJoin = nullptr;
    QAction *miNone = nullptr, *miInsOutlook = nullptr, *miUpdOutlook = nullptr, *miDelOutlook = nullptr,
            *miInsDB = nullptr, *miUpdDB = nullptr, *miAllNone = nullptr;
    bool JoinFromDatabaseList() const { return joinDatabaseSide_; }
    // The left half's share of the page width, in percent.
    int LeftPercent() const { return leftPercent_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLists(QWidget* page);
    void BuildMenu();
    void SetUpList(TVirtualStringTree* list);
    QVariant CellData(bool outlookSide, TVirtualNode* node, int column, int role) const;
    // One height for the rows of both lists, with or without an icon.
    int RowHeight() const;
    std::string Hint(bool outlookSide, const TSyncRow& row, bool actionColumn) const;
    void FocusChanged(bool outlookSide);
    void FillDetailPane(bool outlookSide, int row);
    bool IsCompanyRow(const TSyncRow& row) const;
    TSyncRow* Row(bool outlookSide, int row) const;
    TVirtualNode* NodeOfRow(TVirtualStringTree* list, int row) const;
    // The row of the list's node at point; -1 when none.
    int RowAt(TVirtualStringTree* list, QPoint viewportPoint) const;
    int DraggedRow(const QMimeData* data) const;
    void Join(int dRow, int oRow, bool focusOutlook);
    void Repaint();
    QIcon KindImage(int kind) const;
    void StartDrag(TVirtualStringTree* list);
    void ApplyLeftPercent();

    std::function<TOutlookSyncCompare*()> compare_;
    std::function<const TOutlSyncSetting*()> setting_;
    bool resyncGuard_ = false;  // the page itself moves the focus or fills the lists
    bool scrollGuard_ = false;
    bool joinDatabaseSide_ = false;
    int leftPercent_ = 50;
    QWidget* page_ = nullptr;
    QPoint pressAt_;
    TVirtualStringTree* pressedList_ = nullptr;
};

}  // namespace kx
