/*
 * Runs the store wizard as one window with four stacked pages over a TStockpadDM that answers
 * through callbacks. SetKind creates the manager and starts loading; NextClick starts a save or a
 * fresh load behind the progress page, and StoreLoaded, StoreSaved or StoreFailed then picks the
 * page to show. SelectPage leads to TabShow, which sets up the page, and UpdateActions works out
 * the buttons from the current state. Trees, menus and the Attached pointers refer to the
 * manager's objects, so DropManager clears them before freeing it.
 */
#include "plugins/stockpad/ui/stockpad_wizard.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/translate_form.h"
#include "plugins/stockpad/model/display_format.h"
#include "plugins/stockpad/model/stockpad_ids.h"
#include "plugins/stockpad/ui/stockpad_help.h"
#include "plugins/stockpad/ui/stockpad_progress_box.h"
#include "plugins/stockpad/ui/stockpad_window_parts.h"
#include "plugins/support/app_main_request.h"
#include "plugins/support/host_entries.h"
#include "plugins/support/server_commander.h"

namespace kx::stockpad {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The picture starts hidden; SetKind shows the one that matches the kind.
QLabel* KindPicture(QWidget* parent, const char* name, QColor colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QPixmap pixmap(32, 32);
    pixmap.fill(colour);
    label->setPixmap(pixmap);
    label->hide();
    return label;
}

// The header caption of the selection page by kind.
std::string SelectingCaption(uint8_t kind) {
    // The constructor can open the selection page before SetKind has run, so each value other than
    // income and transfer needs a text too and gets the one for distribution.
    switch (kind) {
        case kModeIncoming: return LangConst("STR_PAGESELECTING_INCOMING");
        case kModeTransfer: return LangConst("STR_PAGESELECTING_TRANSFER");
        default: return LangConst("STR_PAGESELECTING_DISTRIBUTING");
    }
}

}  // namespace

TfrmStockpad::TfrmStockpad(QWidget* parent) : TKxFormBase(parent) {
    setObjectName("frmStockpad");
    setWindowTitle(Q(LangConst("STR_STOCKPAD_CAPTION")));
    scale_ = ScreenScale(this);
    auto* layout = new QVBoxLayout(this);
    QWidget* header = MakeHeader(this, lblCaption, lblHint);
    imgIncoming = KindPicture(header, "imgIncoming", QColor(0x6c, 0xb0, 0x4c));
    imgTransfer = KindPicture(header, "imgTransfer", QColor(0xd9, 0x9a, 0x3a));
    imgDistribution = KindPicture(header, "imgDistribution", QColor(0x3a, 0x7a, 0xd9));
    for (QLabel* picture : {imgIncoming, imgTransfer, imgDistribution}) header->layout()->addWidget(picture);
    layout->addWidget(header);

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName("PageControl1");
    tsOptions = new QWidget;
    tsSelecting = new QWidget;
    tsPreview = new QWidget;
    tsProgress = new QWidget;
    tsOptions->setObjectName("tsOptions");
    tsSelecting->setObjectName("tsSelecting");
    tsPreview->setObjectName("tsPreview");
    tsProgress->setObjectName("tsProgress");
    // The order of adding gives the page indexes. It has to agree with the kPage constants, which
    // SelectPage passes on as indexes.
    for (QWidget* page : {tsOptions, tsSelecting, tsPreview, tsProgress}) PageControl1->addWidget(page);
    tmrProgress = new QTimer(this);
    tmrProgress->setObjectName("tmrProgress");
    tmrProgress->setInterval(100);
    BuildOptionsPage();
    BuildSelectingPage();
    BuildPreviewPage();
    BuildProgressPage();
    layout->addWidget(PageControl1, 1);
    lblErrorMessage = new QLabel(this);
    lblErrorMessage->setObjectName("lblErrorMessage");
    lblErrorMessage->setTextFormat(Qt::PlainText);  // server texts stay plain
    lblErrorMessage->setWordWrap(true);
    lblErrorMessage->setStyleSheet("color: #a00000");
    layout->addWidget(lblErrorMessage);
    BuildBottomBar();
    layout->addWidget(Panel2);
    resize(900, 640);

    ClearTrees();
    TranslateForm(this);
    // Connected only now, because adding the first page already changes the current index, and
    // TabShow needs the labels, the actions and the progress box to exist.
    connect(PageControl1, &QStackedWidget::currentChanged, this, [this](int page) { TabShow(page); });
    connect(tmrProgress, &QTimer::timeout, this, [this] {
        if (!Destroying()) pbProgress->Advance();
    });

    std::vector<std::string> connection;
    if (CallAppMainRequestList(0, connection) != 0) return;  // the host gave nothing: no message
    const std::string id = ServerCommander().GetConnectionID();
    if (id.empty() || id == "0") {
        MsgDlg(mtInformation, LangConst("STR_DB_IS_NOT_CONNECTED"));
        return;
    }
    FloatDisplayFormat() = HostLineValue(connection, "OPT_FLOATFORMAT");
    setWindowTitle(windowTitle() + " - " + Q(HostLineValue(connection, "TCP_DBAlias")));
    SelectPage(kPageSelecting);
}

