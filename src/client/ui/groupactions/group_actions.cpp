/*
 * Runs the group actions wizard, a stack of pages on which the user picks an action, fills in its
 * details, confirms it and waits for the result. Setup takes the objects and the starting action;
 * SelectAction, NextExecute and BackExecute then pick pages through ShowPage, and PageShown
 * prepares the page that appears. The two buttons have no fixed role: UpdateButtons binds them to
 * actions page by page. Action, InitialAction and RefusedText steer these routes. ProcedExecute
 * shows the progress page and then sends the request.
 */
#include "client/ui/groupactions/group_actions.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/core/records/record_readers.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/groupactions/chooser/list_box.h"
#include "client/ui/groupactions/group_object_list.h"
#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {
namespace {

// Indexed by page number, so the names must stay in the order of the action values 1 to 13
// followed by the TGroupPage values from 14.
const char* const kGaPageNames[gpPageCount] = {
    "tabFirst",   "tabRename",         "tabCopy",      "tabMove",       "tabChangeClass",
    "tabDeleteObjects", "tabObjNote",  "tabObjIcon",   "tabAddProp",    "tabChangeProp",
    "tabDeleteProperty", "tabAddRel",  "tabChangeRel", "tabDeleteRelation", "tabChangeProp2",
    "tabChangeRel2", "tabConfirm",     "tabNoProced",  "tabProgress",   "tabFinished"};

QString GaText(const std::string& key) { return QString::fromStdString(LangConst(key)); }

// The button shows and runs the action it is bound to.
void GaBindButton(QPushButton* button, QAction* action) {
    // Text and enabled state are copied as they are now. Later changes of the action reach the
    // button through the changed handlers set up in the constructor.
    button->setProperty("boundAction", QVariant::fromValue(static_cast<QObject*>(action)));
    button->setText(action->text());
    button->setAccessibleName(action->text());
    button->setEnabled(action->isEnabled());
}

// Null while nothing is bound to the button yet, so callers test the result.
QAction* GaBoundAction(QPushButton* button) {
    return qobject_cast<QAction*>(button->property("boundAction").value<QObject*>());
}

}  // namespace

TfrmGroupActions::TfrmGroupActions(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmGroupActions");
    setWindowFlag(Qt::Dialog);
    actNext = new QAction(this);
    actBack = new QAction(this);
    actProced = new QAction(this);
    actCancel = new QAction(this);
    actClose = new QAction(this);
    actNext->setObjectName("actNext");
    actBack->setObjectName("actBack");
    actProced->setObjectName("actProced");
    actCancel->setObjectName("actCancel");
    actClose->setObjectName("actClose");
    connect(actNext, &QAction::triggered, this, [this] { NextExecute(); });
    connect(actBack, &QAction::triggered, this, [this] { BackExecute(); });
    connect(actProced, &QAction::triggered, this, [this] { ProcedExecute(); });
    connect(actCancel, &QAction::triggered, this, [this] { SetModalResult(IDCANCEL); });
    connect(actClose, &QAction::triggered, this, [this] { SetModalResult(IDOK); });
    tmrProgress.setInterval(100);
    connect(&tmrProgress, &QTimer::timeout, this, [this] { ProgressTick(); });
    // The actions must exist by now, because the window's texts include theirs. The changed
    // handlers are connected afterwards, since they use the buttons created here.
    BuildWindow();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusMoved(now); });
    for (QAction* a : {actNext, actBack, actProced, actCancel, actClose})
        connect(a, &QAction::changed, this, [this] {
            // Binding again refreshes text and state. It alters only the button, not the action,
            // so it does not set off another change.
            for (QPushButton* b : {btnBack, btnNext})
                if (QAction* bound = GaBoundAction(b)) GaBindButton(b, bound);
        });
}

TfrmGroupActions::~TfrmGroupActions() { tmrProgress.stop(); }

// Without a connection the version counts as 4 and GetDbVersion is not called.
int TfrmGroupActions::DbVersion() const { return Connection ? GetDbVersion() : 4; }

// A MessageBox callback, when set, takes the place of the dialog, and its answer is returned
// unchanged.
int TfrmGroupActions::Message(uint8_t kind, const std::string& text, const std::string& detail) {
    if (MessageBox) return MessageBox(kind, text, detail);
    return MsgDlg(kind, text, detail);
}

