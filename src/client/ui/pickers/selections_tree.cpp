/*
 * Shows stored selections as a tree built from their names and keeps it in step with a server that
 * answers later. Requests go out through SendCommand and SendStream; ProcessStream and
 * ProcessCommand take the answers and update the rows. Current is the row being worked on, Loading
 * the row that shows a waiting note, and uploading_ the row being stored, so these must be reset
 * before their rows are deleted. Modified makes ConfirmSaveChanges ask before the user moves on,
 * and filling_ mutes the selection handler while code changes the tree itself. The content of a
 * selection passes only through the callbacks given to the constructor.
 */
#include "client/ui/pickers/selections_tree.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QHeaderView>
#include <QVBoxLayout>

#include <vector>

#include "client/core/net/prc_response.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/records/record_readers.h"
#include "client/ui/pickers/selection_names.h"
#include "client/ui/framework/requester_link.h"
#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/text/base64.h"
#include "common/text/format_text.h"
#include "common/text/param_list.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// A row and the selection (or folder) it shows; folders sort before
// selections, each by caption.
class TSelectionItem : public QTreeWidgetItem {
public:
    // Folder rows carry this record too, but PlaceByName fills only their Caption and Name, so
    // their Id stays empty.
    TSelection Data;
    bool operator<(const QTreeWidgetItem& other) const override {
        // A row counts as a folder when it has children, the same test that IsSelectionNode makes.
        const bool folder = childCount() > 0, otherFolder = other.childCount() > 0;
        if (folder != otherFolder) return folder;
        return CompareTextUser(text(0).toStdString(), other.text(0).toStdString()) < 0;
    }
};

// The tree hands drops between its rows to the frame.
class TSelectionsTreeWidget : public QTreeWidget {
public:
    explicit TSelectionsTreeWidget(QWidget* parent) : QTreeWidget(parent) {}
    // With drop false this only asks whether the target is acceptable and must change nothing;
    // with drop true it carries out the drop.
    std::function<bool(QTreeWidgetItem* dragged, QTreeWidgetItem* target, bool drop, QPoint global)> OnDrop;

protected:
    void dragMoveEvent(QDragMoveEvent* e) override {
        QTreeWidgetItem* target = itemAt(e->position().toPoint());
        if (e->source() == this && OnDrop && OnDrop(currentItem(), target, false, {}))
            e->acceptProposedAction();
        else
            e->ignore();
    }
    void dropEvent(QDropEvent* e) override {
        QTreeWidgetItem* target = itemAt(e->position().toPoint());
        if (e->source() == this && OnDrop)
            OnDrop(currentItem(), target, true, mapToGlobal(e->position().toPoint()));
        // The handler has already moved the rows. Were a move action reported, Qt's view would
        // remove the dragged rows itself once the drag ends.
        e->setDropAction(Qt::IgnoreAction);
        e->accept();
    }
};

// A missing element and an empty one both give an empty string.
std::string SelectionElementText(const XmlNode& row, const char* name) {
    const XmlNode field = row.child(name);
    return field ? field.text() : std::string();
}

}  // namespace

