// The scheduled tasks window's people: the users the server lists, the user
// list of a repeated message (its editors, rows and order), the owner with
// the private box, and the nodes dropped on the owner and on the pickers.
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/ui/records_mime_data.h"
#include "client/ui/scheduling/sched_plan_frame.h"
#include "client/ui/scheduling/sched_tasks_window.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/xml/xml_rows.h"

namespace kx {

namespace {

// Keeps the user list's rows and works out which drags the owner field and the template pickers
// accept. Rows are added and sorted while the loading_ counter is raised, so the table's change
// signal does not take the window's own writes for the user's edits. The users arrive through two
// handlers registered with the connection's socket and feed the drop-down of the user column. Drag
// events pass from the event filter to TakeDrop, which judges a hover and a drop by the same rules
// and acts on the drop alone.
constexpr int kUserTreeTag = 108, kGroupTreeTag = 109;

// A user row orders by the user's name as the user's language sorts.
class TUserRowItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    // QTableWidget sorts through this operator, so a row gets the local order because AddUserRow
    // puts this type into column 0.
    bool operator<(const QTableWidgetItem& other) const override {
        return QString::localeAwareCompare(text(), other.text()) < 0;
    }
};

// The user column edits with a drop-down of the loaded users' names.
class TUserNameDelegate : public QStyledItemDelegate {
public:
    TUserNameDelegate(const std::vector<TSchedUserInfo>& users, QObject* parent)
        : QStyledItemDelegate(parent), users_(users) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        // Editable, so a name missing from the loaded users can still be typed, even when the list
        // is empty.
        box->setEditable(true);
        for (const TSchedUserInfo& u : users_) box->addItem(QString::fromStdString(u.UserName));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // The cast holds because createEditor returns a QComboBox; on an editable box
        // setCurrentText keeps a name that is not among the items.
        static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // Writing through the model raises cellChanged, which sorts the rows and marks the task
        // modified.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    // A reference to the window's own vector, which must outlive the delegate. createEditor reads
    // it anew, so users loaded after the list was built appear in the next editor opened.
    const std::vector<TSchedUserInfo>& users_;
};

// The tag of the list a drag comes from: the records' own, else the source
// widget's (or its view's) "Tag".
int DropTag(const QMimeData* data, QObject* source) {
    if (const TRecordsMimeData* records = TRecordsMimeData::Of(data)) return records->SourceTag;
    // The walk up the parents finds a tag set on the view when the drag names a child of it.
    for (QObject* o = source; o; o = o->parent())
        if (const QVariant tag = o->property("Tag"); tag.isValid()) return tag.toInt();
    // Zero is neither the user nor the group tag, so the owner field refuses a drag without a tag.
    return 0;
}

// The name of the node dragged from a users' or groups' list.
QString DraggedName(const QMimeData* data, QObject* source) {
    const TRecordsMimeData* records = TRecordsMimeData::Of(data);
    const QObject* list = records && records->SourceList ? records->SourceList : source;
    // The name is read from the view's current row, column 0, whichever column was dragged; with
    // several rows selected the current one counts. No current row gives an empty name, which
    // TakeDrop refuses.
    for (const QObject* o = list; o; o = o->parent())
        if (const auto* view = qobject_cast<const QAbstractItemView*>(o))
            return view->currentIndex().siblingAtColumn(0).data().toString();
    return data ? data->text() : QString();
}

}  // namespace

