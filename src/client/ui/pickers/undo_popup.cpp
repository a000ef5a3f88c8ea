/*
 * Shows an object's logged changes in a modal dialog and sends the undo the user asks for.
 * LoadList and Undo only send commands; the answers come back through ProcessStream, which fills
 * the tree or closes the window, and ProcessCommand, which shows failures. Each tree item holds an
 * index into Rows, so the two are emptied together. SelectUndoItem gives the order to keep:
 * connection first, then place and caption, then LoadList, then Execute.
 */
#include "client/ui/pickers/undo_popup.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>

#include "client/core/net/prc_response.h"
#include "common/files/folders.h"
#include "client/ui/lang_text.h"
#include "client/ui/pickers/picker_placement.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

constexpr const char* kUndoSection = "Special.TfrmUndoObject4";
// Column 0 keeps the item's index into Rows under this role; AddRow writes it and RecordOf reads
// it.
constexpr int kUndoDataRole = Qt::UserRole + 1;

}  // namespace

TfrmUndoObject4::TfrmUndoObject4() {
    setObjectName("frmUndoObject4");
    setWindowFlag(Qt::Dialog);
    resize(598, 436);
    setMinimumSize(400, 320);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    lbPage = new QLabel(this);
    lbPage->setObjectName("lbPage");
    lbPageHint = new QLabel(this);
    lbPageHint->setObjectName("lbPageHint");
    layout->addWidget(lbPage);
    layout->addWidget(lbPageHint);
    auto* search = new QHBoxLayout();
    lbSearch = new QLabel(this);
    lbSearch->setObjectName("lbSearch");
    edSearch = new QLineEdit(this);
    edSearch->setObjectName("edSearch");
    search->addWidget(lbSearch);
    search->addWidget(edSearch, 1);
    layout->addLayout(search);
    vstTree = new QTreeWidget(this);
    vstTree->setObjectName("vstTree");
    vstTree->setColumnCount(4);
    vstTree->setRootIsDecorated(false);
    vstTree->setColumnWidth(0, 150);
    vstTree->setColumnWidth(1, 160);
    vstTree->setColumnWidth(2, 160);
    vstTree->setColumnWidth(3, 250);
    layout->addWidget(vstTree, 1);
    auto* bottom = new QHBoxLayout();
    btnHelp = new QPushButton(this);
    btnHelp->setObjectName("btnHelp");
    lbInfo = new QLabel(this);
    lbInfo->setObjectName("lbInfo");
    sbUndo = new QPushButton(this);
    sbUndo->setObjectName("sbUndo");
    sbUndo->setDefault(true);
    sbCancel = new QPushButton(this);
    sbCancel->setObjectName("sbCancel");
    bottom->addWidget(btnHelp);
    bottom->addWidget(lbInfo, 1);
    bottom->addWidget(sbUndo);
    bottom->addWidget(sbCancel);
    layout->addLayout(bottom);
    // Plain text stops Qt from guessing the format, so a text with angle brackets shows as written
    // and is not rendered as markup.
    for (QLabel* label : {lbPage, lbPageHint, lbInfo}) label->setTextFormat(Qt::PlainText);
    connect(sbUndo, &QPushButton::clicked, this, [this] { Undo(); });
    connect(sbCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelp("Classes.htm"); });
    connect(edSearch, &QLineEdit::textEdited, this, [this](const QString& text) { Search(text.toStdString()); });
    // Enter stays in the search line while it has the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { sbUndo->setDefault(now != edSearch); });
    // The item is null when no row is current, and the prompt then replaces the time.
    connect(vstTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        lbInfo->setText(item ? QString::fromStdString(UndoTimeText(RecordOf(item).LastUpdate))
                             : LangText("STR_UNDO_CHOOSE", "Vyberte bod obnovení"));
    });
    // The double click sends no command here; it only ends the dialog with mrOk, and only if a row
    // is current.
    connect(vstTree, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (vstTree->currentItem()) SetModalResult(mrOk);
    });
    // Sets the first texts as well as later ones, so it has to come after every widget exists.
    AfterLanguageChange();
}

TfrmUndoObject4::~TfrmUndoObject4() = default;

void TfrmUndoObject4::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    setWindowTitle(LangText("STR_UNDO_CAPTION", "Editace zpět"));
    lbPage->setText(LangText("STR_UNDO_PAGE", "Editace zpět"));
    lbPageHint->setText(LangText("STR_UNDO_HINT",
                                 "vyberte klepnutím změnu, ke které se chcete vrátit (včetně vybraného záznamu)"));
    lbSearch->setText(LangText("STR_UNDO_SEARCH", "Vyhledat:"));
    // With a current row the label holds that row's time, so the prompt is set only without one.
    if (!vstTree->currentItem()) lbInfo->setText(LangText("STR_UNDO_CHOOSE", "Vyberte bod obnovení"));
    sbUndo->setText(LangText("STR_UNDO_DO", "Proveď"));
    sbCancel->setText(LangText("MB_BCANCEL", "Storno"));
    btnHelp->setText(LangText("STR_UNDO_HELP", "Nápověda"));
    vstTree->setHeaderLabels({LangText("STR_UNDO_COLPART", "Změna"), LangText("STR_UNDO_COLDESC", "Původní hodnota"),
                              LangText("STR_UNDO_COLTIME", "Čas změny"), LangText("STR_UNDO_COLUSER", "Uživatel")});
}

// A set ShowMessage takes the place of the dialog, and its return value is passed on as the
// answer.
int TfrmUndoObject4::Message(uint8_t type, const std::string& text, const std::string& detail) {
    if (ShowMessage) return ShowMessage(type, text, detail);
    return MsgDlg(type, text, detail);
}