TfrmSelsTree::TfrmSelsTree(QWidget* owner, QMenu* popup, TDropOnSelection onDropOnSelection, TFrameEvent onStored,
                           TGetSelection onGetSelection, TShowSelection onShowSelection, TFrameEvent onBeforeLoad,
                           QWidget* parent)
    : TQVC_Frame(parent),
      owner_(owner),
      onDropOnSelection_(std::move(onDropOnSelection)),
      onStored_(std::move(onStored)),
      onBeforeLoad_(std::move(onBeforeLoad)),
      onGetSelection_(std::move(onGetSelection)),
      onShowSelection_(std::move(onShowSelection)) {
    setObjectName("frmSelsTree");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tree = new TSelectionsTreeWidget(this);
    vstSelections = tree;
    tree->setObjectName("vstSelections");
    tree->setHeaderHidden(true);
    tree->setColumnCount(2);
    // The names take the width they need; the note of a loading or failed row follows them.
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree->setDragEnabled(true);
    tree->setAcceptDrops(true);
    tree->setDragDropMode(QAbstractItemView::DragDrop);
    if (popup) {
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tree, &QWidget::customContextMenuRequested, this, [tree, popup](QPoint at) {
            if (QTreeWidgetItem* row = tree->itemAt(at)) tree->setCurrentItem(row);
            popup->popup(tree->viewport()->mapToGlobal(at));
        });
    }
    layout->addWidget(tree);
    tree->OnDrop = [this](QTreeWidgetItem* dragged, QTreeWidgetItem* target, bool drop, QPoint global) {
        if (!dragged) return false;
        // A selection as target goes to the embedding window, and only another selection may be
        // dropped on it. Folders and empty space fall through to DropRow.
        if (target && IsSelectionNode(target)) {
            if (!IsSelectionNode(dragged)) return false;
            if (drop && onDropOnSelection_) onDropOnSelection_(vstSelections, vstSelections, target, dragged, global);
            return true;
        }
        // Walking up from the target refuses a folder dropped on itself or on one of its own
        // subfolders. Over empty space target is null and the loop does not run.
        for (QTreeWidgetItem* up = target; up; up = up->parent())
            if (up == dragged) return false;
        return !drop || DropRow(dragged, target, global);
    };
    // A double click loads the row 100 ms later, and another one within that time restarts the
    // wait, so quick repeats cause one load. The current row may change meanwhile, so the handler
    // checks it again.
    KeyTimer.setInterval(100);
    KeyTimer.setSingleShot(true);
    connect(&KeyTimer, &QTimer::timeout, this, [this] {
        QTreeWidgetItem* row = vstSelections->currentItem();
        if (row && row == Current && IsSelectionNode(row) && CanStoreSelection()) LoadSelectionItems();
    });
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] { KeyTimer.start(); });
    connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* was) {
        // Changes made by code while filling_ is set must not start a load, nor must a return to
        // the row that is already Current.
        if (filling_ || now == Current) return;
        // On Cancel the tree goes back to the old row with signals blocked, otherwise this handler
        // would run again. After Yes or No Modified is false, so LoadSelectionItems does not ask a
        // second time.
        if (Modified && was && was == Current && !ConfirmSaveChanges(was)) {
            QSignalBlocker block(vstSelections);
            vstSelections->setCurrentItem(was);
            return;
        }
        LoadSelectionItems();
    });
}

TfrmSelsTree::~TfrmSelsTree() = default;

int TfrmSelsTree::Message(const std::string& text, const std::string& caption, int flags, const std::string& detail) {
    if (ShowMessage) return ShowMessage(text, caption, flags, detail);
    return MsgBox(text, caption, flags, detail);
}

// The cast relies on NewRow creating rows as TSelectionItem; a plain QTreeWidgetItem in this tree
// would break it. The reference points into the row and ends with it.
TSelection& TfrmSelsTree::SelectionOf(QTreeWidgetItem* row) const { return static_cast<TSelectionItem*>(row)->Data; }

// A folder that lost its last child would pass for a selection, which is why PlaceByName and
// DeleteCurrentRow remove emptied folders at once.
bool TfrmSelsTree::IsSelectionNode(const QTreeWidgetItem* row) const { return row && row->childCount() == 0; }

TSelection* TfrmSelsTree::GetFocusedSelection() { return Current ? &SelectionOf(Current) : nullptr; }

// A null row stands for Current. A selection counts as stored once it has an Id.
bool TfrmSelsTree::IsStored(QTreeWidgetItem* row) const {
    if (!row) row = Current;
    return row && !SelectionOf(row).Id.empty();
}

// Built from the bottom up out of the captions shown: "s", then "B\s", then "A\B\s". The Name
// field of the row is not used.
std::string TfrmSelsTree::FullPath(const QTreeWidgetItem* row) const {
    std::string path;
    for (const QTreeWidgetItem* up = row; up; up = up->parent())
        path = up->text(0).toStdString() + (path.empty() ? "" : "\\" + path);
    return path;
}

// Returns false with empty text for a null row or a selection that is still new, which callers
// take as having nothing on the server to act on.
bool TfrmSelsTree::GetSelectionParams(QTreeWidgetItem* row, std::string& text) const {
    text.clear();
    if (!row || SelectionOf(row).IsNew) return false;
    const TSelection& s = SelectionOf(row);
    text = JoinCommaQuoted({"db=" + s.Db, "id=" + s.Id, "user=" + s.UserName, "name=" + FullPath(row)});
    return true;
}