TfrmStockpad::~TfrmStockpad() {
    BeginDestroy();
    // The timer stops and the manager goes while the window's trees, menus and labels still exist,
    // since DropManager works on them.
    tmrProgress->stop();
    DropManager();
}

void TfrmStockpad::DoClose(TCloseAction& action) {
    TKxFormBase::DoClose(action);
    // With caNone the window stays open and goes on needing its manager.
    if (action != caNone) DropManager();
}

void TfrmStockpad::DropManager() {
    // Resetting the token comes first: from here on a handler that is still called finds it
    // expired and does nothing.
    alive_.reset();
    if (!manager_) return;
    manager_->OnLoaded = {};
    manager_->OnSaved = {};
    manager_->OnError = {};
    manager_->OnProgress = {};
    manager_->OnFailed = {};
    // The trees and menus point into the manager's lists.
    ClearTrees();
    for (QMenu* menu : {apmGenerator, apmReport, apmSelectPreview}) menu->clear();
    AttachedGenerator = nullptr;
    AttachedReport = nullptr;
    // A location picked but not yet handed over belongs to the window and outlives the manager.
    // Without one this sets null, so no pointer into the freed manager remains.
    AttachedLocation = PickedLocation.get();
    manager_.reset();
}

void TfrmStockpad::SetKind(uint8_t kind) {
    // Asking for the present kind again changes nothing and starts no second load.
    if (kind == kind_) return;
    kind_ = kind;
    imgIncoming->setVisible(kind == kModeIncoming);
    imgTransfer->setVisible(kind == kModeTransfer);
    imgDistribution->setVisible(kind == kModeDistribution);
    const bool income = kind == kModeIncoming;
    // An income shows only the materials' names; the main column takes the
    // free width in every kind, so the user does not size it.
    for (int column = 1; column < vstMat->ColumnCount(); ++column) vstMat->setColumnHidden(column, income);
    DropManager();
    manager_ = std::make_unique<TStockpadDM>(kind, kStockpadSolutionID);
    // The handlers and the progress page are in place before StartLoading, so a reply is handled
    // even if it comes before that call returns.
    ConnectManager();
    ShowProgress(LangConst("STR_READING_DATA"));
    manager_->StartLoading();
}

void TfrmStockpad::ConnectManager() {
    // Each manager gets its own token. The handlers hold it weakly, so those of an earlier manager
    // stay silent once a new token takes its place.
    alive_ = std::make_shared<int>(0);
    const std::weak_ptr<int> alive = alive_;
    // A handler runs only while this window still has this manager.
    const auto guarded = [this, alive](auto call) {
        // The manager passed by the callback is dropped, as the called methods work with manager_.
        return [this, alive, call](TStockpadDM&, auto&&... args) {
            if (alive.lock()) (this->*call)(args...);
        };
    };
    manager_->OnLoaded = guarded(&TfrmStockpad::StoreLoaded);
    manager_->OnSaved = guarded(&TfrmStockpad::StoreSaved);
    manager_->OnError = [this, alive](TStockpadDM&, const std::string& text) {
        if (alive.lock()) StoreError(text);
    };
    manager_->OnProgress = [this, alive](TStockpadDM&, const std::string& text) {
        if (alive.lock()) StoreProgress(text);
    };
    manager_->OnFailed = [this, alive](TStockpadDM&, const std::string&) {
        if (alive.lock()) StoreFailed();
    };
}

