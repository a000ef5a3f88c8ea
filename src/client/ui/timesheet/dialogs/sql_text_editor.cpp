/*
 * Edits one SQL statement in a modal window with highlighting, search and a status bar.
 * EditSqlText loads the text, runs the dialog and takes the text back only on acceptance. The
 * editor's modified flag governs the flow: it enables acPost, and done() reads that enabled state
 * to know whether there are changes to ask about. Every way of closing runs through done(), which
 * also saves the window placement.
 */
#include "client/ui/timesheet/dialogs/sql_text_editor.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

#include "client/ui/framework/desktop_manager.h"
#include "client/ui/lang_text.h"
#include "client/ui/main/main_form.h"
#include "client/ui/scripting/editor_search_actions.h"
#include "client/ui/scripting/script_editor_highlighters.h"
#include "client/ui/timesheet/editors/named_widget.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

constexpr const char* kPlacementSection = "Special.SimpleSql";

// Null while there is no main form; both users test for that and then do without a stored
// placement.
TDesktopManager* Desktop() { return frmMain() ? frmMain()->DesktopManager() : nullptr; }

}  // namespace

TfrmSqlEd::TfrmSqlEd(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSqlEd");
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(600, 420);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = NamedWidget<QToolBar>(this, "ToolBar1");
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(tools);
    seDocument = NamedWidget<QsciScintilla>(this, "seDocument", true);
    seDocument->setUtf8(true);
    QsciLexer* lexer = CreateSqlHighlighter(seDocument);
    QFont mono("Courier New");
    mono.setStyleHint(QFont::Monospace);
    lexer->setDefaultFont(mono);
    lexer->setFont(mono);
    seDocument->setLexer(lexer);
    seDocument->setMarginLineNumbers(0, true);
    // The text is a sample for measuring: the margin gets wide enough for five digits.
    seDocument->setMarginWidth(0, "00000");
    seDocument->setTabWidth(2);
    seDocument->setIndentationsUseTabs(false);
    seDocument->setAutoIndent(true);
    layout->addWidget(seDocument, 1);
    acPost = NamedWidget<QAction>(this, "acPost");
    acPost->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Ctrl+S has to work while the focus is in the editor, a child of the dialog. That takes this
    // context together with adding the action to the dialog itself.
    acPost->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(acPost);
    acCancel = NamedWidget<QAction>(this, "acCancel");
    addAction(acCancel);
    Search = new TEditorSearchActions(this, [this] { return seDocument; });
    tools->addAction(acPost);
    tools->addAction(acCancel);
    tools->addSeparator();
    tools->addAction(Search->acFind);
    Search->AddPopupMenu(seDocument, "pumEdit");
    auto* status = NamedWidget<QStatusBar>(this, "StatusBar");
    stModified = NamedWidget<QLabel>(status, "stModified");
    stModified->setMinimumWidth(72);
    stModified->setAlignment(Qt::AlignCenter);
    stCaret = NamedWidget<QLabel>(status, "stCaret");
    stCaret->setMinimumWidth(72);
    stCaret->setAlignment(Qt::AlignCenter);
    stInfo = new QLabel(status);
    status->addWidget(stModified);
    status->addWidget(stCaret);
    status->addWidget(stInfo, 1);
    layout->addWidget(status);
    connect(acPost, &QAction::triggered, this, [this] { acPostExecute(); });
    connect(acCancel, &QAction::triggered, this, [this] { acCancelExecute(); });
    connect(seDocument, &QsciScintilla::textChanged, this, [this] {
        stModified->setText(LangText("STR_MODIFIED", "Změněno"));
    });
    // This follows the save point, so undoing back to the loaded text disables acPost again.
    connect(seDocument, &QsciScintilla::modificationChanged, this, [this] { acPostUpdate(); });
    connect(seDocument, &QsciScintilla::cursorPositionChanged, this, &TfrmSqlEd::CaretMoved);
    setWindowTitle(LangText("SQLED_CAPTION", "Příkaz SQL"));
    acPost->setText(LangText("SQLED_POST", "Použít"));
    acCancel->setText(LangText("SQLED_CANCEL", "Zavřít"));
    // Held as a replaceable function that returns the message box answer; done() handles yes, no
    // and cancel.
    AskChanged = [this] {
        return MsgBox(LangConst("MT_EXPRCHANGED", "Text byl změněn. Chcete změny použít?"),
                      LangConst("MT_QUESTION", "Dotaz"), MB_YESNOCANCEL | MB_ICONQUESTION);
    };
    acPostUpdate();
}