// Collects the selections at and below a row, depth first. DropRow needs them gathered beforehand,
// because placing rows changes the tree being walked.
void TfrmSelsTree::SelectionRows(QTreeWidgetItem* row, std::vector<QTreeWidgetItem*>& rows) const {
    if (IsSelectionNode(row)) rows.push_back(row);
    for (int i = 0; i < row->childCount(); ++i) SelectionRows(row->child(i), rows);
}

std::vector<std::string> TfrmSelsTree::GetFolderPaths() const {
    std::vector<std::string> paths;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* row) {
        // Rows without children are selections and end the walk; a folder is listed before its
        // subfolders.
        if (row->childCount() == 0) return;
        paths.push_back(FullPath(row));
        for (int i = 0; i < row->childCount(); ++i) walk(row->child(i));
    };
    for (int i = 0; i < vstSelections->topLevelItemCount(); ++i) walk(vstSelections->topLevelItem(i));
    return paths;
}

// The excepted row is left out so that a selection keeping its own name is not reported as a
// duplicate of itself.
std::vector<std::string> TfrmSelsTree::OtherNames(const QTreeWidgetItem* except) const {
    std::vector<std::string> names;
    std::vector<QTreeWidgetItem*> rows;
    for (int i = 0; i < vstSelections->topLevelItemCount(); ++i) SelectionRows(vstSelections->topLevelItem(i), rows);
    for (QTreeWidgetItem* row : rows)
        if (row != except) names.push_back(SelectionOf(row).Name);
    return names;
}

QTreeWidgetItem* TfrmSelsTree::NewRow(QTreeWidgetItem* parent) {
    auto* row = new TSelectionItem();
    if (parent)
        parent->addChild(row);
    else
        vstSelections->addTopLevelItem(row);
    return row;
}

// Looks only at direct children of parent, or at the top level when it is null. The skipped row is
// the one being placed, which must not become its own folder.
QTreeWidgetItem* TfrmSelsTree::FindFolder(QTreeWidgetItem* parent, const std::string& caption,
                                          const QTreeWidgetItem* skip) const {
    const int count = parent ? parent->childCount() : vstSelections->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* row = parent ? parent->child(i) : vstSelections->topLevelItem(i);
        // A selection row is never used as a folder.
        if (row != skip && row->childCount() > 0 && SameTextUser(row->text(0).toStdString(), caption)) return row;
    }
    return nullptr;
}

// Detaches the row without deleting it, so the caller must add it elsewhere or delete it. A row
// that is not in the tree is left alone.
void TfrmSelsTree::TakeRow(QTreeWidgetItem* row) {
    if (QTreeWidgetItem* parent = row->parent())
        parent->takeChild(parent->indexOfChild(row));
    else if (const int index = vstSelections->indexOfTopLevelItem(row); index >= 0)
        vstSelections->takeTopLevelItem(index);
}

// Name decides the place. For "X\Y\s" the caption becomes "s", folders "X" and "X\Y" are found or
// created in turn, and the row ends up under the second. The row object itself is kept, so
// pointers and references to it stay valid.
void TfrmSelsTree::PlaceByName(QTreeWidgetItem* row) {
    TSelection& s = SelectionOf(row);
    s.Caption = SelectionCaptionOf(s.Name);
    row->setText(0, QString::fromStdString(s.Caption));
    row->setToolTip(0, QString::fromStdString(s.Note));
    QTreeWidgetItem* folder = nullptr;
    std::string path;
    for (const std::string& part : SelectionFolderParts(s.Name)) {
        path += (path.empty() ? "" : "\\") + part;
        QTreeWidgetItem* found = FindFolder(folder, part, row);
        if (!found) {
            found = NewRow(folder);
            SelectionOf(found).Caption = part;
            SelectionOf(found).Name = path;
            found->setText(0, QString::fromStdString(part));
        }
        folder = found;
    }
    // The old parent is noted before the move so it can be cleaned up afterwards. The second half
    // of the test catches a row that is not in the tree yet, whose parent is null just like that
    // of a top-level row.
    QTreeWidgetItem* former = row->parent();
    if (former != folder || (!former && vstSelections->indexOfTopLevelItem(row) < 0)) {
        TakeRow(row);
        if (folder)
            folder->addChild(row);
        else
            vstSelections->addTopLevelItem(row);
    }
    // Folders left empty go away.
    while (former && former != folder && former->childCount() == 0) {
        // The parent is read before the folder is deleted, since removing one folder can empty the
        // one above it. The climb stops at the first folder that still has children or at the new
        // parent.
        QTreeWidgetItem* up = former->parent();
        TakeRow(former);
        // Current may be the folder itself and must not point to a deleted row.
        if (Current == former) Current = nullptr;
        delete former;
        former = up;
    }
    if (row == Current || row == vstSelections->currentItem()) vstSelections->scrollToItem(row);
}