void TfrmGroupActions::BuildWindow() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QWidget;
    top->setObjectName("pnlTop");
    auto* topLayout = new QVBoxLayout(top);
    lblTitle = new QLabel;
    lblTitle->setObjectName("lblTitle");
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    lblHint = new QLabel;
    lblHint->setObjectName("lblHint");
    lblHint->setWordWrap(true);
    topLayout->addWidget(lblTitle);
    topLayout->addWidget(lblHint);
    layout->addWidget(top);
    top->installEventFilter(this);

    pgcBody = new QStackedWidget;
    pgcBody->setObjectName("pgcBody");
    layout->addWidget(pgcBody, 1);
    // Pages are added in ascending order, so a page number is also its index in the stack.
    // ShowPage and CurrentPage rely on this.
    for (int i = 0; i < gpPageCount; ++i) {
        QWidget* page = i == gpFirst ? BuildFirstPage()
                        : i == gpConfirm ? BuildConfirmPage()
                        : i == gpProgress ? BuildProgressPage()
                        : i == gpNoProced ? BuildObjectListPage(vstNoProced, "vstNoProced")
                        : i == gpFinished ? BuildObjectListPage(vstResults, "vstResults")
                                          : new QWidget;
        page->setObjectName(kGaPageNames[i]);
        pgcBody->addWidget(page);
    }
    // These run once all twenty pages are in the stack.
    BuildObjectPages();
    BuildPropertyPages();
    BuildRelationPages();
    // Connected only after the pages are added: the first page added to a QStackedWidget becomes
    // current and emits this signal, and PageShown would then use buttons that do not exist yet.
    connect(pgcBody, &QStackedWidget::currentChanged, this, [this](int page) { PageShown(page); });

    auto* buttons = new QHBoxLayout;
    btnBack = new QPushButton;
    btnBack->setObjectName("btnBack");
    btnNext = new QPushButton;
    btnNext->setObjectName("btnNext");
    btnNext->setDefault(true);
    buttons->addWidget(btnBack);
    buttons->addStretch(1);
    buttons->addWidget(btnNext);
    layout->addLayout(buttons);
    for (QPushButton* b : {btnBack, btnNext})
        connect(b, &QPushButton::clicked, this, [b] {
            // The action is looked up at the click, because the binding changes from page to page.
            if (QAction* a = GaBoundAction(b); a && a->isEnabled()) a->trigger();
        });
    setMinimumSize(480, 370);
    resize(480, 370);
    // Comes last, because it sets texts on widgets that the page builders have made.
    Translate();
}

QWidget* TfrmGroupActions::BuildFirstPage() {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    vstAction = new QTreeWidget;
    vstAction->setObjectName("vstAction");
    vstAction->setAccessibleName("vstAction");
    vstAction->setColumnCount(2);
    vstAction->setHeaderHidden(true);
    vstAction->setRootIsDecorated(false);
    vstAction->header()->setStretchLastSection(true);
    vstAction->setColumnWidth(0, 24);
    const TImageList& images = frmDM().ilActions;
    // The rows stand in the order of the action values; Translate and ChosenAction count on row 0
    // being action 1.
    for (int a = 1; a <= kGroupActionCount; ++a) {
        auto* item = new QTreeWidgetItem(vstAction);
        item->setIcon(0, images.Image(GroupActionInfo(a).Icon));
        item->setCheckState(1, Qt::Unchecked);
    }
    // The focused row is the checked one.
    connect(vstAction, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        for (int i = 0; i < vstAction->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = vstAction->topLevelItem(i);
            item->setCheckState(1, item == current ? Qt::Checked : Qt::Unchecked);
        }
        // actNext is shared by the pages, so a change of row may set it only while the first page
        // is shown. Setup, for one, clears the row whatever page is current.
        if (CurrentPage() == gpFirst) actNext->setEnabled(current != nullptr);
    });
    connect(vstAction, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // Ticking a box moves the focus to its row, and the handler above then unticks the others.
        // The tick which that handler sets is on the row already current, so the two do not call
        // each other endlessly.
        if (column == 1 && item->checkState(1) == Qt::Checked && vstAction->currentItem() != item)
            vstAction->setCurrentItem(item);
    });
    connect(vstAction, &QTreeWidget::itemDoubleClicked, this, [this] { actNext->trigger(); });
    l->addWidget(vstAction);
    return page;
}

