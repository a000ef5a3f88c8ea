/*
 * Shows one message in a dialog with pages for the people, the envelope and the attachments. The
 * constructor builds the pages and registers each value widget in values_ under a field name;
 * Prepare then points message_ at the caller's message and fills the widgets by those names. The
 * attachment list keeps the order of the message's Files, so a row number serves as the index of
 * the file to save or open. Opening writes a copy into a temporary folder that lives as long as
 * the window. The message is not copied, so it must outlive the use of the window.
 */
#include "plugins/mailvault/ui/mailvault_vx_view.h"

#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/language/language_manager.h"
#include "common/text/format_text.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/dialogs/shell_dialogs.h"
#include "plugins/mailvault/core/attachment_content.h"
#include "plugins/mailvault/core/message_file.h"

namespace mailvault {

namespace {

void ViewErrorBox(const std::string& text, const std::string& detail = {}) {
    kx::MsgBox(text, kx::LangConst("MT_ERROR", "Chyba"), kx::MB_OK | kx::MB_ICONERROR, detail);
}
void ViewInfoBox(const std::string& text) {
    kx::MsgBox(text, kx::LangConst("MT_INFORMATION", "Informace"), kx::MB_OK | kx::MB_ICONINFORMATION);
}
std::string ViewUtf8(const std::u16string& text) { return QString::fromStdU16String(text).toStdString(); }

}  // namespace

// Builds the widgets once; they stay empty until Prepare. Qt deletes them with the dialog, which
// is why nothing here is freed by hand.
TfrmVXView::TfrmVXView(QWidget* parent) : QDialog(parent) {
    setObjectName("frmVXView");
    setWindowTitle(QString::fromUtf8("Datová zpráva"));
    setMinimumSize(574, 462);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    lbTitle = new QLabel(this);
    lbTitle->setObjectName("lbTitle");
    titles->addWidget(lbTitle);
    titles->addWidget(new QLabel(QString::fromUtf8("Prohlížení DZ externího úložiště Brandel (*.DZB)"), this));
    top->addLayout(titles, 1);
    layout->addLayout(top);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    PageControl->addTab(BuildPeoplePage(), QString::fromUtf8("Odesílatel, příjemce"));
    PageControl->addTab(BuildEnvelopePage(), QString::fromUtf8("Obálka zprávy"));
    // Must stay the third tab: Prepare shows or hides the attachments by the index 2.
    tsAttachments = BuildAttachmentsPage();
    PageControl->addTab(tsAttachments, QString::fromUtf8("Zpráva, přílohy"));
    layout->addWidget(PageControl, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnClose = new QPushButton(QString::fromUtf8("Zavřít"), this);
    btnClose->setObjectName("btnClose");
    btnClose->setDefault(true);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);
    // Closing by this button accepts the dialog, so Execute returns true; Escape rejects it and
    // gives false.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(640, 520);
}

TfrmVXView::~TfrmVXView() {
    // The opened copies go with the window, failures ignored.
    if (!tempFolder_.empty()) {
        // The overload with an error code is used because an exception leaving a destructor would
        // end the program, for instance when a viewer still holds a copy open.
        std::error_code ignored;
        std::filesystem::remove_all(tempFolder_, ignored);
    }
}

// Creates the widget for one value and enters it in values_, where SetValue finds it. The form
// must already sit on its group, since the widget takes its parent from there. Copyable values get
// a read-only line edit, the others a label that wraps long text.
void TfrmVXView::AddValue(QFormLayout* form, const char* field, const char* caption, bool copyable) {
    QWidget* value;
    if (copyable) {
        auto* edit = new QLineEdit(form->parentWidget());
        edit->setReadOnly(true);
        value = edit;
    } else {
        auto* label = new QLabel(form->parentWidget());
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setWordWrap(true);
        value = label;
    }
    value->setObjectName(field);
    // A label is read by its text; the row's caption describes it.
    if (copyable) value->setAccessibleName(QString::fromUtf8(caption));
    else value->setAccessibleDescription(QString::fromUtf8(caption));
    // Field names must be unique across the pages; a second row with the same name would take over
    // the entry and leave the first one unfilled.
    values_[field] = value;
    form->addRow(QString::fromUtf8(caption) + ":", value);
}

namespace {
// One row of a form: the name FillValues uses to reach the widget, and the visible caption in
// UTF-8.
struct TFieldRow {
    const char* field;
    const char* caption;
};
// Returns the group for the caller to place and hands its layout back through form. The layout is
// installed on the group here, which AddValue relies on.
QGroupBox* Group(QWidget* parent, const char* title, QFormLayout*& form) {
    auto* group = new QGroupBox(QString::fromUtf8(title), parent);
    form = new QFormLayout(group);
    return group;
}
}  // namespace

QWidget* TfrmVXView::BuildPeoplePage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    QFormLayout* form = nullptr;
    layout->addWidget(Group(page, "Příjemce", form));
    AddValue(form, "dbIDRecipient", "ID schránky příjemce", true);
    // The first element names its type so that the bare braces after it can be converted; without
    // it the loop would not compile.
    for (const TFieldRow& row : {TFieldRow{"dmRecipient", "Příjemce"}, {"dmToHands", "K rukám"},
                                 {"dmRecipientAddress", "Adresa příjemce"}, {"dmRecipientOrgUnitNum", "Číslo útvaru"},
                                 {"dmRecipientOrgUnit", "Útvar"}, {"dmPersonalDelivery", "Do vlastních rukou"}})
        AddValue(form, row.field, row.caption);
    layout->addWidget(Group(page, "Odesílatel", form));
    AddValue(form, "dbIDSender", "ID schránky odesílatele", true);
    for (const TFieldRow& row :
         {TFieldRow{"dmSender", "Odesílatel"}, {"dmSenderType", "Typ odesílatele"}, {"dmSenderAddress", "Adresa odesílatele"},
          {"dmSenderOrgUnitNum", "Číslo útvaru odesílatele"}, {"dmSenderOrgUnit", "Útvar odesílatele"},
          {"dmAmbiguousRecipient", "Příjemce jako orgán veřejné moci"}})
        AddValue(form, row.field, row.caption);
    layout->addStretch(1);
    return page;
}

