// The help panel below the code editor: the compiler messages, from whose
// error and hint lines a click jumps to the place, and the help browser,
// which F1 or a double click fills with the help of the word at the caret.
#include <QAction>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/code/ufd_code_check.h"
#include "client/ui/scripting/script_catalogue.h"
#include "client/ui/scripting/script_catalogue_help.h"

namespace kx {

namespace {

constexpr int kUfdHelpHeight = 80;

// F1 in the editor and a double click in it ask for help.
class UfdHelpKeys : public QObject {
public:
    UfdHelpKeys(QObject* owner, std::function<void()> help) : QObject(owner), help_(std::move(help)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const bool f1 = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1;
        if (f1 || event->type() == QEvent::MouseButtonDblClick) help_();
        return f1;
    }

private:
    std::function<void()> help_;
};

// A click on the messages: the line clicked.
class UfdMessageClicks : public QObject {
public:
    UfdMessageClicks(QPlainTextEdit* messages, std::function<void(int)> clicked)
        : QObject(messages), messages_(messages), clicked_(std::move(clicked)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease)
            clicked_(messages_->cursorForPosition(static_cast<QMouseEvent*>(event)->position().toPoint()).blockNumber());
        return false;
    }

private:
    QPlainTextEdit* messages_;
    std::function<void(int)> clicked_;
};

}  // namespace

QWidget* TfrmBuffer::CreateCodeArea() {
    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName("splCode");
    split->addWidget(seEditor);
    pnlHelp = new QWidget;
    pnlHelp->setObjectName("pnlHelp");
    pnlHelp->setMinimumHeight(kUfdHelpHeight);
    auto* layout = new QHBoxLayout(pnlHelp);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QToolBar(pnlHelp);
    tools->setObjectName("tbHelp");
    tools->setOrientation(Qt::Vertical);
    acSwitch = MakeAction("acSwitch", "Zprávy nebo nápověda", {});
    connect(acSwitch, &QAction::triggered, this, [this] { ShowCompilerMessages(!cpm->isVisible()); });
    acHelp1 = MakeAction("acHelp1", "Nápověda", {});
    acHelp1->setVisible(false);
    acHelp2 = MakeAction("acHelp2", "Seznam funkcí", {});
    connect(acHelp2, &QAction::triggered, this, [this] { OpenHelpIndex(); });
    for (QAction* a : {acSwitch, acHelp1, acHelp2}) tools->addAction(a);
    layout->addWidget(tools);
    cpm = new QPlainTextEdit(QStringLiteral("Compiler messages..."), pnlHelp);
    cpm->setObjectName("cpm");
    cpm->setAccessibleName(QStringLiteral("cpm"));
    cpm->setReadOnly(true);
    cpm->viewport()->installEventFilter(new UfdMessageClicks(cpm, [this](int line) { MessageClicked(line); }));
    layout->addWidget(cpm);
    wb = new QTextBrowser(pnlHelp);
    wb->setObjectName("wb");
    wb->setAccessibleName(QStringLiteral("wb"));
    layout->addWidget(wb);
    split->addWidget(pnlHelp);
    split->setStretchFactor(0, 1);
    auto* keys = new UfdHelpKeys(this, [this] { ShowHelpAtCaret(); });
    seEditor->installEventFilter(keys);
    seEditor->viewport()->installEventFilter(keys);
    ShowCompilerMessages(true);
    return split;
}

// Exactly one of the messages and the browser shows.
void TfrmBuffer::ShowCompilerMessages(bool messages) {
    cpm->setVisible(messages);
    wb->setVisible(!messages);
    (messages ? static_cast<QWidget*>(cpm) : wb)->raise();
}

void TfrmBuffer::SetCompilerMessages(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    cpm->setPlainText(QString::fromStdString(text));
    RestoreHelpHeight();
}

void TfrmBuffer::RestoreHelpHeight() {
    auto* split = qobject_cast<QSplitter*>(pnlHelp->parentWidget());
    if (!split || pnlHelp->height() >= kUfdHelpHeight) return;
    QList<int> sizes = split->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    split->setSizes({std::max(0, total - kUfdHelpHeight), kUfdHelpHeight});
}

// A click on an error or hint line puts the caret on its place.
void TfrmBuffer::MessageClicked(int messageLine) {
    int line = 0, column = 0;
    const QString text = cpm->document()->findBlockByNumber(messageLine).text();
    if (!MessagePosition(text.toStdString(), line, column)) return;
    seEditor->setCursorPosition(std::max(0, line - 1), std::max(0, column - 1));
    seEditor->setFocus();
}

void TfrmBuffer::ShowHelpAtCaret() {
    RestoreHelpHeight();
    ShowCompilerMessages(false);
    int line = 0, index = 0;
    seEditor->getCursorPosition(&line, &index);
    const std::string word = seEditor->wordAtLineIndex(line, index).toStdString();
    if (Tscr_func_dm* catalogue = Tscr_func_dm::Instance()) catalogue->ShowHelpForWord(word, wb);
}

// acHelp2: the function list in the system's browser, with the page shown now.
void TfrmBuffer::OpenHelpIndex() {
    const std::string page = wb->source().isLocalFile() ? wb->source().fileName().toStdString() : std::string();
    WriteHelpIndex(page);
    const QUrl index = QUrl::fromLocalFile(QString::fromStdString(ScriptHelpFolder() + "_index.htm"));
    if (FOpenInBrowser) FOpenInBrowser(index.toString().toStdString());
    else QDesktopServices::openUrl(index);
}

}  // namespace kx