void TfrmStockpad::SelectPage(int page) {
    // The page is noted only on entering the progress page. A second ShowProgress during the same
    // run must not overwrite it, or StoreFailed would return to the progress page itself.
    if (page == kPageProgress && Page() != kPageProgress) returnPage_ = Page();
    // The stack sends no signal when the index stays the same, so TabShow has to be called
    // directly.
    if (PageControl1->currentIndex() == page) TabShow(page);  // shown again: the same set-up
    else PageControl1->setCurrentIndex(page);
}

void TfrmStockpad::ShowProgress(const std::string& text) {
    lblProgress->setText(Q(text));
    SelectPage(kPageProgress);
}

void TfrmStockpad::TabShow(int page) {
    // Stopped for each page; only the progress branch below starts it again.
    tmrProgress->stop();
    struct TPageTexts {
        std::string next, cancel, caption, hint;
    };
    TPageTexts texts;
    switch (page) {
        case kPageOptions:
            texts = {LangConst("STR_SAVE_OPTIONS", "Ulozit nastaveni"), LangConst("STR_CANCEL_OPTIONS", "Neukladat"),
                     LangConst("STR_PAGEOPTIONS"), LangConst("STR_PAGEOPTIONS_HINT")};
            acOptions->setVisible(false);
            break;
        case kPageSelecting:
            texts = {LangConst("STR_SAVE_SELECTING", "Ulozit data"), LangConst("STR_CANCEL_SELECTING", "Zavrit"),
                     SelectingCaption(kind_), LangConst("STR_PAGESELECTING_HINT")};
            acOptions->setVisible(true);
            UpdatePriceColumns();
            break;
        case kPagePreview:
            texts = {LangConst("STR_SAVE_PREVIEW", "Pokracovat"), LangConst("STR_CANCEL_PREVIEW", "Ukoncit"),
                     LangConst("STR_PAGEPREVIEW"), LangConst("STR_PAGEPREVIEW_HINT")};
            acOptions->setVisible(false);
            break;
        default:
            lblCaption->setText(Q(LangConst("STR_PAGEPROGRESS")));
            lblHint->setText(Q(LangConst("STR_PAGEPROGRESS_HINT")));
            // The bar is hidden while the manager works, so this branch needs no button texts and
            // returns early.
            Panel2->setVisible(false);
            pbProgress->Restart();
            tmrProgress->start();
            UpdateActions();
            return;
    }
    Panel2->setVisible(true);
    acNext->setText(Q(texts.next));
    acCancel->setText(Q(texts.cancel));
    lblCaption->setText(Q(texts.caption));
    lblHint->setText(Q(texts.hint));
    if (page == kPagePreview) FillPreviewMenu();
    // Comes last, because it copies the action texts set above to the buttons.
    UpdateActions();
}

void TfrmStockpad::UpdateActions() {
    const bool hasManager = manager_ != nullptr;
    switch (Page()) {
        case kPageOptions:
            // Options can be saved only with a generator, a report and a location all chosen.
            acNext->setEnabled(AttachedGenerator && AttachedReport && AttachedLocation);
            break;
        case kPageSelecting:
            // Saving needs at least one document in the manager.
            acNext->setEnabled(hasManager && manager_->MoveableCount() > 0);
            break;
        case kPagePreview:
            acNext->setEnabled(true);
            break;
        default:
            break;
    }
    PVirtualNode source = vstSource->FocusedNode(), destination = vstDest->FocusedNode();
    // A pair needs a row in each tree that is both focused and selected, and the two must differ
    // in Data. Adding needs a selected material as well.
    const bool pair = source && destination && vstSource->Selected(source) && vstDest->Selected(destination) &&
                      source->Data != destination->Data;
    acAddItem->setEnabled(pair && !vstMat->SelectedNodes().empty());
    acRemItem->setEnabled(!vstOutput->SelectedNodes().empty());
    acPreview->setEnabled(previewReady_);
    acPrint->setEnabled(previewReady_);
    // The buttons are not bound to the actions, so their state and texts are copied here. Call
    // this method after changing anything it reads.
    btnNext->setEnabled(acNext->isEnabled());
    btnNext->setText(acNext->text());
    btnCancel->setText(acCancel->text());
    btnOptions->setVisible(acOptions->isVisible());
}