QWidget* TfrmSchedTasks::CreateRecipientsList() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(SchedActionButtons({acInsertUser, acDeleteUser}));
    vstFwdList = new QTableWidget(0, 2);
    vstFwdList->setObjectName("vstFwdList");
    vstFwdList->setAccessibleName(QString::fromStdString(SchedTaskText("vstFwdList", "Seznam uživatelů")));
    vstFwdList->horizontalHeader()->setStretchLastSection(true);
    vstFwdList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The table does not take ownership of a delegate, so the delegate is made its child to be
    // deleted with it.
    vstFwdList->setItemDelegateForColumn(0, new TUserNameDelegate(Users, vstFwdList));
    vstFwdList->addActions({acInsertUser, acDeleteUser});
    vstFwdList->setContextMenuPolicy(Qt::ActionsContextMenu);
    layout->addWidget(vstFwdList);
    connect(vstFwdList, &QTableWidget::cellChanged, this, [this](int, int column) {
        // cellChanged also fires for cells set by code; without this test, filling the list would
        // sort it midway and mark the task modified.
        if (loading_ > 0) return;
        if (column == 0) SortUserRows();
        SetModified();
    });
    return page;
}

// Appends without sorting, so the new row is the last one until SortUserRows runs; InsertUserRow
// relies on that to find it.
void TfrmSchedTasks::AddUserRow(const std::string& user, const std::string& emails, int mailType) {
    ++loading_;
    const int row = vstFwdList->rowCount();
    vstFwdList->insertRow(row);
    auto* item = new TUserRowItem(QString::fromStdString(user));
    // The mail type has no column of its own; kept on the name's item, it moves with the row when
    // the list is sorted.
    item->setData(Qt::UserRole, mailType);
    vstFwdList->setItem(row, 0, item);
    vstFwdList->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(emails)));
    --loading_;
}

void TfrmSchedTasks::InsertUserRow() {
    AddUserRow({}, {}, 1);
    const int row = vstFwdList->rowCount() - 1;
    vstFwdList->setCurrentCell(row, 0);
    if (vstFwdList->isVisible()) vstFwdList->editItem(vstFwdList->item(row, 0));
    // AddUserRow silences cellChanged, so the new row has to be reported here.
    SetModified();
}

void TfrmSchedTasks::DeleteUserRows() {
    std::vector<int> rows;
    for (const QModelIndex& index : vstFwdList->selectionModel()->selectedRows()) rows.push_back(index.row());
    if (rows.empty() && vstFwdList->currentRow() >= 0) rows.push_back(vstFwdList->currentRow());
    if (rows.empty()) return;
    if (rows.size() > 1 && !AskYesNo(LangConst("QRY_MULTI_DEL"))) return;
    // Rows go from the bottom up, since a removal shifts the rows below it: for rows 1 and 3,
    // removing 3 first leaves 1 in place.
    std::sort(rows.begin(), rows.end());
    const int first = rows.front();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) vstFwdList->removeRow(*it);
    // The row after the deleted ones, else the one before.
    const int next = std::min(first, vstFwdList->rowCount() - 1);
    // With 5 rows and the last two deleted, first is 3 and 3 rows remain, so row 2 becomes
    // current. An emptied list gives -1 and no current cell.
    if (next >= 0) vstFwdList->setCurrentCell(next, 0);
    SetModified();
}

void TfrmSchedTasks::SortUserRows() {
    ++loading_;
    vstFwdList->sortItems(0);
    --loading_;
}

void TfrmSchedTasks::BindDrops() {
    for (QWidget* w : {static_cast<QWidget*>(edFilter), static_cast<QWidget*>(edDBS),
                       static_cast<QWidget*>(edReport), static_cast<QWidget*>(edSecurity)}) {
        w->setAcceptDrops(true);
        w->installEventFilter(this);
    }
    // textChanged, unlike textEdited, also fires for setText, so the private box follows a dropped
    // or loaded owner too.
    connect(edSecurity, &QLineEdit::textChanged, this, [this] { FollowOwner(); });
}