QWidget* TfrmVXView::BuildEnvelopePage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    QFormLayout* form = nullptr;
    // Each call points form at the new group's layout before the rows are added, so the rows land
    // in the group just made.
    const auto group = [&](const char* title, std::initializer_list<TFieldRow> rows) {
        layout->addWidget(Group(page, title, form));
        for (const TFieldRow& row : rows) AddValue(form, row.field, row.caption);
    };
    group("Spisová znacka, číslo jednací",
          {{"dmSenderRefNumber", "Č. j. odesílatele"}, {"dmSenderIdent", "Spisová značka odesílatele"},
           {"dmRecipientRefNumber", "Č. j. příjemce"}, {"dmRecipientIdent", "Spisová značka příjemce"}});
    // The field dmMessageStatus_5 has no value of its own in the message; FillValues derives it
    // from the status.
    group("Doručení", {{"dmMessageStatus_5", "Doručeno fikcí"}, {"dmDeliveryTime", "Dodáno"},
                       {"dmAcceptanceTime", "Doručeno"}, {"dmMessageStatus", "Stav"}});
    group("Zmocnění", {{"dmLegalTitleLaw", "Zákon"}, {"dmLegalTitleYear", "Rok"}, {"dmLegalTitleSect", "Paragraf"},
                       {"dmLegalTitlePar", "Odstavec"}, {"dmLegalTitlePoint", "Písmeno"}});
    group("Popis zprávy", {{"dmAnnotation", "Věc"}});
    layout->addStretch(1);
    return page;
}

QWidget* TfrmVXView::BuildAttachmentsPage() {
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    dmFiles = new QTreeWidget(page);
    dmFiles->setObjectName("dmFiles");
    dmFiles->setAccessibleName(QString::fromUtf8("Přílohy"));
    dmFiles->setRootIsDecorated(false);
    // OpenClick and SaveAsClick read the file name from column 1, so the description must keep
    // that place.
    dmFiles->setHeaderLabels({QString::fromUtf8("Příloha"), QString::fromUtf8("Popis (jm.souboru)"),
                              QString::fromUtf8("Typ obsahu"), QString::fromUtf8("Velikost"), "GUID",
                              QString::fromUtf8("Formát")});
    layout->addWidget(dmFiles, 1);
    auto* group = new QGroupBox(QString::fromUtf8("Export příloh"), page);
    auto* actions = new QVBoxLayout(group);
    const auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), group);
        b->setObjectName(name);
        // Push buttons in a dialog are auto-default; switched off here, Enter stays with the close
        // button even when one of these has the focus.
        b->setAutoDefault(false);
        actions->addWidget(b);
        return b;
    };
    btnOpen = button("btnOpen", "Otevřít asociací");
    btnSaveAs = button("btnSaveAs", "Uložit jako ...");
    btnSaveAll = button("btnSaveAll", "Uložit vše ...");
    actions->addStretch(1);
    layout->addWidget(group);
    connect(btnOpen, &QPushButton::clicked, this, &TfrmVXView::OpenClick);
    connect(btnSaveAs, &QPushButton::clicked, this, &TfrmVXView::SaveAsClick);
    connect(btnSaveAll, &QPushButton::clicked, this, &TfrmVXView::SaveAllClick);
    // A double click takes the same path as the open button, including its check of the file type.
    connect(dmFiles, &QTreeWidget::itemDoubleClicked, this, &TfrmVXView::OpenClick);
    return page;
}