// The row starts at the top level and PlaceByName then moves it under its folders. Rows are not
// sorted here; callers do that once after adding.
QTreeWidgetItem* TfrmSelsTree::AddListRow(const TSelection& selection) {
    QTreeWidgetItem* row = NewRow(nullptr);
    SelectionOf(row) = selection;
    PlaceByName(row);
    return row;
}

void TfrmSelsTree::SortRows() { vstSelections->sortItems(0, Qt::AscendingOrder); }

// Derives the look of a row from Current, Loading and NameError, so it has to be called after one
// of these changes. The loading note wins over the name error when both apply to the row.
void TfrmSelsTree::ShowRowState(QTreeWidgetItem* row) {
    if (!row) return;
    QFont font = row->font(0);
    font.setBold(row == Current);
    row->setFont(0, font);
    if (row == Loading) {
        row->setText(1, QString::fromStdString(LangConst("PG_LOADINGDATA", "Načítání dat...")));
        row->setForeground(1, vstSelections->palette().highlight());
    } else if (row == Current) {
        row->setText(1, QString::fromStdString(NameError));
        row->setForeground(1, QColor(Qt::red));
    } else {
        row->setText(1, {});
    }
}

void TfrmSelsTree::SetCurrent(QTreeWidgetItem* row) {
    // Current changes before either row is redrawn, so the former row loses its bold type. That
    // row is still used here, so code that deletes the current row must clear Current first.
    QTreeWidgetItem* was = Current;
    Current = row;
    ShowRowState(was);
    ShowRowState(row);
}

// Moves the focus without starting a load. It leaves filling_ false even if the caller had set it,
// so it has to come after the tree changes the caller wants muted.
void TfrmSelsTree::FocusRow(QTreeWidgetItem* row) {
    filling_ = true;
    vstSelections->clearSelection();
    vstSelections->setCurrentItem(row);
    if (row) row->setSelected(true);
    filling_ = false;
}

void TfrmSelsTree::SetConnection(TConnectionRec* connection) {
    const bool changed = connection != Connection;
    TQVC_Frame::SetConnection(connection);
    if (!changed) return;
    // These pointers go first because clear() deletes the rows they refer to. Unsaved changes are
    // dropped without a question.
    Current = Loading = uploading_ = nullptr;
    Modified = false;
    vstSelections->clear();
    if (onShowSelection_) onShowSelection_(*this, nullptr, nullptr);
    if (Connection) LoadSelectionList();
}

// Returns false only when the user cancels the question about changes. True means that the request
// was sent or that there is no connection to ask; the rows arrive later through ProcessStream.
bool TfrmSelsTree::LoadSelectionList() {
    if (!Connection) {
        if (onShowSelection_) onShowSelection_(*this, nullptr, nullptr);
        return true;
    }
    if (!ConfirmSaveChanges(Current)) return false;
    if (Current) {
        // Remembers the selection for ReadList to find again. The owner's object name goes in
        // front, so for an owner named "frmA" the selection "X\s" becomes "frmA:X\s".
        LastPath = (owner_ ? owner_->objectName().toStdString() : std::string()) + ":" + SelectionOf(Current).Name;
        RememberedKey = IsSelectionNode(Current) ? KeyText(SelectionOf(Current)) : std::string();
    }
    SendCommand("getSelectionList", DbGenerationOf(Connection) >= 4 ? "SOL_ID=" + std::to_string(SolId) : "");
    return true;
}