// Setting the same connection again keeps the loaded list. Any other value, null included, drops
// it, because the rows were read over the old connection.
void TfrmUndoObject4::SetConnection(TConnectionRec* connection) {
    if (connection == Connection) return;
    TQVC_Form::SetConnection(connection);
    vstTree->clear();
    Rows.clear();
}

// The at() call throws std::out_of_range for an index past the end of Rows. The reference points
// into the vector, so it holds only until the next AddRow or clear.
const TUndoObjectData& TfrmUndoObject4::RecordOf(const QTreeWidgetItem* item) const {
    return Rows.at(static_cast<size_t>(item->data(0, kUndoDataRole).toInt()));
}

void TfrmUndoObject4::LoadList(const TRPL_KEY& objectKey) {
    if (!Connection) throw EKxError("TfrmUndoObject4.LoadList: no connection");
    // ProcessStream appends the rows of the answer, so the old ones have to go before the request
    // is sent.
    vstTree->clear();
    Rows.clear();
    // Kept for Undo, which names the same object in its own command.
    ObjectKey = objectKey;
    SendCommand("getUndoList", UndoListParams(objectKey));
}

void TfrmUndoObject4::AddRow(const TUndoObjectData& row) {
    auto* item = new QTreeWidgetItem(vstTree);
    // The index is taken before push_back, so the first row gets 0 and the third gets 2. An index
    // stays right when the vector grows and moves its records, which a pointer would not.
    item->setData(0, kUndoDataRole, static_cast<int>(Rows.size()));
    Rows.push_back(row);
    item->setText(0, QString::fromStdString(UndoRowCaption(row)));
    item->setText(1, QString::fromStdString(row.DataDesc));
    item->setText(2, QString::fromStdString(UndoTimeText(row.LastUpdate)));
    item->setText(3, QString::fromStdString(row.LastUpdateUser));
}

// Sends the DHID of the current row as the start of the undo and leaves the window open. It closes
// when the undoResult stream arrives in ProcessStream. Without a row or a connection nothing is
// sent.
void TfrmUndoObject4::Undo() {
    QTreeWidgetItem* item = vstTree->currentItem();
    if (!item || !Connection) return;
    SendCommand("undo", UndoParams(RecordOf(item).DHID, GetSolId(), ObjectKey));
}

// Runs on each edit of the search line and starts again from the top row. Only columns 1 and 2 are
// compared, trimmed and in lower case, so " 12." finds the first row whose old value or time text
// contains "12.". A blank text or no match leaves the current row as it was.
void TfrmUndoObject4::Search(const std::string& text) {
    const QString wanted = QString::fromStdString(text).trimmed().toLower();
    if (wanted.isEmpty()) return;
    for (int i = 0; i < vstTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = vstTree->topLevelItem(i);
        if (item->text(1).toLower().contains(wanted) || item->text(2).toLower().contains(wanted)) {
            vstTree->clearSelection();
            // Changing the current item also updates lbInfo through the currentItemChanged
            // handler.
            vstTree->setCurrentItem(item);
            item->setSelected(true);
            vstTree->scrollToItem(item);
            return;
        }
    }
}

void TfrmUndoObject4::ProcessStream(TPrcResponse& response) {
    // Only the first word of the stream name counts: "undoList 5" gives "undoList". Without a
    // space, find returns npos and the whole name is kept.
    const std::string name = response.StreamName.substr(0, response.StreamName.find(' '));
    try {
        if (SameTextAscii(name, "undoList")) {
            const XmlDocument doc = XmlDocument::LoadMemory(response.Stream, "undoList");
            // Rows added before an EKxError stay in the tree; the handler below only shows the
            // warning.
            for (const XmlNode& row : doc.root().children())
                if (row.isElement()) AddRow(ReadUndoRow(row));
        } else if (SameTextAscii(name, "undoResult")) {
            // The summary is built before the result is set, so an EKxError while reading it
            // leaves the window open with a warning.
            const std::string summary = UndoSummary(response.Stream);
            SetModalResult(mrOk);
            Message(mtInformation, LangConst("STR_UNDO_DONE", "Provedeno"), summary);
        }
    } catch (const EKxError& e) {
        Message(mtWarning, name, e.what());
    }
}

void TfrmUndoObject4::ProcessCommand(TPrcResponse& response) {
    const std::string name = AsciiLowerCase(response.Event);
    // The event was lowered above, so a name added here must be written in lower case. The window
    // stays open after the warning, and the user can choose another row.
    if (name == "commandfail" || name == "undofailed" || name == "undolistfailed" || name == "commandwarning")
        Message(mtWarning, response.Event, response.Params);
}

void TfrmUndoObject4::Place(QPoint point) {
    const TIniDocument ini =
        TIniDocument::Load((std::filesystem::path(ClientFolders().DesktopsFolder) / "_Last_.dsk").string());
    LoadPopupBounds(ini, point);
}

int TfrmUndoObject4::Execute() {
    const int result = ShowModal();
    // The geometry is saved for every result, a cancelled dialog included.
    SavePickerSection(kUndoSection, geometry());
    return result;
}

bool SelectUndoItem(TConnectionRec* connection, QPoint position, const TRPL_KEY& objectKey, const std::string* caption) {
    // Returning here keeps LoadList from throwing for a missing connection.
    if (!connection) return false;
    TfrmUndoObject4 window;
    window.SetConnection(connection);
    window.Place(position);
    // The constructor has already set the default title, so the caller's caption has to follow it.
    if (caption) window.SetCaption(*caption);
    window.LoadList(objectKey);
    return window.Execute() == mrOk;
}

}  // namespace kx