// Gives null for a name no page has registered; SetValue then does nothing and ValueText returns
// an empty string, because qobject_cast passes null through.
QWidget* TfrmVXView::Value(const char* field) const {
    const auto found = values_.find(field);
    return found == values_.end() ? nullptr : found->second;
}

std::string TfrmVXView::ValueText(const char* field) const {
    QWidget* value = Value(field);
    if (auto* label = qobject_cast<QLabel*>(value)) return label->text().toStdString();
    if (auto* edit = qobject_cast<QLineEdit*>(value)) return edit->text().toStdString();
    return {};
}

// The widget is either a label or a line edit, so at most one of the two casts succeeds.
void TfrmVXView::SetValue(const char* field, const std::string& text) {
    QWidget* value = Value(field);
    if (auto* label = qobject_cast<QLabel*>(value)) label->setText(QString::fromStdString(text));
    if (auto* edit = qobject_cast<QLineEdit*>(value)) edit->setText(QString::fromStdString(text));
}

// Writes the whole message into the widgets. Each name used here must match one given to AddValue,
// since a misspelt one is skipped without any sign.
void TfrmVXView::FillValues() {
    const TVXMessage& m = *message_;
    const TViewTexts& t = texts_;
    // Holds the addresses of the message's own strings, which is enough because the message
    // outlives this function.
    const std::pair<const char*, const std::string*> texts[] = {
        {"dbIDSender", &m.dbIDSender()}, {"dmSender", &m.dmSender()}, {"dmSenderAddress", &m.dmSenderAddress()},
        {"dmRecipient", &m.dmRecipient()}, {"dmRecipientAddress", &m.dmRecipientAddress()},
        {"dmSenderOrgUnit", &m.dmSenderOrgUnit()}, {"dbIDRecipient", &m.dbIDRecipient()},
        {"dmRecipientOrgUnit", &m.dmRecipientOrgUnit()}, {"dmToHands", &m.dmToHands()},
        {"dmAnnotation", &m.dmAnnotation()}, {"dmRecipientRefNumber", &m.dmRecipientRefNumber()},
        {"dmSenderRefNumber", &m.dmSenderRefNumber()}, {"dmRecipientIdent", &m.dmRecipientIdent()},
        {"dmSenderIdent", &m.dmSenderIdent()}, {"dmLegalTitleSect", &m.dmLegalTitleSect()},
        {"dmLegalTitlePar", &m.dmLegalTitlePar()}, {"dmLegalTitlePoint", &m.dmLegalTitlePoint()}};
    for (const auto& [field, text] : texts) SetValue(field, TextOrNull(t, *text));
    const std::pair<const char*, int64_t> numbers[] = {{"dmSenderOrgUnitNum", m.dmSenderOrgUnitNum()},
                                                       {"dmRecipientOrgUnitNum", m.dmRecipientOrgUnitNum()},
                                                       {"dmLegalTitleLaw", m.dmLegalTitleLaw()},
                                                       {"dmLegalTitleYear", m.dmLegalTitleYear()}};
    for (const auto& [field, number] : numbers) SetValue(field, NumberOrNull(t, number));
    SetValue("dmAmbiguousRecipient", m.dmAmbiguousRecipient() ? t.Yes : t.No);
    SetValue("dmPersonalDelivery", m.dmPersonalDelivery() ? t.Yes : t.No);
    SetValue("dmSenderType", SenderTypeText(t, m.dmSenderType()));
    // Status 5 shows yes in bold here and its name in the status row; status 6 shows no in normal
    // type.
    const bool fiction = m.dmMessageStatus() == 5;
    SetValue("dmMessageStatus_5", fiction ? t.Yes : t.No);
    QFont font = Value("dmMessageStatus_5")->font();
    // Set in both cases, since the window can be filled again and would otherwise keep the bold
    // type of the previous message.
    font.setBold(fiction);
    Value("dmMessageStatus_5")->setFont(font);
    SetValue("dmMessageStatus", MessageStatusText(t, m.dmMessageStatus()));
    SetValue("dmDeliveryTime", DateTimeOrNull(t, m.dmDeliveryTime()));
    SetValue("dmAcceptanceTime", DateTimeOrNull(t, m.dmAcceptanceTime()));
    // A message without an id has not been sent yet, and the title says so in place of the number.
    const std::string id = m.dmID().empty() ? kx::LangConst("STR_TOSEND", "[k odeslání]") : m.dmID();
    // The title is rich text because of the bold tag, so the id is escaped and a "<" in it shows
    // as a character.
    lbTitle->setText(QString::fromUtf8("Datová zpráva č.: <b>") + QString::fromStdString(id).toHtmlEscaped() + "</b>");
}