// Works in two ways. Without duplicateKey the list replaces the rows of the tree; with it, only
// the entry having that key is added and the other rows stay.
void TfrmSelsTree::ReadList(const std::string& stream, const std::string* duplicateKey) {
    XmlDocument doc;
    try {
        doc = XmlDocument::LoadMemory(stream, "SelectionList");
    } catch (const EKxError&) {
        // An unreadable answer leaves the tree as it was, and OnListLoaded is not called.
        return;
    }
    if (!doc.root() || !SameTextAscii(doc.root().name(), "DATASET")) return;
    const bool v4 = DbGenerationOf(Connection) >= 4;
    const std::string component = owner_ ? owner_->objectName().toStdString() : std::string();
    QTreeWidgetItem* wanted = nullptr;
    filling_ = true;
    // Selections the user added since the list was asked for are not in it:
    // they stay, the current one current and the one on its way up marked.
    std::vector<TSelection> unsaved;
    // Positions in unsaved are kept instead of row pointers, because clear() deletes the rows and
    // new ones are made from the copies.
    int currentKept = -1, uploadingKept = -1;
    if (!duplicateKey) {
        for (QTreeWidgetItemIterator it(vstSelections); *it; ++it) {
            if (!IsSelectionNode(*it) || !SelectionOf(*it).IsNew || !SelectionOf(*it).Id.empty()) continue;
            if (*it == Current) currentKept = static_cast<int>(unsaved.size());
            if (*it == uploading_) uploadingKept = static_cast<int>(unsaved.size());
            unsaved.push_back(SelectionOf(*it));
        }
        Current = Loading = uploading_ = nullptr;
        vstSelections->clear();
    }
    for (const XmlNode& r : doc.root().children("R")) {
        if (!r.child("NAME")) continue;
        TSelection s;
        s.Name = SelectionElementText(r, "NAME");
        s.Db = SelectionElementText(r, v4 ? "SOL_ID" : "RPL_GUID_DB");
        s.Id = SelectionElementText(r, v4 ? "SELECTION_ID" : "RPL_GUID_ID");
        std::string note;
        // A note that cannot be decoded becomes empty, and the selection is still listed.
        s.Note = TryDecodeCp1250Base64(SelectionElementText(r, "NOTE"), note) ? note : std::string();
        s.UserName = SelectionElementText(r, "USER_NAME");
        if (duplicateKey && KeyText(s) != *duplicateKey) continue;
        QTreeWidgetItem* row = AddListRow(s);
        // The last used selection by its name, else by its key; a later row wins.
        if (duplicateKey || component + ":" + s.Name == LastPath ||
            (!RememberedKey.empty() && KeyText(s) == RememberedKey))
            wanted = row;
    }
    QTreeWidgetItem* keptCurrent = nullptr;
    for (size_t i = 0; i < unsaved.size(); ++i) {
        // Added after the list entries, with the copied data, so the pointers can be set to the
        // new rows.
        QTreeWidgetItem* row = AddListRow(unsaved[i]);
        if (static_cast<int>(i) == currentKept) keptCurrent = row;
        if (static_cast<int>(i) == uploadingKept) uploading_ = row;
    }
    SortRows();
    filling_ = false;
    if (keptCurrent) {
        // The user works on it: the list does not take its place.
        for (QTreeWidgetItem* up = keptCurrent->parent(); up; up = up->parent()) up->setExpanded(true);
        // Its content is not requested, since that would ask about the changes the user is still
        // making.
        FocusRow(keptCurrent);
        SetCurrent(keptCurrent);
        if (OnListLoaded) OnListLoaded(*this);
        return;
    }
    if (vstSelections->topLevelItemCount() > 0) {
        // Current can be set here only after a duplicate, as a full list has reset it. With
        // neither, the descent opens folders until it reaches the first selection in sort order.
        QTreeWidgetItem* focus = wanted ? wanted : Current;
        if (!focus) {
            focus = vstSelections->topLevelItem(0);
            while (focus->childCount() > 0) {
                focus->setExpanded(true);
                focus = focus->child(0);
            }
        }
        for (QTreeWidgetItem* up = focus->parent(); up; up = up->parent()) up->setExpanded(true);
        FocusRow(focus);
        // FocusRow mutes the selection handler, so the load has to be started here.
        if (IsSelectionNode(focus)) LoadSelectionItems();
    }
    if (OnListLoaded) OnListLoaded(*this);
}

void TfrmSelsTree::ApplyOptions() {
    vstSelections->setMouseTracking(KartexConf().useHotTrack);
    vstSelections->viewport()->setAttribute(Qt::WA_Hover, KartexConf().useHotTrack);
}

