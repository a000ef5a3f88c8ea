/*
 * Runs one synchronisation of class definitions as a modal dialog. Prepare turns the given class
 * and object into up to three radio buttons, Choice reads the controls back, and ClassSyncParams
 * translates the chosen position into the command's parameters. Run sends the command and starts a
 * progress bar; the answer arrives later in ProcessCommand, when nothing changed or it failed, or
 * in ProcessStream, with a log of the changes. Both end in Finish, which reports and closes the
 * dialog. The order of the entries is known to Prepare and ClassSyncParams alike, so the two must
 * change together.
 */
#include "client/ui/admin/classes/class_sync_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "client/core/net/prc_response.h"
#include "client/core/session/base_data_cmm.h"
#include "client/ui/pickers/picker_placement.h"
#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/logging/logger.h"
#include "common/text/code_pages.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace class_sync_dialog {

std::string KeyText(const TRPL_KEY& key) { return std::to_string(key.DbID) + "," + std::to_string(key.ID); }

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace class_sync_dialog

// The entry number is a position in the visible list, so its meaning depends on the records given.
// With a class, 0 is that class, 1 all classes and 2 the object; without one, 0 is all classes and
// 1 the object. Other combinations throw.
std::string ClassSyncParams(const TClassSyncChoice& choice) {
    StringList pairs;
    const std::pair<bool, const char*> boxes[] = {{choice.Children, "children"},
                                                  {choice.Data, "data"},
                                                  {choice.DataIco, "data_ico"},
                                                  {choice.Delete, "delete"},
                                                  {choice.Recycle, "recycle"}};
    // An unchecked box is left out of the parameters; it is not sent as 0.
    for (const auto& [checked, name] : boxes)
        if (checked) pairs.push_back(std::string(name) + "=1");
    const bool hasClass = choice.ClassKey.has_value();
    // The comparison with hasClass in the object branch allows entry 2 only with a class and entry
    // 1 only without one, so an object is never sent for a position where the list shows something
    // else.
    if (choice.Entry == 0)
        pairs.push_back(hasClass ? "ckey=" + class_sync_dialog::KeyText(*choice.ClassKey) : "ckey=all");
    else if (choice.Entry == 1 && hasClass)
        pairs.push_back("ckey=all");
    else if ((choice.Entry == 1 || choice.Entry == 2) && choice.ObjectKey && (choice.Entry == 2) == hasClass)
        pairs.push_back("okey=" + class_sync_dialog::KeyText(*choice.ObjectKey));
    else
        throw EKxError("No such synchronisation entry: " + std::to_string(choice.Entry));
    // The solution goes along whichever entry was chosen.
    pairs.push_back("SOL_ID=" + std::to_string(choice.SolId));
    return JoinCommaQuoted(pairs);
}