void TfrmStockpad::StoreLoaded() {
    if (!manager_) return;
    FillOptions();
    FillSelection();
    // If any of the three is missing, the user is taken to the options first; with all of them set
    // the selection opens at once.
    SelectPage(manager_->Generator && manager_->Report && manager_->Location ? kPageSelecting : kPageOptions);
}

void TfrmStockpad::StoreSaved() {
    if (!manager_) return;
    // Step tells the finished saves apart: 19 returns to the selection, 20 rebuilds the preview
    // menu and opens its page, and other values leave the page as it is.
    if (manager_->Step == 19) SelectPage(kPageSelecting);
    else if (manager_->Step == 20) {
        previewReady_ = false;
        apmSelectPreview->clear();
        QAction* all = apmSelectPreview->addAction(Q(LangConst("STR_ALLOUTPUT", "Všechny hromadně")));
        connect(all, &QAction::triggered, this, [this] { SelectPreview(0); });
        for (int i = 0; i < manager_->MoveableCount(); ++i) {
            const TMoveable* document = manager_->GetMoveable(i);
            QAction* item = apmSelectPreview->addAction(Q(document->Caption()));
            // SelectPreview gets 0 for all documents and i + 1 for a single one: with two
            // documents the menu sends 0, 1 or 2.
            connect(item, &QAction::triggered, this, [this, i] { SelectPreview(i + 1); });
        }
        SelectPage(kPagePreview);
    }
}

void TfrmStockpad::StoreError(const std::string& text) {
    // New text is added below the old, so several errors from one run can be read together.
    lblErrorMessage->setText(lblErrorMessage->text() + Q(text) + "\r\n");
}

void TfrmStockpad::StoreProgress(const std::string& text) { lblProgress->setText(Q(text)); }

// Moves only away from the progress page; a failure reported on another page leaves the user
// there.
void TfrmStockpad::StoreFailed() {
    // The sequence is over: back where it was started, the data as it is.
    if (Page() == kPageProgress) SelectPage(returnPage_);
}

// Sets the options page back to the manager's own values, which is also how CancelClick discards
// edits.
void TfrmStockpad::FillOptions() {
    // One menu item per choice; the manager's selected one is attached.
    const auto fill = [this](QMenu* menu, QPushButton* button, const std::string& caption, int count,
                             const std::function<std::string(int)>& name, const std::function<void(int)>& attach,
                             int selected) {
        menu->clear();
        button->setText(Q(caption));
        button->setEnabled(count > 0);
        for (int i = 0; i < count; ++i) {
            QAction* action = menu->addAction(Q(name(i)));
            // The action outlives this call, so it keeps its own copies of name and attach.
            connect(action, &QAction::triggered, this, [this, i, button, name, attach] {
                attach(i);
                button->setText(Q(name(i)));
                UpdateActions();
            });
        }
        // A negative index means that nothing is selected: the button keeps its general caption
        // and the Attached pointer stays null, which keeps acNext disabled on the options page.
        if (selected >= 0) {
            attach(selected);
            button->setText(Q(name(selected)));
        }
    };
    AttachedGenerator = nullptr;
    AttachedReport = nullptr;
    // The menu actions keep this reference. It stays valid for them because DropManager empties
    // the menus before it frees the manager.
    TStockpadDM& dm = *manager_;
    fill(apmGenerator, btnGenerator, LangConst("STR_BTN_GENERATOR"), dm.GeneratorCount(),
         [&dm](int i) { return dm.GetGenerator(i)->Name; },
         [this, &dm](int i) { AttachedGenerator = dm.GetGenerator(i); }, dm.Generators.IndexOf(dm.Generator));
    // Action i belongs to generator i, as the menu was just filled in that order.
    for (int i = 0; i < dm.GeneratorCount(); ++i)
        apmGenerator->actions()[i]->setToolTip(Q(dm.GetGenerator(i)->FormatNumber()));
    fill(apmReport, btnReport, LangConst("STR_BTN_REPORT"), dm.ReportCount(),
         [&dm](int i) { return dm.GetReport(i)->Header.Name; },
         [this, &dm](int i) { AttachedReport = dm.GetReport(i); }, dm.Reports.IndexOf(dm.Report));
    // Drops a pick that was not handed over, then goes back to the manager's location, which may
    // be null.
    PickedLocation.reset();
    AttachedLocation = dm.Location.get();
    edtSelectLocation->setText(AttachedLocation ? Q(AttachedLocation->Caption()) : QString());
    chbAllowPrice->setChecked(dm.AllowPrice);
    UpdateActions();
}