void TfrmSelsTree::LoadSelectionItems() {
    // The question concerns Current, the row being left, while the tree's current item may already
    // be the new one.
    if (!ConfirmSaveChanges(Current)) return;
    NameError.clear();
    if (onBeforeLoad_) onBeforeLoad_(*this);
    // Read only after the question, because saving can move rows and delete emptied folders.
    QTreeWidgetItem* row = vstSelections->currentItem();
    SetCurrent(row);
    if (IsSelectionNode(row) && Connection) {
        Loading = row;
        ShowRowState(row);
        const TSelection& s = SelectionOf(row);
        LastPath = (owner_ ? owner_->objectName().toStdString() : std::string()) + ":" + s.Name;
        std::string params;
        GetSelectionParams(row, params);
        SendCommand("getSelectionItem", params);
        RememberedKey = KeyText(s);
    } else if (onShowSelection_) {
        onShowSelection_(*this, nullptr, nullptr);
    }
}

// The new selection goes beside the current one, or into the current folder, or to the top level
// when there is no Current. It exists only in the tree until it is uploaded. The returned pointer
// refers to the row's own data and is valid only while that row exists.
TSelection* TfrmSelsTree::AddSelection() {
    if (!ConfirmSaveChanges(Current)) return nullptr;
    QTreeWidgetItem* folder = Current ? (IsSelectionNode(Current) ? Current->parent() : Current) : nullptr;
    filling_ = true;
    QTreeWidgetItem* row = NewRow(folder);
    TSelection& s = SelectionOf(row);
    s.Caption = LangConst("STR_NEW_SELECTION", "Nový výběr");
    // Under folder "A" the name becomes "A\" followed by the caption. It is not checked for
    // duplicates here; UploadSelection does that.
    s.Name = folder ? FullPath(folder) + "\\" + s.Caption : s.Caption;
    s.Db = DbGenerationOf(Connection) >= 4 ? std::to_string(SolId) : std::string();
    s.IsNew = true;
    row->setText(0, QString::fromStdString(s.Caption));
    if (folder) folder->setExpanded(true);
    FocusRow(row);
    filling_ = false;
    SetCurrent(row);
    // Marks the row as unsaved at once, so leaving it brings up the question even if nothing was
    // typed.
    Modified = true;
    vstSelections->scrollToItem(row);
    return &s;
}

bool TfrmSelsTree::CanStoreSelection() {
    if (!Current) return true;
    TSelection fresh;
    // The null stream tells the callback that only the record is wanted, not the content. If it
    // leaves Db, Id and Caption empty, there is nothing to check and the result is true.
    if (onGetSelection_) onGetSelection_(*this, fresh, nullptr);
    if (fresh.Db.empty() && fresh.Id.empty() && fresh.Caption.empty()) return true;
    const std::string key = SelectionNameErrorKey(fresh.Name, OtherNames(Current));
    if (key.empty()) return true;
    Message(SelectionNameErrorText(key), LangConst("MT_ERROR", "Chyba"), MB_OK | MB_ICONERROR);
    return false;
}

// Shows the error beside the current row instead of in a message box. An acceptable name gives an
// empty text, which removes an earlier error.
void TfrmSelsTree::ValidateSelectionName(const std::string& name) {
    const std::string error = SelectionNameErrorText(SelectionNameErrorKey(name, OtherNames(Current)));
    if (error == NameError) return;
    NameError = error;
    ShowRowState(Current);
}

// True means only that the store was sent; the outcome arrives in ProcessCommand as an uploaded or
// a failed event.
bool TfrmSelsTree::UploadSelection(QTreeWidgetItem* row) {
    if (!Connection || !row) return false;
    // The callback fills a copy, so a refused name or note leaves the row as it was.
    TSelection filled = SelectionOf(row);
    std::string stream;
    if (onGetSelection_) onGetSelection_(*this, filled, &stream);
    // Names are checked where a selection is stored: a refused one shows why and nothing is sent.
    if (const std::string key = SelectionNameErrorKey(filled.Name, OtherNames(row)); !key.empty()) {
        Message(SelectionNameErrorText(key), LangConst("MT_ERROR", "Chyba"), MB_OK | MB_ICONERROR);
        return false;
    }
    std::string note;
    try {
        note = NoteBase64(filled.Note);
    } catch (const EConvertError& e) {
        Message(e.what(), LangConst("MT_ERROR", "Chyba"), MB_OK | MB_ICONERROR);
        return false;
    }
    // PlaceByName moves the row without recreating it, so this reference can still be used to
    // build the parameters below.
    TSelection& s = SelectionOf(row);
    s = filled;
    PlaceByName(row);
    SortRows();
    // The note travels on one line: a line break would end the command.
    const std::string params = JoinCommaQuoted(
        {"db=" + s.Db, "id=" + s.Id, "name=" + s.Name, "user=" + s.UserName, "note=" + note});
    Loading = uploading_ = row;
    ShowRowState(row);
    SendStream(stream, "uploadSelection", params);
    return true;
}