// Adds one row per file in the order of Files. The list is not sorted, and must not be, because
// the row number is later used as the index into Files.
void TfrmVXView::FillAttachments() {
    dmFiles->clear();
    for (const TVXFileData& file : message_->Files) {
        // The size is that of the content as held in memory: EncodedContent if there is any,
        // otherwise XMLContent.
        const int64_t size = file.EncodedContent.empty() ? static_cast<int64_t>(file.XMLContent.size())
                                                         : static_cast<int64_t>(file.EncodedContent.size());
        auto* row = new QTreeWidgetItem(
            dmFiles, {QString::fromStdString(FileTypeText(file.FileMetaType)),
                      QString::fromStdString(WideToDisplayText(texts_, file.FileDescr)),
                      QString::fromStdString(WideToDisplayText(texts_, file.MimeType)),
                      QString::fromStdString(SizeToText(size)), QString::fromStdString(WideToDisplayText(texts_, file.FileGuid)),
                      QString::fromStdString(WideToDisplayText(texts_, file.Format))});
        row->setData(0, Qt::UserRole, QString::fromStdU16String(file.FileDescr));
    }
    // A message without files leaves all three buttons disabled.
    const bool any = dmFiles->topLevelItemCount() > 0;
    for (QPushButton* b : {btnOpen, btnSaveAs, btnSaveAll}) b->setEnabled(any);
}

// Readies the window for a message without showing it. The texts are loaded before the filling
// because both fill methods use them.
void TfrmVXView::Prepare(TVXMessage& message, bool showAttachments) {
    message_ = &message;
    texts_ = TViewTexts::Load();
    // Empties every registered widget first, so a value that FillValues does not set cannot remain
    // from the message shown before.
    for (const auto& [field, value] : values_) SetValue(field.c_str(), {});
    FillValues();
    FillAttachments();
    PageControl->setTabVisible(2, showAttachments);
    // Starts on the first page, whichever one was left open the last time.
    PageControl->setCurrentIndex(0);
}

// Blocks until the window is closed, so a message local to the caller stays valid while it is
// shown.
bool TfrmVXView::Execute(TVXMessage& message, bool showAttachments) {
    Prepare(message, showAttachments);
    return exec() == QDialog::Accepted;
}

// Shows a message from a file. A missing file and an unreadable one each get their own box, and in
// both cases the window does not open.
void TfrmVXView::ShowFile(const std::string& folder, const std::string& fileName) {
    const std::string path = (std::filesystem::path(folder) / fileName).string();
    if (!std::filesystem::exists(path)) {
        kx::MsgBox(kx::LangConst("MT_FILENOTFOUND", "Soubor nebyl nalezen."), kx::LangConst("MT_ERROR", "Chyba"),
                   kx::MB_OK | kx::MB_ICONERROR, kx::FormatText(kx::LangConst("MT_FILE", "Soubor: %s"), {path}));
        return;
    }
    // Lives on the stack; this is enough because Execute returns only after the window has closed.
    TVXMessage message;
    try {
        message.LoadFromFile(path, false);
    } catch (const std::exception& e) {
        kx::MsgBox(kx::LangConst("MT_BROKENFILE", "Soubor zprávy je poškozený."), kx::LangConst("MT_ERROR", "Chyba"),
                   kx::MB_OK | kx::MB_ICONERROR, MessageFileErrorText(e));
        return;
    }
    Execute(message, true);
}

// Returns the row number or, after an error box, -1, so callers just stop on a negative value. The
// constant's name is shown if no text is given.
int TfrmVXView::SelectedRow(const char* missingConstant, const std::string& missingText) const {
    QTreeWidgetItem* row = dmFiles->currentItem();
    // The current item can be unselected, for example after Ctrl and a click, so both are checked.
    if (!row || !row->isSelected()) {
        ViewErrorBox(missingText.empty() ? missingConstant : missingText);
        return -1;
    }
    return dmFiles->indexOfTopLevelItem(row);
}