void TfrmSqlEd::SetText(const std::string& text, const std::string& title) {
    seDocument->setText(QString::fromStdString(text));
    // setText has just fired textChanged and put the modified mark there, so it can only be
    // cleared afterwards.
    stModified->clear();
    if (!title.empty()) setWindowTitle(windowTitle() + " [" + QString::fromStdString(title) + "]");
    // Makes the loaded text the save point; otherwise closing an untouched statement would ask
    // about changes.
    seDocument->setModified(false);
    CaretMoved(0, 0);
    acPostUpdate();
}

std::string TfrmSqlEd::Text() const {
    // Strips blanks and tabs at line ends but leaves the line breaks alone: "SELECT 1  \r\n"
    // becomes "SELECT 1\r\n".
    static const QRegularExpression trailing("[ \\t]+(?=\\r?\\n|$)");
    return seDocument->text().replace(trailing, QString()).toStdString();
}

void TfrmSqlEd::CaretMoved(int line, int index) {
    const QString text = line >= 0 && index >= 0 ? QString("%1 : %2").arg(line + 1).arg(index + 1) : QString();
    stCaret->setText(text);
    stCaret->setMinimumWidth(std::max(72, stCaret->fontMetrics().horizontalAdvance(text) + 12));
}

void TfrmSqlEd::acPostUpdate() { acPost->setEnabled(seDocument->isModified()); }

// Calls done() directly with Accepted, which passes by the question.
void TfrmSqlEd::acPostExecute() { done(QDialog::Accepted); }

void TfrmSqlEd::acCancelExecute() { done(QDialog::Rejected); }

void TfrmSqlEd::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TDesktopManager* desktop = Desktop();
    // A stored placement wins; otherwise the window is centred. In an area of 1920 by 1040 at the
    // origin, a 600 by 420 window goes to (959 - 299, 519 - 209) = (660, 310).
    if (desktop && desktop->LoadFormPlacement(this, kPlacementSection, 0, false, false)) return;
    const QRect area = (screen() ? screen() : QApplication::primaryScreen())->availableGeometry();
    move(area.center() - rect().center());
}

// Closing without posting asks first while the text has unposted changes.
void TfrmSqlEd::done(int result) {
    // Esc and the window's close button also arrive here, through QDialog::reject. Cancel returns
    // before anything is saved and keeps the dialog open, while yes turns the result into
    // Accepted, so EditSqlText takes the text as if it had been posted. Without an AskChanged
    // function the changes are dropped.
    if (result != QDialog::Accepted && acPost->isEnabled()) {
        const int answer = AskChanged ? AskChanged() : IDNO;
        if (answer == IDCANCEL) return;
        if (answer == IDYES) result = QDialog::Accepted;
    }
    if (TDesktopManager* desktop = Desktop()) desktop->SaveFormPlacement(this, kPlacementSection);
    QDialog::done(result);
}

bool EditSqlText(std::string& text, const std::string& title) {
    TfrmSqlEd editor(QApplication::activeWindow());
    editor.SetText(text, title);
    if (editor.exec() != QDialog::Accepted) return false;
    // Reached only on acceptance, so text keeps its old value otherwise.
    text = editor.Text();
    return true;
}

}  // namespace kx