// Returns false only on Cancel, and callers must then stop. Both other answers clear Modified, so
// a second call in the same action does not ask again.
bool TfrmSelsTree::ConfirmSaveChanges(QTreeWidgetItem* row) {
    if (!row || !onGetSelection_ || !Modified) return true;
    const int answer = Message(LangConst("MT_SELECTIONCHANGED", "Výběr byl změněn. Uložit změny?") + " " +
                                   SelectionOf(row).Caption,
                               LangConst("MT_QUESTION", "Dotaz"), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) {
        UploadSelection(row);
    } else {
        NameError.clear();
        // Without the key, the next list can find the selection again only through LastPath.
        RememberedKey.clear();
    }
    Modified = false;
    return true;
}

void TfrmSelsTree::DeleteCurrentRow() {
    NameError.clear();
    LastPath.clear();
    RememberedKey.clear();
    Modified = false;
    QTreeWidgetItem* row = Current;
    // Pointers to the row are dropped before it is deleted, so that a late upload answer does not
    // reach it.
    if (uploading_ == row) uploading_ = nullptr;
    Current = Loading = nullptr;
    if (row) {
        QTreeWidgetItem* next = vstSelections->itemBelow(row);
        // The row below may be a child of the one being deleted and would go with it; then the row
        // above is taken.
        for (QTreeWidgetItem* up = next; up; up = up->parent())
            if (up == row) next = nullptr;
        if (!next) next = vstSelections->itemAbove(row);
        QTreeWidgetItem* former = row->parent();
        filling_ = true;
        TakeRow(row);
        delete row;
        while (former && former->childCount() == 0) {
            QTreeWidgetItem* up = former->parent();
            // The chosen row can be a folder that is about to go. If top-level folder "F" held
            // only the deleted last row, next is first "F" and then null.
            if (next == former) next = up;
            TakeRow(former);
            delete former;
            former = up;
        }
        FocusRow(next);
        filling_ = false;
        // The neighbour becomes Current without its content being requested; the display is
        // cleared below.
        SetCurrent(next);
    }
    if (onShowSelection_) onShowSelection_(*this, nullptr, nullptr);
}