TfrmClassSync::TfrmClassSync(QWidget* parent) : TQVC_Form(parent) {
    using class_sync_dialog::Text;
    setObjectName("frmClassSync");
    setWindowTitle(Text(LangConst("STR_CLASSSYNC_CAPTION", "Doplnění definic")));
    auto* layout = new QVBoxLayout(this);
    lbPage =
        new QLabel(Text(LangConst("STR_CLASSSYNC_PAGE", "Doplnění definic typů objektů a dat dle typů objektů")), this);
    lbPage->setObjectName("lbPage");
    lbPageHint =
        new QLabel(Text(LangConst("STR_CLASSSYNC_HINT",
                                  "funkce slouží k restrukturalizaci typů řešení a dat v databázi po provedení změn. "
                                  "Doporučuje se zálohovat databázi. Nezapomeňte upřesnit přednastavenou operaci.")),
                   this);
    lbPageHint->setObjectName("lbPageHint");
    lbPageHint->setWordWrap(true);
    // Plain text keeps Qt from reading markup into the language texts.
    for (QLabel* label : {lbPage, lbPageHint}) {
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    }
    auto* rgType = new QGroupBox(Text(LangConst("STR_CLASSSYNC_TYPE", "Vybraný typ dat")), this);
    rgType->setObjectName("rgType");
    typeLayout_ = new QVBoxLayout(rgType);
    for (int i = 0; i < 3; ++i) {
        // Radio buttons with the same parent exclude each other, which is why checking one in
        // Prepare is enough. Their texts and visibility are also set there, as they depend on the
        // records.
        rgTypeItems[i] = new QRadioButton(rgType);
        rgTypeItems[i]->setObjectName(QString("rgType%1").arg(i));
        typeLayout_->addWidget(rgTypeItems[i]);
    }
    layout->addWidget(rgType);
    auto* settings = new QGroupBox(Text(LangConst("STR_CLASSSYNC_SETTINGS", " Nastavení  ")), this);
    auto* boxes = new QVBoxLayout(settings);
    // Takes the member pointer by reference, so that each call both creates the box and stores it.
    // The initial states below match the defaults of TClassSyncChoice.
    const auto box = [&](QCheckBox*& target, const char* name, const std::string& text, bool checked) {
        target = new QCheckBox(Text(text), settings);
        target->setObjectName(name);
        target->setChecked(checked);
        boxes->addWidget(target);
    };
    box(chChildren, "chChildren", LangConst("STR_CLASSSYNC_CHILDREN", "včetně podřízených typů objektů"), true);
    box(chData, "chData", LangConst("STR_CLASSSYNC_DATA", "včetně dat zpracovaných typů"), true);
    box(chDataIco, "chDataIco", LangConst("STR_CLASSSYNC_DATAICO", "včetně ikon dat"), false);
    box(chDelete, "chDelete", LangConst("STR_CLASSSYNC_DELETE", "mazat vlastnosti a relace dat mimo definici"), false);
    box(chRecycle, "chRecycle", LangConst("STR_CLASSSYNC_RECYCLE", "mazat data přes koš (ne = nevratné mazání)"), true);
    layout->addWidget(settings);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    // Hidden until Run shows it.
    ProgressBar1->setVisible(false);
    layout->addWidget(ProgressBar1);
    auto* buttons = new QHBoxLayout;
    btnHelp = new QPushButton(Text(LangConst("STR_HELP", "Nápověda")), this);
    btnHelp->setObjectName("btnHelp");
    sbExecute = new QPushButton(Text(LangConst("STR_CLASSSYNC_EXECUTE", "Proveď")), this);
    sbExecute->setObjectName("sbExecute");
    sbExecute->setDefault(true);
    sbCancel = new QPushButton(Text(LangConst("STR_CLASSSYNC_CANCEL", "Storno")), this);
    sbCancel->setObjectName("sbCancel");
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(sbExecute);
    buttons->addWidget(sbCancel);
    layout->addLayout(buttons);
    TimerProgress = new QTimer(this);
    TimerProgress->setInterval(250);
    // The bar only signals activity, as no progress is reported here: it moves by 5 each quarter
    // second and wraps by the remainder, so 95 goes to 100 and 100 to 105 % 101 = 4.
    connect(TimerProgress, &QTimer::timeout, this,
            [this] { ProgressBar1->setValue((ProgressBar1->value() + 5) % (ProgressBar1->maximum() + 1)); });
    connect(sbExecute, &QPushButton::clicked, this, [this] { Run(); });
    connect(sbCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelp("Classes.htm"); });
}

// Detaches from the connection while the dialog's members still exist.
TfrmClassSync::~TfrmClassSync() { SetConnection(nullptr); }

// Copies both keys, so the caller's pointers need not outlive the call. A null class or object
// simply drops its entry from the list, while the entry for all classes is there in each case.
void TfrmClassSync::Prepare(TConnectionRec* connection, const TRPL_KEY* classKey, const std::string& className,
                            const TRPL_KEY* objectKey, const std::string& objectName) {
    classKey_ = classKey ? std::optional<TRPL_KEY>(*classKey) : std::nullopt;
    objectKey_ = objectKey ? std::optional<TRPL_KEY>(*objectKey) : std::nullopt;
    std::vector<std::string> items;
    if (classKey_)
        items.push_back(LangFormat("STR_CLASSSYNC_CLASSITEM", {className, classKey_->DbID, classKey_->ID},
                                   "typ objektu %s, [%d/%d]"));
    items.push_back(LangConst("STR_CLASSSYNC_ALLITEM", "všechny typy řešení"));
    if (objectKey_)
        items.push_back(LangFormat("STR_CLASSSYNC_OBJECTITEM", {objectName, objectKey_->ID}, "objekt %s [%d]"));
    // Buttons beyond the last entry are hidden and emptied, so nothing remains from an earlier
    // call with more entries.
    for (int i = 0; i < 3; ++i) {
        const bool used = i < static_cast<int>(items.size());
        rgTypeItems[i]->setVisible(used);
        rgTypeItems[i]->setText(used ? QString::fromStdString(items[i]) : QString());
    }
    // A given object is preselected; it stands last, at index 2 with a class and 1 without.
    // Otherwise the first entry is taken, the class if there is one.
    const int selected = objectKey_ ? static_cast<int>(items.size()) - 1 : 0;
    rgTypeItems[selected]->setChecked(true);
    SetConnection(connection);
}

