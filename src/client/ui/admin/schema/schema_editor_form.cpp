/*
 * Gives the schema editors their common window: tabbed pages, a line for save failures, the two
 * buttons, the record fields and the question about unsaved changes. A save goes out through
 * SendSave, which sets Saving; ProcessCommand then takes the answer and either lets SaveLanded
 * close the window or shows the failure and opens the form for another try. Closing records that
 * leaving is settled, so the question is not put twice. BuildEditorFrame has to run before
 * anything that touches Notebook, pMain, sbPost or the failure line.
 */
#include "client/ui/admin/schema/schema_editor_form.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "client/core/connections/connection_rec.h"
#include "client/core/session/base_data_cmm.h"
#include "client/ui/admin/schema/schema_editor_rows.h"
#include "client/ui/admin/schema/schema_editor_widgets.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/main_form.h"
#include "common/logging/errors.h"
#include "common/language/language_manager.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/component_model.h"

namespace kx {

// The class name must not be empty: its first letter is cut off to give the object name, so
// "TfrmX" becomes "frmX". The hint is kept as the tooltip, from which AfterLanguageChange later
// takes the title.
TSchemaEditorForm::TSchemaEditorForm(const char* className, int secHideIndex, const char* hint, QWidget* parent)
    : TQVC_Form(parent), className_(className), secHideIndex_(secHideIndex) {
    setObjectName(className_.substr(1).c_str());
    setToolTip(QString::fromUtf8(hint));
    acPost = EditorAction(this, "acPost", "Uložit");
    acCancel = EditorAction(this, "acCancel", "Zrušit");
}

// The derived editor is already gone when this runs, so the virtual SetConnection called here
// cannot reach an override of it.
TSchemaEditorForm::~TSchemaEditorForm() {
    BeginDestroy();
    SetConnection(nullptr);
}

// Below the edit level the editing actions and the save button are hidden rather than disabled;
// sbCancel stays, so the window can still be left.
void TSchemaEditorForm::ApplySecurityLevel(int level) {
    const bool edit = level >= GetEditSecurityLevel();
    for (QAction* action : EditActions) action->setVisible(edit);
    sbPost->setVisible(edit);
}

// The page is made without a parent and handed back through the reference; until the caller puts
// it into a tab, nothing owns it.
QFormLayout* TSchemaEditorForm::BuildGeneralPage(QWidget*& page) {
    page = new QWidget;
    page->setObjectName("tsGeneral");
    auto* form = new QFormLayout(page);
    edName = new QLineEdit(page);
    edName->setObjectName("edName");
    form->addRow(QString::fromUtf8("Název:"), edName);
    return form;
}

// Answers whether the window may go now. A yes is remembered in Closing, so the later pass through
// DoClose does not ask again. Any answer other than yes or no keeps the window open with its
// changes.
bool TSchemaEditorForm::MayClose() {
    if (Closing || !HoldsUnsavedChanges()) return Closing = true;
    switch (AskSaveChanges(SaveQuestionNamesWindow() ? GetCaption() : std::string())) {
        case IDYES:
            // The state of acPost is brought up to date first because the next line decides by it;
            // Post is called directly here, past the action's own enabled check.
            UpdateActions();
            if (!acPost || !acPost->isEnabled()) return Closing = true;
            Post();
            return false;  // the answer closes the window
        case IDNO: return Closing = true;
        default: return false;
    }
}

// Ignored while a save is under way, since its answer decides what happens to the window.
// Otherwise MayClose asks, and the Close that follows finds Closing set.
void TSchemaEditorForm::CancelEdit() {
    if (!Saving && MayClose()) Close();
}

// Every close passes here, the queued ones after a save too. The question is skipped during
// destruction, when a refusal could no longer be honoured; caNone keeps the window, caFree has it
// freed.
void TSchemaEditorForm::DoClose(TCloseAction& action) {
    if (!Destroying() && !MayClose()) {
        action = caNone;
        return;
    }
    action = caFree;
    TQVC_Form::DoClose(action);
}

void TSchemaEditorForm::BuildEditorFrame() {
    auto* layout = new QVBoxLayout(this);
    pMain = new QWidget(this);
    pMain->setObjectName("pMain");
    auto* main = new QVBoxLayout(pMain);
    main->setContentsMargins(0, 0, 0, 0);
    Notebook = new QTabWidget(pMain);
    Notebook->setObjectName("Notebook");
    main->addWidget(Notebook, 1);
    lbSaveFailure = new QLabel(pMain);
    lbSaveFailure->setObjectName("lbSaveFailure");
    lbSaveFailure->setTextFormat(Qt::PlainText);
    lbSaveFailure->setWordWrap(true);
    // A long failure wraps within the window; it never widens it.
    lbSaveFailure->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lbSaveFailure->hide();
    main->addWidget(lbSaveFailure);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    sbPost = new QPushButton(QString::fromUtf8("Uložit"), pMain);
    sbPost->setObjectName("sbPost");
    sbPost->setDefault(true);
    sbCancel = new QPushButton(QString::fromUtf8("Zrušit"), pMain);
    sbCancel->setObjectName("sbCancel");
    bottom->addWidget(sbPost);
    bottom->addWidget(sbCancel);
    main->addLayout(bottom);
    layout->addWidget(pMain);
}

// An empty text clears the stored failure and hides the line, so the same call both shows and
// resets.
void TSchemaEditorForm::ShowSaveFailure(const std::string& text) {
    SaveFailure = text;
    lbSaveFailure->setText(ToQString(text));
    lbSaveFailure->setVisible(!text.empty());
}

// Only a conversion failure is turned into a message; other exceptions pass on to the caller. The
// document is assigned after make returns, so on failure it keeps its former content.
bool TSchemaEditorForm::MakeSaveDocument(const std::function<std::string()>& make, std::string& document) {
    try {
        document = make();
        return true;
    } catch (const EConvertError& e) {
        ShowSaveFailure(e.what());
        return false;
    }
}

// Returns false only when the command was refused; Saving and Closing are then untouched, and the
// user can try again. The refresh event goes out as soon as the command is sent, before the server
// has answered.
bool TSchemaEditorForm::SendSave(const std::string& document, const std::string& command, int senderType,
                                 int dataKind) {
    ShowSaveFailure({});
    if (SendStream(document, command, "", ReplyRequester) == srRefused) {
        ShowSaveFailure(LangConst("STR_NOTSENT", "Příkaz nebyl odeslán."));
        return false;
    }
    BroadcastRefresh(TRefreshEvent{this, senderType, TDataKey::Whole(Connection, dataKind)});
    // With a ReplyRequester set, the form does not wait for the answer and Saving stays unset: it
    // closes at once.
    if (!ReplyRequester.empty()) {
        Closing = true;
        // Close ends in caFree, and this may be running inside Post, called from MayClose within
        // DoClose. Queuing lets those calls return before the form is freed.
        QMetaObject::invokeMethod(this, [this] { Close(); }, Qt::QueuedConnection);
        return true;
    }
    Saving = true;
    UpdateActions();
    return true;
}

void TSchemaEditorForm::CreateCheckActions() {
    acCheckAll = EditorAction(this, "acCheckAll", "Označit vše");
    acCheckInverse = EditorAction(this, "acCheckInverse", "Obrátit označení");
}

void TSchemaEditorForm::CreatePropertyListActions() {
    acAddProp = EditorAction(this, "acAddProp", "Přidat vlastnost");
    acAddProp->setShortcut(Qt::Key_Insert);
    acDelProp = EditorAction(this, "acDelProp", "Odebrat vlastnost");
    acDelProp->setShortcut(Qt::CTRL | Qt::Key_Delete);
    acDefValues = EditorAction(this, "acDefValues", "Implicitní hodnota");
}

// The buttons trigger the actions instead of calling Post themselves, so a disabled action also
// stops its button's click. The frame must already be built.
void TSchemaEditorForm::ConnectFrameActions() {
    connect(sbPost, &QPushButton::clicked, acPost, &QAction::trigger);
    connect(sbCancel, &QPushButton::clicked, acCancel, &QAction::trigger);
    connect(acPost, &QAction::triggered, this, [this] { Post(); });
    connect(acCancel, &QAction::triggered, this, [this] { CancelEdit(); });
}

// The result is read from Connection after the base call, not from the parameter, so it tells
// whether the form really holds a connection.
bool TSchemaEditorForm::AttachTo(TConnectionRec* connection) {
    TQVC_Form::SetConnection(connection);
    UpdateCaption();
    return Connection != nullptr;
}

// The page must already be a tab of Notebook. The test is for exactly version 3, so a version 4
// database hides the page.
void TSchemaEditorForm::ShowFor3x(QWidget* page) { Notebook->setTabVisible(Notebook->indexOf(page), GetDbVersion() == 3); }

// Locks the whole form while the record loads; whoever takes the record has to enable pMain again.
// The loading suffix vanishes with the next UpdateCaption, which builds the title anew.
void TSchemaEditorForm::RequestRecord(const char* command, const TRPL_KEY& key) {
    SetCaption(GetCaption() + " - " + LangConst("PG_LOADINGDATA", "Načítání dat..."));
    pMain->setEnabled(false);
    SendCommand(command, SchemaKeyParam(key));
}

// Sends nothing unless the database is version 3. Each request raises PendingReplies, so each
// answer must be matched by one ReplyArrived.
void TSchemaEditorForm::RequestThemes(const char* command, const TRPL_KEY& key) {
    if (GetDbVersion() != 3) return;
    ++PendingReplies;
    SendCommand(command, SchemaKeyParam(key));
}

void TSchemaEditorForm::AddRecordFields(QFormLayout* form, QWidget* page) {
    const auto field = [&](QLabel*& caption, QLabel*& value, const char* captionName, const char* valueName,
                           const char* text) {
        caption = EditorLabel(page, captionName, text);
        value = EditorLabel(page, valueName, "");
        form->addRow(caption, value);
    };
    field(lbDBGUIDCap, lbDBGUID, "lbDBGUIDCap", "lbDBGUID", "Databáze");
    field(lbRecGUIDCap, lbRecGUID, "lbRecGUIDCap", "lbRecGUID", "ID");
    field(lbLastUpdateCap, lbLastUpdate, "lbLastUpdateCap", "lbLastUpdate", "Změněno");
}

// The group is kept because ConnectArrayKind listens to it; this must therefore be called first.
QGroupBox* TSchemaEditorForm::BuildArrayKind(QWidget* page, bool sideBySide) {
    arrayGroup_ = new QButtonGroup(this);
    return BuildArrayKindBox(page, arrayGroup_, "",
                             {gbArrayKind, rbArrayDefault, rbArrayArray, rbArraySingle, rbSingleNull}, sideBySide);
}

// A lastUpdate of 0 means no date and leaves the field blank instead of showing the zero day of
// the calendar.
void TSchemaEditorForm::ShowRecordFields(const TRPL_KEY& key, TDateTime lastUpdate, bool system) {
    lbDBGUID->setText(QString::number(key.DbID));
    lbRecGUID->setText(QString::number(key.ID));
    lbLastUpdate->setText(lastUpdate != 0 ? ToQString(FormatDateTime("c", lastUpdate, *RegionalSettings())) : QString());
    cbSystemFlag->setChecked(system);
}

void TSchemaEditorForm::ShowNameNoteState(const std::string& name, const std::string& note, bool deleted) {
    edName->setText(QString::fromStdString(name));
    // textChanged also fires when code sets the text, which would mark a freshly loaded note as
    // modified. The name and the state box need no blocker: textEdited and clicked come from the
    // user only.
    const QSignalBlocker quietNote(mNote);
    mNote->setPlainText(QString::fromStdString(note));
    cbStateFlag->setChecked(deleted);
}

// The handlers write straight into the variables that edits refers to, so these must live as long
// as the form's fields; the edits object itself may be a temporary.
void TSchemaEditorForm::ConnectRecordFields(const TRecordFieldEdits& edits) {
    bool& nameMark = edits.NameModified;
    connect(edName, &QLineEdit::textEdited, this, [this, &name = edits.Name, &nameMark](const QString& text) {
        name = text.toStdString();
        nameMark = true;
        UpdateCaption();
        UpdateActions();
    });
    connect(mNote, &QPlainTextEdit::textChanged, this, [this, &note = edits.Note, &mark = edits.NoteModified] {
        note = mNote->toPlainText().toStdString();
        mark = true;
        UpdateActions();
    });
    bool& stateMark = edits.StateTouched;
    connect(cbStateFlag, &QCheckBox::clicked, this, [this, &flag = edits.StateFlag, &stateMark](bool on) {
        flag = on;
        stateMark = true;
        UpdateActions();
    });
}

// The id of the clicked button is stored as the value itself, so ids must fit in a byte. Both
// references must outlive the connection.
void TSchemaEditorForm::ConnectArrayKind(uint8_t& flagArray, bool& touched) {
    connect(arrayGroup_, &QButtonGroup::idClicked, this, [this, &flagArray, &touched](int id) {
        flagArray = static_cast<uint8_t>(id);
        touched = true;
        UpdateActions();
    });
}

void TSchemaEditorForm::ClearRecordFields() {
    for (QLabel* label : {lbDBGUID, lbRecGUID, lbLastUpdate}) label->clear();
    cbSystemFlag->setChecked(false);
}

// The count stops at zero, so an answer nobody counted cannot push it negative.
void TSchemaEditorForm::ReplyArrived() {
    if (PendingReplies > 0) --PendingReplies;
    AfterReplyArrived();
}

void TSchemaEditorForm::SaveLanded() {
    Saving = false;
    // Set before the queued Close, because the form may still report unsaved changes and MayClose
    // would otherwise ask about data already stored.
    Closing = true;
    QMetaObject::invokeMethod(this, [this] { Close(); }, Qt::QueuedConnection);
}

std::string TSchemaEditorForm::ReadableFailure(const std::string& text) const { return ReadableSaveFailure(text); }

// An affected-rows answer matters only during a save. A warning is reported like a failure but
// leaves Saving set, as the save's real answer is still to come.
void TSchemaEditorForm::ProcessCommand(TPrcResponse& response) {
    if (response.Event == "rowsAffected") {
        if (Saving) SaveLanded();
        return;
    }
    const bool warning = response.Event == "commandWarning";
    if (!IsFailureAnswer(response.Event) && !warning) return;
    if (PendingReplies > 0) ReplyArrived();
    const std::string readable = ReadableFailure(response.Params);
    if (TfrmMain* main = frmMain()) main->AddServerError(readable);
    if (Saving && !warning) {
        // The failed save releases both flags, so the user can correct the data and post again,
        // and closing asks about the changes once more.
        Saving = false;
        Closing = false;
        ShowSaveFailure(readable);
    }
    AfterFailedAnswer();
    UpdateActions();
}

// The quotes are part of the result: DbID 3 and ID 15 give "key=3,15" enclosed in double quotes.
std::string SchemaKeyParam(const TRPL_KEY& key) {
    return "\"key=" + std::to_string(key.DbID) + "," + std::to_string(key.ID) + "\"";
}

// Picks the readable lines out of a server error. In "SQL error: INSERT X\nError Code: 5\nName
// missing", with each \n being two characters, the statement's line and the code line are dropped
// and "Name missing" remains. A text without the marker comes back unchanged. The sentence for an
// empty column is used only when both optional arguments are given.
std::string ReadableSaveFailure(const std::string& text, const std::string& column,
                                const std::string& emptySentence) {
    if (!column.empty() && !emptySentence.empty() &&
        text.find("validation error for column " + column) != std::string::npos)
        return emptySentence;
    static const std::string kStatement = "SQL error: ";
    const size_t statement = text.find(kStatement);
    if (statement == std::string::npos) return text;
    // Lines are joined by a backslash and n: the statement's line is the first.
    std::string readable;
    size_t start = text.find("\\n", statement);
    while (start != std::string::npos) {
        start += 2;
        // The last line has no separator after it; min turns the "not found" value into the text's
        // length.
        const size_t end = std::min(text.find("\\n", start), text.size());
        const std::string line = text.substr(start, end - start);
        if (!line.empty() && line.rfind("Error Code:", 0) != 0) readable += (readable.empty() ? "" : "\n") + line;
        start = end < text.size() ? end : std::string::npos;
    }
    // With no line left, the text is cut right after "SQL error", without the colon and the
    // statement: 11 characters of marker less 2.
    return readable.empty() ? text.substr(0, statement + kStatement.size() - 2) : readable;
}

// The flag lets the caller tell an active desktop that gave no window from having no active
// desktop, since both return null.
QWidget* LoadEditorFromDesktop(const char* className, bool& desktop) {
    TDesktopManager* manager = frmMain() ? frmMain()->DesktopManager() : nullptr;
    desktop = manager && manager->Active();
    return desktop ? manager->Load(className) : nullptr;
}

// BaseTitle "Property" and the name "Colour" give "Property Colour". The name field is tested
// because the caption may be set before the pages exist.
void TSchemaEditorForm::UpdateCaption() {
    std::string title = BaseTitle;
    if (edName && !edName->text().isEmpty()) title += " " + edName->text().toStdString();
    SetCaption(title);
}

void TSchemaEditorForm::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    // Read after the base call, so that any change it makes to the tooltip reaches the title. The
    // checks below allow for editors that did not build every field.
    BaseTitle = toolTip().toStdString();
    UpdateCaption();
    if (lbDBGUIDCap) lbDBGUIDCap->setText(ToQString(LangConst("STR_RPL_GUID_DB", "Databáze")));
    if (lbRecGUIDCap) lbRecGUIDCap->setText(ToQString(LangConst("STR_RPL_GUID_ID", "ID")));
    if (lbLastUpdateCap) lbLastUpdateCap->setText(ToQString(LangConst("STR_RPL_LAST_UPDATE", "Změněno")));
    if (cbStateFlag) cbStateFlag->setText(ToQString(LangConst("STR_STATE_FLAG", "Smazáno")));
    if (cbSystemFlag) cbSystemFlag->setText(ToQString(LangConst("STR_SYSTEM_FLAG", "Systémová")));
}

}  // namespace kx
