// The code editor's tool bar beyond commit, revert and language: find and
// replace, the calculator of simple expressions, the check (F9), the code
// formatter (Ctrl+D) and the delimiter locator (Alt+D).
#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/code/ufd_calculator.h"
#include "client/ui/designer/code/ufd_code_check.h"
#include "client/ui/designer/code/ufd_code_kinds.h"
#include "client/ui/designer/code/ufd_delimiter.h"
#include "client/ui/designer/code/ufd_pascal_format.h"
#include "client/ui/designer/ufd_form_design_host.h"
#include "client/ui/designer/ufd_type_codes.h"
#include "client/ui/scripting/editor_search_actions.h"
#include "client/ui/scripting/script_editor_highlighters.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/designer/design_geometry.h"

namespace kx {

namespace {

// Builds the extra editor buttons and keeps their actions in step with the entry being edited.
// CreateCodeTools makes the actions once; after that, each textChanged of seEditor runs
// UpdateCodeToolActions, which derives their state from FCurrentCodeNode and CheckedLanguage.
// CheckCode, FormatCode and LocateDelimiter run the same update first and stop if their action is
// disabled. The checker and the formatter get the text as lines without line ends, while the
// delimiter locator gets it as UTF-8 bytes with the caret as a byte offset.
QToolButton* UfdToolButton(QToolBar* bar, const char* name, QAction* action) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setDefaultAction(action);
    bar->addWidget(button);
    return button;
}

// QScintilla returns a line together with its line end, so both characters are stripped: "x :=
// 1;\r\n" becomes "x := 1;". Text that ends in a line break yields a last empty line, which keeps
// the line count equal to the editor's.
std::vector<std::string> UfdEditorLines(const QsciScintilla& editor) {
    std::vector<std::string> lines;
    for (int i = 0; i < editor.lines(); ++i) {
        std::string line = editor.text(i).toStdString();
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

// Needs seEditor and aopCode to exist already, because the search, its popup menu and the change
// signal are attached to them here.
void TfrmBuffer::CreateCodeTools(QToolBar* bar) {
    FSearch = new TEditorSearchActions(aopCode, [this] { return seEditor; });
    btnFind = UfdToolButton(bar, "btnFind", FSearch->acFind);
    FSearch->AddPopupMenu(seEditor, "apmEditor");
    apmInsp = new QMenu(this);
    apmInsp->setObjectName("apmInsp");
    // The menu is filled on each opening, so it offers the components that are on the form at that
    // moment.
    connect(apmInsp, &QMenu::aboutToShow, this, [this] { BuildCalculatorMenu(*apmInsp, CalculableNames(), *seEditor); });
    btnAdd = new QToolButton(bar);
    btnAdd->setObjectName("btnAdd");
    btnAdd->setText(QString::fromStdString(LangConst("STR_UFD_CALCULATOR", "Kalkulátor")));
    btnAdd->setAccessibleName(btnAdd->text());
    btnAdd->setMenu(apmInsp);
    btnAdd->setPopupMode(QToolButton::InstantPopup);
    // A tool bar shows and hides an added widget through the action that addWidget returns. That
    // action is kept because hiding btnAdd itself would not work reliably.
    FAddButton = bar->addWidget(btnAdd);
    acPSCheck = MakeAction("acPSCheck", "Kontrola", QKeySequence(Qt::Key_F9));
    connect(acPSCheck, &QAction::triggered, this, [this] { CheckCode(); });
    btnPSCheck = UfdToolButton(bar, "btnPSCheck", acPSCheck);
    acFormatter = MakeAction("acFormatter", "Formátovat kód", QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(acFormatter, &QAction::triggered, this, [this] { FormatCode(); });
    UfdToolButton(bar, "btnFormatter", acFormatter);
    acDelimiter = MakeAction("acDelimiter", "Najít párový oddělovač", QKeySequence(Qt::ALT | Qt::Key_D));
    connect(acDelimiter, &QAction::triggered, this, [this] { LocateDelimiter(); });
    UfdToolButton(bar, "btnDelimiter", acDelimiter);
    CreateScriptTools(bar);
    // Connected after the actions and FAddButton are made, since the update uses them all but
    // tests only acPSCheck for null.
    connect(seEditor, &QsciScintilla::textChanged, this, [this] { UpdateCodeToolActions(); });
}

// The calculable components of the design form, upper-cased.
std::vector<std::string> TfrmBuffer::CalculableNames(const std::string& except) const {
    std::vector<std::string> names;
    for (QObject* component : DesignedComponents(FDesignForm)) {
        const std::string name = AsciiUpperCase(component->objectName().toStdString());
        // The form itself is left out. The name is already upper-cased here, so except has to be
        // given in upper case to match.
        if (component != FDesignForm && name != except &&
            IsCalculableKind(TypeCodeOfControlClass(StoredClassName(component))))
            names.push_back(name);
    }
    return names;
}

void TfrmBuffer::UpdateCodeToolActions() {
    // Until CreateCodeTools has made the actions there is nothing to update.
    if (!acPSCheck) return;
    // Without a current entry the language is -1, which equals neither 4 nor 0, so the formatter,
    // the locator and the calculator all go off.
    const int language = FCurrentCodeNode ? CheckedLanguage() : -1;
    acPSCheck->setEnabled(CanCheckLanguage(language));
    const bool pascal = FCurrentCodeNode && language == 4 && seEditor->length() > 0;
    acFormatter->setEnabled(pascal);
    acDelimiter->setEnabled(pascal);
    FAddButton->setVisible(FCurrentCodeNode && language == 0);
    FSearch->Update();
}

// F9: the expression or script check into the messages pane.
void TfrmBuffer::CheckCode() {
    UpdateCodeToolActions();
    if (!acPSCheck->isEnabled()) return;
    // Unlike CalculableNames, this passes on every designed component, with its name as written
    // and a pointer to the live object.
    TDesignComponents components;
    for (QObject* component : DesignedComponents(FDesignForm))
        components.emplace_back(component->objectName().toStdString(), component);
    std::vector<std::string> messages;
    RunCodeCheck(CheckedLanguage(), UfdEditorLines(*seEditor), components, messages);
    SetCompilerMessages(messages);
    ShowCompilerMessages(true);
}

// Ctrl+D: the text formatted as a whole, so one undo takes it back.
void TfrmBuffer::FormatCode() {
    UpdateCodeToolActions();
    if (!acFormatter->isEnabled()) return;
    std::vector<std::string> formatted;
    // If the formatter reports failure, the editor's text stays untouched.
    if (!FormatPascalScript(UfdEditorLines(*seEditor), formatted)) return;
    std::string text;
    // Line breaks go between the lines only: "begin" and "end" give "begin\nend" with none at the
    // end.
    for (size_t i = 0; i < formatted.size(); ++i) text += (i ? "\n" : "") + formatted[i];
    // Equal text is not written back, as the replacement would add an undo step and, through
    // EditorChanged, mark the entry as modified.
    if (text == seEditor->text().toStdString()) return;
    seEditor->beginUndoAction();
    seEditor->selectAll();
    seEditor->replaceSelectedText(QString::fromStdString(text));
    seEditor->endUndoAction();
}

// Alt+D: to the partner of the bracket or block word at the caret.
void TfrmBuffer::LocateDelimiter() {
    UpdateCodeToolActions();
    if (!acDelimiter->isEnabled()) return;
    // Scintilla counts positions in bytes, so the search runs over UTF-8 bytes and not over
    // QString characters. In "á(" the bracket is at byte 2 although it is the second character;
    // match.Position goes back to SCI_GOTOPOS in the same unit.
    const QByteArray bytes = seEditor->text().toUtf8();
    const long caret = seEditor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    const TDelimiterMatch match = LocateMatchingDelimiter(std::string_view(bytes.constData(), size_t(bytes.size())),
                                                          size_t(std::max(0L, caret)));
    if (!match.Found) {
        MsgDlg(mtInformation, match.Message);
        return;
    }
    seEditor->SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(match.Position));
}

}  // namespace kx