int TfrmClassSync::Execute(TConnectionRec* connection, const TRPL_KEY* classKey, const std::string& className,
                           const TRPL_KEY* objectKey, const std::string& objectName) {
    Prepare(connection, classKey, className, objectKey, objectName);
    return ShowModal();
}

// Gives 1 to 3, the number of entries Prepare puts in the list.
int TfrmClassSync::EntryCount() const { return (classKey_ ? 1 : 0) + 1 + (objectKey_ ? 1 : 0); }

TClassSyncChoice TfrmClassSync::Choice() const {
    TClassSyncChoice c;
    c.Children = chChildren->isChecked();
    c.Data = chData->isChecked();
    c.DataIco = chDataIco->isChecked();
    c.Delete = chDelete->isChecked();
    c.Recycle = chRecycle->isChecked();
    // The button's index is the entry number ClassSyncParams expects, since Prepare fills the
    // buttons from the front without gaps.
    for (int i = 0; i < 3; ++i)
        if (rgTypeItems[i]->isChecked()) c.Entry = i;
    c.ClassKey = classKey_;
    c.ObjectKey = objectKey_;
    c.SolId = GetSolId();
    return c;
}

void TfrmClassSync::Run() {
    // The parameters are built before anything is sent or shown, so an EKxError from
    // ClassSyncParams leaves the dialog as it was.
    SendCommand("synchroDefs", ClassSyncParams(Choice()));
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    TimerProgress->start();
}

// Stops the movement only; the bar stays visible at its last value.
void TfrmClassSync::StopProgress() { TimerProgress->stop(); }

// The zero timer defers the message until control is back in the event loop, and having the dialog
// as its context cancels it if the dialog is destroyed first. The texts are captured by value
// because the response they come from is gone by then. Only ok sets mrOk, so the caller can tell a
// run that changed something from one that did not.
void TfrmClassSync::Finish(int kind, const std::string& text, const std::string& detail, bool ok) {
    QTimer::singleShot(0, this, [this, kind, text, detail, ok] {
        MsgDlg(static_cast<uint8_t>(kind), text, detail);
        if (ok) SetModalResult(mrOk);
        Close();
    });
}

// DefsSynchronized as a plain command means that nothing was changed; with changes the same name
// arrives as a stream. A failure answer without parameters shows the event's name, so that the
// message has some detail.
void TfrmClassSync::ProcessCommand(TPrcResponse& response) {
    StopProgress();
    if (response.Event == "DefsSynchronizeFailed")
        Finish(mtWarning, LangConst("STR_CLASSSYNC_FAILED", "Doplnění definic selhalo."), response.Params, false);
    else if (response.Event == "DefsSynchronized")
        Finish(mtInformation, LangConst("STR_CLASSSYNC_NOCHANGE", "Dokončeno, žádné změny"), {}, false);
    else if (IsFailureAnswer(response.Event))
        Finish(mtWarning, LangConst("STR_CLASSSYNC_FAILED", "Doplnění definic selhalo."),
               response.Params.empty() ? response.Event : response.Params, false);
}

void TfrmClassSync::ProcessStream(TPrcResponse& response) {
    StopProgress();
    // The name ends at the first blank; without a blank the whole header is the name.
    const std::string name = response.StreamName.substr(0, response.StreamName.find(' '));
    if (name != "DefsSynchronized") {
        LogMsg("TfrmClassSync: unexpected answer " + response.StreamName);
        return;
    }
    // The server writes its log in the database's code page.
    const std::string& bytes = response.Stream;
    // Bytes that are valid UTF-8, which includes pure ASCII, are taken as they are and others are
    // converted from code page 1250. The lines are then joined with a plain line feed, whatever
    // line ends the server used.
    std::string log;
    for (const std::string& line : TextLines(IsValidUtf8(bytes) ? bytes : Cp1250ToUtf8(bytes))) log += line + "\n";
    Finish(mtInformation, LangConst("STR_CLASSSYNC_DONE", "Provedeno"), log, true);
}

// The window's place is stored before the base class closes it, under a section named after the
// class.
void TfrmClassSync::DoClose(TCloseAction& action) {
    SavePickerSection("Special." + ClassName(), geometry());
    TQVC_Form::DoClose(action);
}

}  // namespace kx