// The list is passed by reference to the pointer, so the caller's member is set here.
QWidget* TfrmGroupActions::BuildObjectListPage(QTreeWidget*& list, const char* name) {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    list = NewGroupObjectList(name);
    l->addWidget(list);
    return page;
}

QWidget* TfrmGroupActions::BuildProgressPage() {
    auto* page = new QWidget;
    auto* panel = new QWidget(page);
    panel->setObjectName("pnlProgress");
    panel->setGeometry(20, 60, 400, 24);
    imgProgress = new QLabel(panel);
    imgProgress->setObjectName("imgProgress");
    imgProgress->setPixmap(frmDM().ilActions.Pixmap(GroupActionInfo(gaRename).Icon));
    // Starts just outside the panel's left edge, where the panel clips it, so it seems to slide
    // in.
    imgProgress->setGeometry(-16, 4, 16, 16);
    return page;
}

void TfrmGroupActions::Translate() {
    actNext->setText(GaText("GA_NEXT"));
    actBack->setText(GaText("GA_BACK"));
    actProced->setText(GaText("GA_PROCED"));
    actCancel->setText(GaText("GA_CANCEL"));
    actClose->setText(GaText("GA_CLOSE"));
    for (int a = 1; a <= kGroupActionCount; ++a)
        vstAction->topLevelItem(a - 1)->setText(1, GaText(GroupActionInfo(a).ListTextKey));
    lblRenameTitle->setText(GaText("GA_RENAMETITLE"));
    chkRenameAutoInc->setText(GaText("GA_AUTOINCREMENT"));
    for (QLabel* w : {lblCopyWarning, lblMoveWarning, lblClassWarning}) w->setText(GaText("GA_WARNING"));
    chkCopyProps->setText(GaText("GA_COPYPROPS"));
    chkCopyRels->setText(GaText("GA_COPYRELS"));
    chkCopyRelProps->setText(GaText("GA_COPYRELPROPS"));
    chkCopyChildrens->setText(GaText("GA_COPYCHILDREN"));
    chObjNoteClear->setText(GaText("GA_CLEARNOTES"));
    btnSelectIcon->setText(GaText("GA_SELECTICON"));
    chkDeleteConfirm->setText(GaText("GA_DELETECONFIRM"));
    setWindowTitle(GaText("GA_CAPTION"));
    TranslatePropertyPages();
    TranslateRelationPages();
}

// Copies the list of pointers, not the objects, so the objects must outlive the window's use of
// them. Null entries are dropped as well, and the caller's own list stays as it was.
void TfrmGroupActions::Setup(const TGroupObjects& objects, uint8_t initialAction) {
    Objects = objects;
    // InitialAction keeps the action the window was opened for, while Action follows the user's
    // choice. A value above 13 counts as gaNone.
    InitialAction = Action = initialAction <= kGroupActionCount ? initialAction : gaNone;
    vstAction->setCurrentItem(nullptr);
    actNext->setEnabled(false);
    // Objects in the recycle bin take no part.
    std::erase_if(Objects, [](const TObjectData* o) { return !o || o->StateFlag != 0; });
    if (Objects.empty()) {
        ShowPage(gpNoProced);
    } else {
        // The first page must be current before SelectAction, which moves on to an action's page
        // only from there. Opened for gaRename the wizard lands on page 1; with gaNone it stays on
        // the list.
        ShowPage(gpFirst);
        SelectAction(Action);
    }
    setWindowTitle(GaText("GA_CAPTION") + QString::number(Objects.size()));
}

int TfrmGroupActions::CurrentPage() const { return pgcBody->currentIndex(); }

// The choice is the current row, not the tick: row 0 gives gaRename, and no current row gives
// gaNone.
uint8_t TfrmGroupActions::ChosenAction() const {
    QTreeWidgetItem* item = vstAction->currentItem();
    return item ? static_cast<uint8_t>(vstAction->indexOfTopLevelItem(item) + 1) : gaNone;
}

void TfrmGroupActions::ShowPage(int page) {
    // The stack emits no signal when the index stays the same, so PageShown is called directly.
    // Either way the page is prepared.
    if (pgcBody->currentIndex() == page)
        PageShown(page);
    else
        pgcBody->setCurrentIndex(page);
}

void TfrmGroupActions::SelectAction(uint8_t action) {
    Action = action;
    // Next stays off until the code of the coming page turns it on.
    actNext->setEnabled(false);
    if (action == gaNone) return;
    PrepareAction(action);
    // Deleting objects has no details to enter before the confirmation, so it goes there from
    // whatever page is current.
    if (action == gaDeleteObjects)
        ShowPage(gpConfirm);
    else if (CurrentPage() == gpFirst)
        ShowPage(action);
}