void TfrmStockpad::SelectLocationClick() {
    // The list serves both ways: the connection goes in, and the chosen location's lines come back
    // in it.
    std::vector<std::string> lines{"TCP_Connection=" + ServerCommander().GetConnectionID()};
    if (CallAppMainRequestList(1, lines) != 0 || lines.empty()) return;
    auto picked = std::make_unique<TObjectDB>();
    if (!picked->LoadFromStrings(lines)) return;  // a failed pick leaves the location as it was
    PickedLocation = std::move(picked);
    // The move above frees an earlier pick that AttachedLocation may have pointed to, so the
    // pointer is renewed at once. The manager gets the location only in NextClick.
    AttachedLocation = PickedLocation.get();
    edtSelectLocation->setText(Q(AttachedLocation->Caption()));
    UpdateActions();
}

// Needs a manager, which NextClick checks before calling; the progress page opens first so that a
// failure can lead back from it.
void TfrmStockpad::SaveOptions() {
    ShowProgress(LangConst("STR_SAVING_OPTIONS"));
    manager_->SaveOptions();
}

void TfrmStockpad::NextClick() {
    if (!manager_ || !acNext->isEnabled()) return;
    switch (Page()) {
        case kPageOptions:
            // All choices reach the manager before SaveOptions runs at the end of this case.
            manager_->SelectGenerator(AttachedGenerator);
            manager_->SelectReport(AttachedReport);
            // Ownership passes to the manager here. Without a new pick the manager keeps the
            // location it has.
            if (PickedLocation) manager_->SetLocation(std::move(PickedLocation));
            manager_->AllowPrice = chbAllowPrice->isChecked();
            SaveOptions();
            break;
        case kPageSelecting:
            ShowProgress(LangConst("STR_SAVING_DATA"));
            manager_->Save();
            break;
        case kPagePreview:
            ShowProgress(LangConst("STR_READING_DATA"));
            // The rows refer to data of the load before, so they go before the new load starts.
            ClearTrees();
            manager_->Load();
            break;
        default:
            break;
    }
}

void TfrmStockpad::CancelClick() {
    switch (Page()) {
        case kPageOptions:
            // With all three choices attached, Cancel leads back to the selection; with one
            // missing it closes the window.
            if (acNext->isEnabled()) {
                FillOptions();  // the edits are discarded
                SelectPage(kPageSelecting);
                return;
            }
            Close();
            return;
        case kPageSelecting:
        case kPagePreview:
            Close();
            return;
        // While the manager works, Cancel has no effect.
        default:
            return;
    }
}

void TfrmStockpad::OptionsClick() {
    SelectPage(kPageOptions);
    acOptions->setVisible(false);
    UpdateActions();
}