bool TfrmSelsTree::DeleteSelection() {
    if (!Current) return false;
    const std::string question =
        FormatText(LangConst("STR_DELETESELECTION", "Opravdu smazat výběr %s?"), {SelectionOf(Current).Caption});
    if (Message(question, LangConst("MT_QUESTION", "Dotaz"), MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    std::string params;
    // A selection that was never stored is removed right here. A stored one keeps its row until
    // the server reports the deletion.
    if (!GetSelectionParams(Current, params)) {
        DeleteCurrentRow();
        return true;
    }
    if (!Connection) return false;
    Loading = Current;
    ShowRowState(Current);
    SendCommand("deleteSelection", params);
    return true;
}

bool TfrmSelsTree::DuplicateSelection() {
    if (!Connection || !Current || !ConfirmSaveChanges(Current)) return false;
    std::string params;
    // A selection that is still new has nothing on the server to copy. The copy arrives as a
    // stream that ReadList adds to the existing rows.
    if (!GetSelectionParams(Current, params)) return false;
    Loading = Current;
    ShowRowState(Current);
    SendCommand("duplicateSelection", params);
    return true;
}

// A null row stands for Current, and an unchanged name does nothing. The name is not checked here,
// and Modified stays as it is.
void TfrmSelsTree::SetNodePath(QTreeWidgetItem* row, const std::string& name) {
    if (!row) row = Current;
    if (!row || SelectionOf(row).Name == name) return;
    SelectionOf(row).Name = name;
    PlaceByName(row);
    SortRows();
}

bool TfrmSelsTree::DropRow(QTreeWidgetItem* dragged, QTreeWidgetItem* target, QPoint screenPoint) {
    if (!dragged) return false;
    if (target && IsSelectionNode(target)) {
        if (!IsSelectionNode(dragged)) return false;
        if (onDropOnSelection_) onDropOnSelection_(vstSelections, vstSelections, target, dragged, screenPoint);
        return true;
    }
    // The same checks as in the drag handler are repeated because this method can also be called
    // directly.
    for (QTreeWidgetItem* up = target; up; up = up->parent())
        if (up == dragged) return false;
    // Both paths are taken before the loop, since placing the rows can delete the dragged folder
    // and its former parent. Dragging "A\B" onto "C" gives the paths "C" and "A", so "A\B\s"
    // becomes "C\B\s".
    const std::string targetFolder = target ? FullPath(target) : std::string();
    const std::string formerFolder = dragged->parent() ? FullPath(dragged->parent()) : std::string();
    std::vector<QTreeWidgetItem*> rows;
    SelectionRows(dragged, rows);
    bool currentMoved = false;
    for (QTreeWidgetItem* row : rows) {
        TSelection& s = SelectionOf(row);
        s.Name = MovedSelectionName(targetFolder, formerFolder, s.Name);
        PlaceByName(row);
        currentMoved = currentMoved || row == Current;
    }
    SortRows();
    if (currentMoved) {
        // The null stream means that only the record changed and no new content comes with it.
        if (onShowSelection_) onShowSelection_(*this, &SelectionOf(Current), nullptr);
        Modified = true;
    }
    return true;
}

void TfrmSelsTree::ProcessStream(TPrcResponse& response) {
    const std::string& full = response.StreamName;
    // The stream name is its first word; parameters may follow after a blank. Without a blank the
    // whole text is the name.
    const size_t blank = full.find(' ');
    const std::string name = full.substr(0, blank);
    if (SameTextAscii(name, "SelectionList")) {
        if (Connection) ReadList(response.Stream, nullptr);
    } else if (SameTextAscii(name, "SelectionItem")) {
        if (onShowSelection_) onShowSelection_(*this, Current ? &SelectionOf(Current) : nullptr, &response.Stream);
        // Cleared after the callback, so a flag set while the content was being shown does not
        // remain.
        Modified = false;
    } else if (SameTextAscii(name, "duplicateSelection")) {
        const StringList list = ParseParamsText(blank == std::string::npos ? std::string() : full.substr(blank + 1));
        // Has the same form as KeyText: db 1 and id 7 give "1,7".
        const std::string key = ParamValue(list, "db") + "," + ParamValue(list, "id");
        ReadList(response.Stream, &key);
    }
    // Read only now, because ReadList may have deleted the rows and changed Loading. It is cleared
    // before the redraw, or the loading note would stay.
    QTreeWidgetItem* was = Loading;
    Loading = nullptr;
    ShowRowState(was);
}

void TfrmSelsTree::ProcessCommand(TPrcResponse& response) {
    // The event name is in lower case from here on, so the names compared below must be too.
    const std::string name = AsciiLowerCase(response.Event);
    if (name == "selectionuploaded") {
        // Another answer may have cleared Loading in the meantime, so uploading_ is asked first.
        QTreeWidgetItem* row = uploading_ ? uploading_ : Loading;
        uploading_ = nullptr;
        // Only a first store takes over the key sent by the server. Clearing IsNew lets
        // GetSelectionParams accept the row and stops ReadList from carrying it over as unsaved.
        if (row && SelectionOf(row).Id.empty()) {
            const StringList list = ParseParamsText(response.Params);
            SelectionOf(row).Db = ParamValue(list, "db");
            SelectionOf(row).Id = ParamValue(list, "id");
            SelectionOf(row).IsNew = false;
        }
        NameError.clear();
        RememberedKey.clear();
        Modified = false;
        if (onStored_) onStored_(*this);
    } else if (name == "selectionuploadfail") {
        uploading_ = nullptr;
        Message(LangConst("STR_SELECTIONSAVINGFAILED", "Výběr se nepodařilo uložit."), LangConst("MT_ERROR", "Chyba"),
                MB_OK | MB_ICONERROR, response.Params);
    } else if (name == "selectiondeleted") {
        DeleteCurrentRow();
    }
    QTreeWidgetItem* was = Loading;
    Loading = nullptr;
    ShowRowState(was);
    // NameError may have been cleared above, so the current row is redrawn even when another row
    // was loading.
    ShowRowState(Current);
}

}  // namespace kx
