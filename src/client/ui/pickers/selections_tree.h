#pragma once
// TfrmSelsTree: the stored selections of a database as a tree whose folders
// come from the "\" in their names. It loads the list and a selection's
// content, stores, deletes and duplicates selections, checks their names and
// moves them between folders by drag and drop; the embedding window does
// everything about a selection's content through its events.
#include <QPoint>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "client/ui/framework/qvc_frame.h"

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

struct TSelection {
    std::string Db, Id;  // SOL_ID/SELECTION_ID on 4.x, RPL_GUID_DB/RPL_GUID_ID on 3.x
    std::string Caption, Name, Note, UserName;
    bool IsNew = false;
};

class TfrmSelsTree : public TQVC_Frame {
    Q_OBJECT
public:
    using TGetSelection = std::function<void(TfrmSelsTree&, TSelection&, std::string* stream)>;
    using TShowSelection = std::function<void(TfrmSelsTree&, const TSelection*, const std::string* stream)>;
    using TFrameEvent = std::function<void(TfrmSelsTree&)>;
    using TDropOnSelection =
        std::function<void(QTreeWidget* tree, QObject* source, QTreeWidgetItem* target, QTreeWidgetItem* dragged, QPoint)>;

    TfrmSelsTree(QWidget* owner, QMenu* popup, TDropOnSelection onDropOnSelection, TFrameEvent onStored,
                 TGetSelection onGetSelection, TShowSelection onShowSelection, TFrameEvent onBeforeLoad,
                 QWidget* parent);
    ~TfrmSelsTree() override;

    std::string ClassName() const override { return "TfrmSelsTree"; }
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;

    bool LoadSelectionList();
    void LoadSelectionItems();
    // The list's hot tracking follows the client's option.
    void ApplyOptions();
    TSelection* AddSelection();
    bool DeleteSelection();
    bool UploadSelection(QTreeWidgetItem* row);
    bool DuplicateSelection();
    void ValidateSelectionName(const std::string& name);
    bool ConfirmSaveChanges(QTreeWidgetItem* row);
    bool CanStoreSelection();
    bool IsSelectionNode(const QTreeWidgetItem* row) const;
    TSelection* GetFocusedSelection();
    std::vector<std::string> GetFolderPaths() const;
    void SetNodePath(QTreeWidgetItem* row, const std::string& name);
    bool IsStored(QTreeWidgetItem* row) const;
    bool GetSelectionParams(QTreeWidgetItem* row, std::string& text) const;

    // A row for a selection of the list, placed by its name.
    QTreeWidgetItem* AddListRow(const TSelection& selection);
    // Puts a row under the folders its name gives, making missing ones.
    void PlaceByName(QTreeWidgetItem* row);
    // The captions from the top level down to the row, joined by "\".
    std::string FullPath(const QTreeWidgetItem* row) const;
    // Drops the dragged row on a folder, a selection or (nullptr) empty
    // space; false when the drop is refused.
    bool DropRow(QTreeWidgetItem* dragged, QTreeWidgetItem* target, QPoint screenPoint = {});
    TSelection& SelectionOf(QTreeWidgetItem* row) const;
    void SortRows();

    QTreeWidget* vstSelections = nullptr;
    QTimer KeyTimer;
    QTreeWidgetItem* Current = nullptr;
    QTreeWidgetItem* Loading = nullptr;
    bool Modified = false;
    std::string NameError;
    std::string LastPath;
    std::string RememberedKey;
    TFrameEvent OnListLoaded;
    // Test seam for the message boxes.
    std::function<int(const std::string& text, const std::string& caption, int flags, const std::string& detail)>
        ShowMessage;

private:
    int Message(const std::string& text, const std::string& caption, int flags, const std::string& detail = {});
    QTreeWidgetItem* NewRow(QTreeWidgetItem* parent);
    QTreeWidgetItem* FindFolder(QTreeWidgetItem* parent, const std::string& caption, const QTreeWidgetItem* skip) const;
    void TakeRow(QTreeWidgetItem* row);
    void ReadList(const std::string& stream, const std::string* duplicateKey);
    void FocusRow(QTreeWidgetItem* row);
    void SetCurrent(QTreeWidgetItem* row);
    void ShowRowState(QTreeWidgetItem* row);
    void DeleteCurrentRow();
    std::string KeyText(const TSelection& s) const { return s.Db + "," + s.Id; }
    std::vector<std::string> OtherNames(const QTreeWidgetItem* except) const;
    void SelectionRows(QTreeWidgetItem* row, std::vector<QTreeWidgetItem*>& rows) const;

    QWidget* owner_;
    TDropOnSelection onDropOnSelection_;
    TFrameEvent onStored_, onBeforeLoad_;
    TGetSelection onGetSelection_;
    TShowSelection onShowSelection_;
    bool filling_ = false;
    // The row whose store is under way (other answers may come between).
    QTreeWidgetItem* uploading_ = nullptr;
};

}  // namespace kx