void TfrmStockpad::BuildOptionsPage() {
    auto* form = new QFormLayout(tsOptions);
    btnReport = new QPushButton(tsOptions);
    btnReport->setObjectName("btnReport");
    // The button is given as parent because setMenu does not take ownership of the menu.
    // FillOptions adds the items later.
    apmReport = new QMenu(btnReport);
    apmReport->setObjectName("apmReport");
    btnReport->setMenu(apmReport);
    auto* location = new QHBoxLayout;
    edtSelectLocation = new QLineEdit(tsOptions);
    edtSelectLocation->setObjectName("edtSelectLocation");
    // Typing is blocked, since a location is an object from the host's picker and not just its
    // caption.
    edtSelectLocation->setReadOnly(true);
    edtSelectLocation->setAccessibleName("Umístění dokladu");
    btnSelectLocation = new QPushButton("...", tsOptions);
    btnSelectLocation->setObjectName("btnSelectLocation");
    location->addWidget(edtSelectLocation, 1);
    location->addWidget(btnSelectLocation);
    btnGenerator = new QPushButton(tsOptions);
    btnGenerator->setObjectName("btnGenerator");
    apmGenerator = new QMenu(btnGenerator);
    apmGenerator->setObjectName("apmGenerator");
    btnGenerator->setMenu(apmGenerator);
    chbAllowPrice = new QCheckBox(Q(LangConst("STR_ALLOW_PRICE")), tsOptions);
    chbAllowPrice->setObjectName("chbAllowPrice");
    form->addRow(Q(LangConst("STR_LBL_REPORT")), btnReport);
    form->addRow(Q(LangConst("STR_LBL_LOCATION")), location);
    form->addRow(Q(LangConst("STR_LBL_GENERATOR")), btnGenerator);
    form->addRow(QString(), chbAllowPrice);
    connect(btnSelectLocation, &QPushButton::clicked, this, [this] { SelectLocationClick(); });
}

void TfrmStockpad::BuildProgressPage() {
    auto* column = new QVBoxLayout(tsProgress);
    lblProgress = new QLabel(Q(LangConst("STR_PROGRESS")), tsProgress);
    lblProgress->setObjectName("lblProgress");
    // StoreProgress puts the manager's texts here; as plain text, any markup in them is shown and
    // not interpreted.
    lblProgress->setTextFormat(Qt::PlainText);
    pbProgress = new TStockpadProgressBox(tsProgress);
    pbProgress->setObjectName("pbProgress");
    column->addStretch(1);
    column->addWidget(lblProgress);
    column->addWidget(pbProgress);
    column->addStretch(1);
}

void TfrmStockpad::BuildBottomBar() {
    Panel2 = new QWidget(this);
    Panel2->setObjectName("Panel2");
    auto* bar = new QHBoxLayout(Panel2);
    btnHelp = new QPushButton(Q(LangConst("STR_BTN_HELP")), Panel2);
    btnHelp->setObjectName("btnHelp");
    acOptions = new QAction(Q(LangConst("STR_BTN_OPTIONS")), this);
    acOptions->setObjectName("acOptions");
    // Created without a text; TabShow sets one for each page that shows the bar.
    acNext = new QAction(this);
    acNext->setObjectName("acNext");
    acCancel = new QAction(this);
    acCancel->setObjectName("acCancel");
    btnOptions = new QPushButton(acOptions->text(), Panel2);
    btnOptions->setObjectName("btnOptions");
    btnNext = new QPushButton(Panel2);
    btnNext->setObjectName("btnNext");
    btnCancel = new QPushButton(Panel2);
    btnCancel->setObjectName("btnCancel");
    bar->addWidget(btnHelp);
    bar->addStretch(1);
    for (QPushButton* button : {btnOptions, btnNext, btnCancel}) bar->addWidget(button);
    connect(btnHelp, &QPushButton::clicked, this, [] { OpenStockpadHelp(); });
    // Clicks go through the actions, and a disabled action ignores trigger, so the action's state
    // decides.
    connect(btnOptions, &QPushButton::clicked, acOptions, &QAction::trigger);
    connect(btnNext, &QPushButton::clicked, acNext, &QAction::trigger);
    connect(btnCancel, &QPushButton::clicked, acCancel, &QAction::trigger);
    connect(acOptions, &QAction::triggered, this, [this] { OptionsClick(); });
    connect(acNext, &QAction::triggered, this, [this] { NextClick(); });
    connect(acCancel, &QAction::triggered, this, [this] { CancelClick(); });
}

void ShowStockpadWizard(int kind) {
    // The range is checked before the cast, where 257 would turn into 1.
    if (kind <= 0 || kind > kModeDistribution) return;
    TfrmStockpad window;
    // Starts the loading before the window is shown, so it opens on the progress page unless a
    // reply has already moved it on.
    window.SetKind(static_cast<uint8_t>(kind));
    CentreOnScreen(window);
    window.ShowModal();
}

}  // namespace kx::stockpad