// The index is a row of the attachment list; at() throws if it lies beyond the message's files.
bool TfrmVXView::SaveAttachment(size_t index, const std::string& path, std::string& error, std::string& detail) {
    return SaveAttachmentContent(message_->Files.at(index), path, error, detail);
}

const std::string& TfrmVXView::TempFolder() {
    // The folder is made on the first opening, so a window used only for reading creates none. If
    // making it gave an empty path, the next call tries again.
    if (tempFolder_.empty()) tempFolder_ = MakePrivateTempFolder();
    return tempFolder_;
}

// Writes the selected attachment to the temporary folder and hands that copy to the system's
// program for its type.
void TfrmVXView::OpenClick() {
    const int row = SelectedRow("MT_SELATTACHOPEN", kx::LangConst("MT_SELATTACHOPEN", "Vyberte přílohu kliknutím na seznam."));
    if (row < 0) return;
    // The characters are replaced before the type check, so the name that is checked is also the
    // one written.
    const std::string name = SafeFileName(dmFiles->topLevelItem(row)->text(1).toStdString());
    if (!OpensAsDocument(name)) {
        ViewErrorBox(kx::LangConst("MT_ATTACHNOTOPENED", "Přílohu tohoto typu nelze otevřít, uložte ji (Uložit jako ...)."),
                 name);
        return;
    }
    if (TempFolder().empty()) return ViewErrorBox(kx::FormatText(kx::LangConst("ERR_ATTACHSAVE", "Přílohu nelze uložit do souboru %s."), {name}));
    const std::string path = (std::filesystem::path(TempFolder()) / name).string();
    std::string error, detail;
    // The program is started only once the copy has been written; otherwise the box shows the
    // reasons the save gave.
    if (!SaveAttachment(static_cast<size_t>(row), path, error, detail)) return ViewErrorBox(error, detail);
    kx::ShellExecuteMsg(this, "open", path, "", "", 1);
    raise();
    activateWindow();
}

void TfrmVXView::SaveAsClick() {
    const int row = SelectedRow("MT_SELATTACHSAVE", kx::LangConst("MT_SELATTACHSAVE", "Vyberte přílohu k uložení kliknutím na seznam."));
    if (row < 0) return;
    const std::string name = dmFiles->topLevelItem(row)->text(1).toStdString();
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The attachment's name is just a suggestion, with unsuitable characters replaced; a "." names
    // the folder itself and is not offered.
    if (name != ".") dialog.selectFile(QString::fromStdString(SafeFileName(name)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    // The user's choice is taken as it is, without SafeFileName, which would replace the slashes
    // of the path.
    const std::string path = dialog.selectedFiles().first().toStdString();
    std::string error, detail;
    if (SaveAttachment(static_cast<size_t>(row), path, error, detail))
        ViewInfoBox(kx::FormatText(kx::LangConst("MT_ATTACHSAVEDAS", "Příloha %s byla uložena jako %s."), {name, path}));
    else
        ViewErrorBox(error, detail);
}

// Tries every attachment, even after a failure, and appends one line per file to lines. The result
// is true only if none failed, so a message without files gives true and no lines.
bool TfrmVXView::SaveAllInto(const std::string& folder, std::string& lines) {
    bool all = true;
    for (size_t i = 0; i < message_->Files.size(); ++i) {
        const std::string name = SafeFileName(ViewUtf8(message_->Files[i].FileDescr));
        std::string error, detail;
        if (SaveAttachment(i, (std::filesystem::path(folder) / name).string(), error, detail)) {
            lines += kx::FormatText(kx::LangConst("MT_ATTACHSAVED", "Příloha %s byla uložena."), {name}) + "\r\n";
        } else {
            lines += name + ": " + error + " " + detail + "\r\n";
            all = false;
        }
    }
    return all;
}

void TfrmVXView::SaveAllClick() {
    std::string folder;
    // A cancelled choice of folder ends the action without a message.
    if (!kx::SelectFolder({}, {}, folder, this, true)) return;
    std::string lines;
    // On full success the folder is enough for the user; after a failure the collected lines go
    // into the details and tell which files were saved and which were not.
    if (SaveAllInto(folder, lines))
        ViewInfoBox(kx::FormatText(kx::LangConst("MT_ATTACHSSAVED", "Přílohy byly uloženy do %s."), {folder}));
    else
        ViewErrorBox(kx::LangConst("ERR_ATTACHSSAVED", "Některé přílohy se nepodařilo uložit."), lines);
}

}  // namespace mailvault