void TfrmGroupActions::PageShown(int page) {
    // The timer runs only while the progress page is shown; each other page stops it.
    if (page == gpProgress)
        tmrProgress.start();
    else
        tmrProgress.stop();
    // For the action pages the case labels are the action values, which equal their page numbers.
    switch (page) {
    case gpFirst: actNext->setEnabled(ChosenAction() != gaNone); break;
    case gaRename:
        speRenameCounter->setEnabled(chkRenameAutoInc->isChecked());
        txtRename->setFocus();
        break;
    case gaCopy: CopyTarget.Text->setFocus(); break;
    case gaMove: MoveTarget.Text->setFocus(); break;
    case gaChangeClass: ClassField.Text->setFocus(); break;
    case gaChangeProperty:
        ApplyEditFindByValue();
        EditPropOldField.Text->setFocus();
        break;
    case gpChangeProp2: ApplyEditNewValue(); break;
    case gaAddRelation: UpdateAddRelNext(); break;
    // This page demands no entry before the second one, so Next is available at once.
    case gaChangeRelation: actNext->setEnabled(true); break;
    case gpChangeRel2: UpdateChangeRelNext(); break;
    case gaDeleteRelation: UpdateDelRelNext(); break;
    case gpConfirm: BuildConfirmation(); break;
    case gpNoProced: FillGroupObjectList(vstNoProced, {}, OpenDatabase); break;
    case gpProgress:
        imgProgress->move(-imgProgress->width(), imgProgress->y());
        // Close stays disabled while the action runs; the finished page enables it.
        actClose->setEnabled(false);
        break;
    case gpFinished:
        FillGroupObjectList(vstResults, Objects, OpenDatabase);
        actClose->setEnabled(true);
        break;
    default: break;
    }
    const std::string count = " (" + std::to_string(Objects.size()) + " záznamů)";
    lblTitle->setText(GaText("GA_PAGE_" + std::to_string(page)) + QString::fromStdString(count));
    // A refusal takes the place of the hint on each page, not only on the one shown when it was
    // set.
    lblHint->setText(RefusedText.empty() ? GaText("GA_HINT_" + std::to_string(page)) : QString::fromStdString(RefusedText));
    // Must follow the switch, because binding copies the enabled states that the switch has just
    // set.
    UpdateButtons(page);
}

void TfrmGroupActions::ApplySecurityLevel(int level) {
    TQVC_Form::ApplySecurityLevel(level);
    // With a sufficient level nothing more happens. Otherwise RefusedText is set, and
    // UpdateButtons then leaves only the way out.
    if (level >= GetOpenSecurityLevel()) return;
    RefusedText = LangConst("MT_GROUPACTIONS_LEVEL",
                            "Skupinové akce vyžadují oprávnění pokročilého uživatele a ta v této databázi nemáte. "
                            "O oprávnění požádejte správce databáze.");
    // The header stays readable: it says why.
    for (QWidget* header : {lblTitle->parentWidget(), static_cast<QWidget*>(lblTitle), static_cast<QWidget*>(lblHint)})
        header->setEnabled(true);
    lblHint->setText(QString::fromStdString(RefusedText));
    UpdateButtons(CurrentPage());
}

void TfrmGroupActions::UpdateButtons(int page) {
    // Cancel takes Back's place where there is no earlier page to return to. Opened for gaRename,
    // page 1 shows Cancel and the confirmation shows Back; opened for gaDeleteObjects, the
    // confirmation shows Cancel too.
    const bool cancelLeft = page == gpFirst || page == gpNoProced || (InitialAction != gaNone && page == InitialAction) ||
                            (InitialAction == gaDeleteObjects && page < gpFinished);
    if (cancelLeft) actCancel->setEnabled(true);
    actBack->setEnabled(page != gpFirst && page != gpProgress && page != gpFinished);
    GaBindButton(btnBack, cancelLeft ? actCancel : actBack);
    // The right button proceeds on the confirmation, closes on the progress and finished pages and
    // means Next elsewhere.
    GaBindButton(btnNext, page == gpConfirm ? actProced : (page == gpProgress || page == gpFinished) ? actClose : actNext);
    if (RefusedText.empty()) return;
    // A user without the rights may only leave.
    for (QAction* action : {actNext, actBack, actProced}) action->setEnabled(false);
    actCancel->setEnabled(true);
    GaBindButton(btnBack, actCancel);
    // Disabled directly as well, since it may be bound to actClose, which the loop above does not
    // touch.
    btnNext->setEnabled(false);
}