// Returns whether the target accepts the drag; with drop false it changes nothing, so it can be
// asked repeatedly while the pointer moves.
bool TfrmSchedTasks::TakeDrop(QWidget* target, const QMimeData* data, QObject* source, bool drop) {
    const int tag = DropTag(data, source);
    if (target == edSecurity) {
        if ((tag != kUserTreeTag && tag != kGroupTreeTag) || !edSecurity->isEnabled()) return false;
        const QString name = DraggedName(data, source);
        if (name.isEmpty()) return false;
        if (drop) {
            edSecurity->setText(name);
            // setText does not raise textEdited, the signal that reports typed changes of the
            // owner.
            SetModified();
        }
        return true;
    }
    const int kinds = SchedPickerKindsOfTag(tag);
    // The kinds must equal the single bit of the field: a list offering both filters and reports
    // fits none of the three.
    const bool fits = (target == edFilter && kinds == TemplateKindBit(tkFilter)) ||
                      (target == edDBS && kinds == TemplateKindBit(tkDBSetup)) ||
                      (target == edReport && kinds == TemplateKindBit(tkReport));
    if (!fits) return false;
    if (drop) {
        // The drag settles just the kind; choosing the template is left to PickTemplate, as with
        // the button beside the field.
        if (target == edFilter) PickTemplate(kinds, edFilter, lbFilterLocation, lbFilterUser);
        else if (target == edDBS) PickTemplate(kinds, edDBS, lbDBSLocation, lbDBSUser);
        else PickTemplate(kinds, edReport, lbReportLocation, lbReportUser);
    }
    return true;
}

bool TfrmSchedTasks::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    auto* target = qobject_cast<QWidget*>(watched);
    if ((type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) && target &&
        (target == edFilter || target == edDBS || target == edReport || target == edSecurity)) {
        // The enter and move events derive from QDropEvent, so one cast serves all three types.
        auto* drag = static_cast<QDropEvent*>(event);
        if (!TakeDrop(target, drag->mimeData(), drag->source(), type == QEvent::Drop)) {
            drag->ignore();
            // Returning true after a refusal keeps the line edit's own handler from inserting the
            // dragged text.
            return true;
        }
        // A copy tells the source that its node stays where it is; a move could make it remove the
        // node.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    return TQVC_Form::eventFilter(watched, event);
}

// Only the mail list offers the users: a refusal leaves the list empty.
void TfrmSchedTasks::UsersAnswer(TPrcResponse& r) {
    if (r.RequesterId == usersRequesterId_ && SameTextAscii(r.Event, "commandFail")) Users.clear();
}

void TfrmSchedTasks::UsersRows(TPrcResponse& r) {
    if (r.StreamRequesterId != usersRequesterId_ || !r.StreamName.empty()) return;
    // Emptied first, so a repeated load replaces the users instead of adding them twice.
    Users.clear();
    const TXmlRows rows = XmlStreamFirstNode(r.Stream);
    for (XmlNode row = rows.First; row; row = row.nextSibling())
        Users.push_back({GetChildNodeText(row, "USER_NAME"), GetChildNodeText(row, "NAME"), GetChildNodeText(row, "EMAIL")});
}

void TfrmSchedTasks::ReleaseUsersRequester() {
    // Must name the same handlers as LoadUsers registered. A second call does nothing, as
    // usersConnection_ is null by then.
    if (usersConnection_ && usersConnection_->Socket && !usersConnection_->Socket->Destroying)
        usersConnection_->Socket->UnregisterRequester(usersRequesterId_, MakeHandler<&TfrmSchedTasks::UsersAnswer>(this),
                                                      MakeHandler<&TfrmSchedTasks::UsersRows>(this));
    usersConnection_ = nullptr;
    usersRequesterId_.clear();
}

// The private box says whether the owner is the logged user.
void TfrmSchedTasks::FollowOwner() {
    if (!GetConnection()) return;
    const QString user = QString::fromStdString(std::string(GetConnection()->UserName));
    ++loading_;
    // Without the isEmpty test an empty user name would match an empty owner and tick the box.
    // Case is ignored: owner NOVAK matches user Novak.
    cbPrivate->setChecked(!user.isEmpty() && edSecurity->text().compare(user, Qt::CaseInsensitive) == 0);
    --loading_;
}

}  // namespace kx