void TfrmGroupActions::NextExecute() {
    if (!Connection) return;
    switch (CurrentPage()) {
    case gpFirst: SelectAction(ChosenAction()); break;
    // Changing a property or a relation takes two pages, so the first one does not lead straight
    // to the confirmation as the other details pages do.
    case gaChangeProperty: EditNextFromOld(); break;
    case gaChangeRelation: ShowPage(gpChangeRel2); break;
    default: ShowPage(gpConfirm); break;
    }
}

void TfrmGroupActions::BackExecute() {
    switch (CurrentPage()) {
    case gpFirst: SetModalResult(IDCANCEL); break;
    case gpChangeProp2: ShowPage(gaChangeProperty); break;
    case gpChangeRel2: ShowPage(gaChangeRelation); break;
    case gpConfirm:
        // Returns to the page where the details were last entered: gaCopy goes back to page 2,
        // gaChangeProperty to its second page, 14. Deleting objects has none and returns to the
        // list.
        ShowPage(Action == gaChangeProperty    ? gpChangeProp2
                 : Action == gaChangeRelation  ? gpChangeRel2
                 : Action == gaDeleteObjects   ? gpFirst
                                               : Action);
        break;
    default: ShowPage(gpFirst); break;
    }
}

void TfrmGroupActions::ProcedExecute() {
    if (!Connection) return;
    if (Action == gaNone) {
        SelectAction(ChosenAction());
        return;
    }
    if (Action == gaObjectNote && !chObjNoteClear->isChecked()) {
        // A letter the database cannot store: nothing is sent, the note stays.
        try {
            // Called only for the exception it may throw; the result is not used. It has to run
            // before the page changes, so that the user is still able to correct the note.
            NoteBase64(mObjNote->toPlainText().toStdString());
        } catch (const EConvertError& e) {
            Message(mtWarning, e.what(), {});
            return;
        }
    }
    // Turned off before the request goes out, so that the action cannot be started a second time.
    actCancel->setEnabled(false);
    actBack->setEnabled(false);
    actProced->setEnabled(false);
    // Shown before sending, so that a page change made during SendAction is not overridden
    // afterwards.
    ShowPage(gpProgress);
    SendAction();
}

bool TfrmGroupActions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Up) {
        // Up in a filter grid goes to the page's kind selector.
        for (auto [boxes, selector] : {std::pair{&EditPropOld, cmbEditPropOldKind}, std::pair{&DelProp, cmbDelPropKind}})
            for (TGroupValueBox& b : *boxes)
                if (watched == b.Grid && selector->isEnabled()) {
                    selector->setFocus();
                    // The key is consumed, so the grid does not act on it too. With the selector
                    // disabled it goes on to the base class as usual.
                    return true;
                }
    }
    if (event->type() == QEvent::MouseButtonPress && watched->objectName() == "pnlTop")
        if (QWidget* focused = QApplication::focusWidget()) setWindowTitle(focused->objectName());
    return TQVC_Form::eventFilter(watched, event);
}

void TfrmGroupActions::ProgressTick() {
    QWidget* panel = imgProgress->parentWidget();
    // Two pixels per tick of 100 ms make 20 pixels a second. In the panel of 400 the image runs
    // from -16 to 400 and the next step puts it back to -16, so one pass takes about 21 seconds.
    int x = imgProgress->x() + 2;
    if (x > panel->width()) x = -imgProgress->width();
    imgProgress->move(x, imgProgress->y());
}

// Runs the wizard modally. True means it was left through Close, which sets IDOK; Cancel gives
// false.
bool ShowGroupActions(TConnectionRec* connection, const TGroupObjects& objects, uint8_t initialAction) {
    TfrmGroupActions window;
    window.SetConnection(connection);
    int result = IDCANCEL;
    try {
        window.Setup(objects, initialAction);
        result = window.ShowModal();
    } catch (...) {
        // The connection is detached on this way out as well, before the window is destroyed and
        // the exception goes on to the caller.
        window.SetConnection(nullptr);
        throw;
    }
    window.SetConnection(nullptr);
    return result == IDOK;
}

}  // namespace kx
