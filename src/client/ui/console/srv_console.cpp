#include "client/ui/console/srv_console.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

#include <algorithm>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/core/options/ini_saver.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/input_line_dialog.h"
#include "client/ui/console/srv_cons_item.h"
#include "client/ui/console/srv_console_colours.h"
#include "client/ui/lang_text.h"
#include "client/ui/main/main_form.h"
#include "client/ui/scripting/script_catalogue.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/named_action.h"
#include <cctype>

namespace kx {

namespace {

constexpr int kConsoleNewItemImage = 41;
constexpr const char* kConsoleBarProperty = "consoleBar";
constexpr const char* kConsoleItemProperty = "consoleItem";

std::string TrimmedConsoleText(std::string text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && blank(static_cast<unsigned char>(text.back()))) text.pop_back();
    size_t start = 0;
    while (start < text.size() && blank(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

std::string ConsoleEditorText(const QsciScintilla* editor) { return editor->text().toStdString(); }

void SetConsoleEditorText(QsciScintilla* editor, const std::string& text) {
    editor->setText(QString::fromStdString(text));
    const int line = std::max(0, editor->lines() - 1);
    editor->setCursorPosition(line, editor->text(line).size());
}

QAction* ConsoleAction(QWidget* owner, const char* name, const QString& text) {
    return AddNamedAction(owner, name, text);
}

}  // namespace

TConsoleCommandLine SplitConsoleCommand(const std::string& editorText) {
    TConsoleCommandLine line;
    line.Text = FlattenLineBreaks(TrimmedConsoleText(editorText));
    const size_t blank = line.Text.find(' ');
    line.Command = line.Text.substr(0, blank);
    if (blank != std::string::npos) line.Params = line.Text.substr(blank + 1);
    return line;
}

std::string ProposedConsoleItemName(const std::string& commandText) {
    const std::string text = TrimmedConsoleText(commandText);
    const size_t blank = text.find(' ');
    return blank == std::string::npos ? text.substr(0, 16) : text.substr(0, blank);
}

std::string ConsoleAnswerText(const std::string& event, const std::string& params) {
    std::string text = params;
    if (event == "commandFail") {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
                out += "\r\n";
                ++i;
            } else {
                out += text[i];
            }
        }
        text = std::move(out);
    }
    return event + " " + text;
}

TfrmSrvConsole::TfrmSrvConsole(QWidget* owner, Tscr_func_dm* services) : TQVC_Form(owner), services_(services) {
    setObjectName("frmSrvConsole");
    setWindowFlag(Qt::Window);
    InfoMessage = [this](const std::string& text) {
        QMessageBox::information(this, LangText("MT_INFORMATION", "Informace"), QString::fromStdString(text));
    };
    InputLine = [this](const std::string& caption, std::string& value) {
        return InputLineDialog(caption, GetWindowHint(), value, caption, this);
    };
    EditItem = [this](std::string& name, std::string& group, std::string& text, int& wait, int& image,
                      const std::vector<std::string>& groups) {
        return EditServerConsoleItem(name, group, text, services_ ? services_->SqlHighlighter() : nullptr,
                                     &frmDM().ilActions, groups, GetWindowHint(), wait, image, this);
    };
    CreateActions();
    CreateCommandMenu();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QToolBar(this);
    tools->addAction(acExecute);
    tools->addAction(acAddTxt);
    tools->addAction(acPrev);
    tools->addAction(acNext);
    tbStream = new QToolButton(tools);
    tbStream->setObjectName("tbStream");
    tbStream->setDefaultAction(acStream);
    tools->addWidget(tbStream);
    tbWordWrap = new QToolButton(tools);
    tbWordWrap->setObjectName("tbWordWrap");
    tbWordWrap->setDefaultAction(acWordWrap);
    tools->addWidget(tbWordWrap);
    sbCommands = new QToolButton(tools);
    sbCommands->setObjectName("sbCommands");
    sbCommands->setText("...");
    tools->addWidget(sbCommands);
    connect(sbCommands, &QToolButton::clicked, this,
            [this] { pumCommands->popup(sbCommands->mapToGlobal(QPoint(0, sbCommands->height()))); });
    layout->addWidget(tools);

    auto* split = new QSplitter(Qt::Horizontal, this);
    sbWinXP = new QScrollArea(split);
    sbWinXP->setObjectName("sbWinXP");
    sbWinXP->setWidgetResizable(true);
    pWinXPBar = new QWidget(sbWinXP);
    pWinXPBar->setObjectName("pWinXPBar");
    barsLayout_ = new QVBoxLayout(pWinXPBar);
    barsLayout_->setContentsMargins(4, 4, 4, 4);
    barsLayout_->addStretch(1);
    sbWinXP->setWidget(pWinXPBar);
    auto* right = new QSplitter(Qt::Vertical, split);
    auto* pCommand = new QWidget(right);
    pCommand->setObjectName("pnCommand");
    auto* commandLayout = new QVBoxLayout(pCommand);
    commandLayout->setContentsMargins(0, 0, 0, 0);
    seCommand = new QsciScintilla(pCommand);
    seCommand->setObjectName("seCommand");
    seCommand->setUtf8(true);
    commandLayout->addWidget(seCommand);
    auto* pAnswer = new QWidget(right);
    auto* answerLayout = new QVBoxLayout(pAnswer);
    answerLayout->setContentsMargins(0, 0, 0, 0);
    pResult = new QLabel(pAnswer);
    pResult->setObjectName("pResult");
    pResult->setTextFormat(Qt::PlainText);
    answerLayout->addWidget(pResult);
    seResult = new QsciScintilla(pAnswer);
    seResult->setObjectName("seResult");
    seResult->setUtf8(true);
    seResult->setReadOnly(true);
    answerLayout->addWidget(seResult, 1);
    if (services_) {
        seCommand->setLexer(services_->SqlHighlighter());
        seResult->setLexer(services_->XmlHighlighter());
    }
    split->addWidget(sbWinXP);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
    seCommand->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(seCommand, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pumGroups->popup(seCommand->mapToGlobal(p)); });
    connect(seCommand, &QsciScintilla::textChanged, this, [this] { UpdateActions(); });

    groups_.emplace_back();  // the general group
    RebuildBars();
    AfterLanguageChange();
}

TfrmSrvConsole::~TfrmSrvConsole() = default;

void TfrmSrvConsole::CreateActions() {
    acExecute = ConsoleAction(this, "acExecute", LangText("SRVCONS_EXECUTE", "Provést"));
    acExecute->setShortcut(Qt::CTRL | Qt::Key_Return);
    acStream = ConsoleAction(this, "acStream", LangText("SRVCONS_DATAMODE", "Datový režim"));
    acStream->setCheckable(true);
    acPrev = ConsoleAction(this, "acPrev", LangText("SRVCONS_PREV", "Předchozí příkaz"));
    acNext = ConsoleAction(this, "acNext", LangText("SRVCONS_NEXT", "Další příkaz"));
    acWordWrap = ConsoleAction(this, "acWordWrap", LangText("SRVCONS_WORDWRAP", "Zalamovat řádky"));
    acWordWrap->setCheckable(true);
    acAddTxt = ConsoleAction(this, "acAddTxt", LangText("SRVCONS_ADDTXT", "Přidat příkaz"));
    acEditItem = ConsoleAction(this, "acEditItem", LangText("SRVCONS_EDITITEM", "Upravit příkaz"));
    acDelItem = ConsoleAction(this, "acDelItem", LangText("SRVCONS_DELITEM", "Odstranit příkaz"));
    acAddGroup = ConsoleAction(this, "acAddGroup", LangText("SRVCONS_ADDGROUP", "Přidat skupinu"));
    acEditGroup = ConsoleAction(this, "acEditGroup", LangText("SRVCONS_EDITGROUP", "Přejmenovat skupinu"));
    acDelGroup = ConsoleAction(this, "acDelGroup", LangText("SRVCONS_DELGROUP", "Odstranit skupinu"));
    connect(acExecute, &QAction::triggered, this, [this] { acExecuteExecute(); });
    connect(acStream, &QAction::triggered, this, [this] { acStreamExecute(); });
    connect(acPrev, &QAction::triggered, this, [this] { acPrevExecute(); });
    connect(acNext, &QAction::triggered, this, [this] { acNextExecute(); });
    connect(acWordWrap, &QAction::toggled, this, [this](bool on) {
        seResult->setWrapMode(on ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    });
    connect(acAddTxt, &QAction::triggered, this, [this] { acAddTxtExecute(); });
    connect(acEditItem, &QAction::triggered, this, [this] { acEditItemExecute(); });
    connect(acDelItem, &QAction::triggered, this, [this] { acDelItemExecute(); });
    connect(acAddGroup, &QAction::triggered, this, [this] { acAddGroupExecute(); });
    connect(acEditGroup, &QAction::triggered, this, [this] { acEditGroupExecute(); });
    connect(acDelGroup, &QAction::triggered, this, [this] { acDelGroupExecute(); });
    pumGroups = new QMenu(this);
    pumGroups->setObjectName("pumGroups");
    for (QAction* a : {acAddTxt, acEditItem, acDelItem}) pumGroups->addAction(a);
    pumGroups->addSeparator();
    for (QAction* a : {acAddGroup, acEditGroup, acDelGroup}) pumGroups->addAction(a);
    connect(pumGroups, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
}

void TfrmSrvConsole::CreateCommandMenu() {
    struct TEntry {
        const char* caption;
        bool needsParams;
    };
    struct TSubmenu {
        const char* caption;
        std::vector<TEntry> entries;  // an empty caption is a separator
    };
    const std::vector<TSubmenu> menus = {
        {"GUI", {{"getGui", false}, {"setGui active", false}, {"setGui inactive", false}}},
        {"Clients", {{"getClient", false}, {"getClients", false}, {"killPort", true}}},
        {"Templates", {{"getTemplateHeaders", true}, {"getTemplate", true}}},
        {"SQL", {{"sqlSelect", true}, {"sqlExec", true}, {"", false}, {"getLastFilterSql", false},
                 {"getLastSearchSql", false}}},
        {"Special", {{"getThemes", false}}},
        {"Others", {{"getDateTime", false}, {"getVersion", false}}},
    };
    pumCommands = new QMenu(this);
    pumCommands->setObjectName("pumCommands");
    for (const TSubmenu& sub : menus) {
        QMenu* menu = pumCommands->addMenu(sub.caption);
        for (const TEntry& e : sub.entries) {
            if (!*e.caption) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(e.caption);
            action->setData(e.needsParams ? 1 : 0);
            const std::string caption = e.caption;
            const bool needs = e.needsParams;
            connect(action, &QAction::triggered, this, [this, caption, needs] { RunMenuCommand(caption, needs); });
        }
    }
}

std::string TfrmSrvConsole::GetWindowHint() const { return LangConst("TFRMSRVCONSOLE_HINT", "Konzole serveru"); }

void TfrmSrvConsole::UpdateCaption() { SetCaption(GetWindowHint() + ConnectionCaptionSuffix(Connection)); }

void TfrmSrvConsole::SetConnection(TConnectionRec* connection) {
    TQVC_Form::SetConnection(connection);
    RebuildBars();
    UpdateCaption();
    UpdateActions();
}

void TfrmSrvConsole::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    UpdateCaption();
    sbCommands->setToolTip(LangText("SRVCONS_COMMAND", "Příkaz"));
    acStream->setText(TextMode() ? LangText("SRVCONS_TEXTMODE", "Textový režim")
                                 : LangText("SRVCONS_DATAMODE", "Datový režim"));
    LoadGroups();
}

void TfrmSrvConsole::AfterOptionsChange() { ApplyBarColours(); }

void TfrmSrvConsole::GetDesktopProperties(StringList& paths, bool& isVisible) {
    TQVC_Form::GetDesktopProperties(paths, isVisible);
    paths.push_back("pnCommand.Height");
    paths.push_back("sbWinXP.Width");
}

bool TfrmSrvConsole::TextMode() const { return acStream->isChecked(); }

void TfrmSrvConsole::UpdateActions() {
    const bool connected = Connection != nullptr;
    const bool hasText = !TrimmedConsoleText(ConsoleEditorText(seCommand)).empty();
    acExecute->setEnabled(connected && hasText);
    acStream->setEnabled(connected);
    acPrev->setEnabled(historyIndex_ > 0);
    acNext->setEnabled(historyIndex_ >= 0 && historyIndex_ < static_cast<int>(history_.size()) - 1);
    acAddTxt->setEnabled(selectedBar_ >= 0 && hasText);
    const bool userItem = rememberedBar_ >= 0 && rememberedItem_ >= 0;
    acEditItem->setEnabled(userItem);
    acDelItem->setEnabled(userItem);
    acEditGroup->setEnabled(selectedBar_ > 0);
    acDelGroup->setEnabled(selectedBar_ > 0);
}

// --- Sending ---

void TfrmSrvConsole::SendDirect(const std::string& command, const std::string& params) {
    // No requester: the answer is no one's, and the window's pending count stays.
    if (Connection && Connection->OnSendCommand)
        Connection->OnSendCommand(Connection->Socket.get(), command, params, {});
}

void TfrmSrvConsole::acExecuteExecute() {
    if (PendingCount >= 1) {
        InfoMessage(LangConst("SRVCONS_BUSY", "Provádí se příkaz, vyčkejte."));
        return;
    }
    const TConsoleCommandLine line = SplitConsoleCommand(ConsoleEditorText(seCommand));
    if (line.Text.empty()) return;
    history_.push_back(line.Text);
    historyIndex_ = static_cast<int>(history_.size()) - 1;
    UpdateActions();
    if (!Connection) return;
    sentAt_ = QDateTime::currentDateTime();
    const bool textMode = TextMode();
    if (textMode) SendDirect("setGui", "inactive");
    SendCommand(line.Command, line.Params);
    if (textMode) SendDirect("setGui", "active");
}

void TfrmSrvConsole::acPrevExecute() {
    if (historyIndex_ <= 0) return;
    SetConsoleEditorText(seCommand, history_[static_cast<size_t>(--historyIndex_)]);
    UpdateActions();
}

void TfrmSrvConsole::acNextExecute() {
    if (historyIndex_ < 0 || historyIndex_ >= static_cast<int>(history_.size()) - 1) return;
    SetConsoleEditorText(seCommand, history_[static_cast<size_t>(++historyIndex_)]);
    UpdateActions();
}

void TfrmSrvConsole::acStreamExecute() {
    acStream->setText(TextMode() ? LangText("SRVCONS_TEXTMODE", "Textový režim")
                                 : LangText("SRVCONS_DATAMODE", "Datový režim"));
}

// --- Answers ---

void TfrmSrvConsole::ShowTime() {
    const qint64 ms = sentAt_.isValid() ? sentAt_.msecsTo(QDateTime::currentDateTime()) : 0;
    const QTime elapsed = QTime(0, 0).addMSecs(static_cast<int>(ms));
    pResult->setText(LangText("STR_COMMPROCTIME", "Doba zpracování příkazu:") +
                     elapsed.toString(" hh:mm:ss,zzz"));
}

void TfrmSrvConsole::ProcessCommand(TPrcResponse& response) {
    if (!Connection) return;
    if (QString::fromStdString(response.Event).compare("gui", Qt::CaseInsensitive) == 0) {
        acStream->setChecked(response.Params == "active");
        acStreamExecute();
        return;
    }
    ShowTime();
    seResult->setText(QString::fromStdString(ConsoleAnswerText(response.Event, response.Params)));
}

void TfrmSrvConsole::ProcessStream(TPrcResponse& response) {
    if (!Connection) return;
    ShowTime();
    if (response.IsMfStream)
        seResult->setText(QString::fromStdString(response.Event + " " + response.Params));
    else
        seResult->setText(QString::fromStdString(response.Stream));
}

// --- Menu commands and saved items ---

void TfrmSrvConsole::RunMenuCommand(const std::string& caption, bool needsParams) {
    seCommand->clear();
    SetConsoleEditorText(seCommand, needsParams ? caption + " ?" : caption);
    if (!needsParams) acExecuteExecute();
}

void TfrmSrvConsole::RunSavedItem(int bar, int item) {
    if (bar < 0 || bar >= static_cast<int>(groups_.size())) return;
    const auto& items = groups_[static_cast<size_t>(bar)].Items;
    if (item < 0 || item >= static_cast<int>(items.size())) return;
    const TSrvConsoleItem saved = items[static_cast<size_t>(item)];
    seCommand->clear();
    SetConsoleEditorText(seCommand, saved.Text);
    if (saved.Wait == 0) acExecuteExecute();
}

// --- Group bars ---

std::string TfrmSrvConsole::GroupFileName() const {
    return SrvConsoleGroupFile(ClientFolders().DesktopsFolder, LanguageManager().GetLangID());
}

void TfrmSrvConsole::LoadGroups() {
    // The groups of the language before go: read on top of them, a switch
    // back and forth would add every saved command again.
    groups_.resize(1);
    groups_[0].Items.clear();
    selectedBar_ = rememberedBar_ = rememberedItem_ = -1;
    try {
        ReadSrvConsoleGroups(TIniDocument::Load(GroupFileName()), groups_);
    } catch (const std::exception&) {
        // An unreadable file leaves the groups as they are.
    }
    RebuildBars();
}

bool TfrmSrvConsole::SaveGroups() {
    return SaveIniInBackground(WriteSrvConsoleGroups(groups_), GroupFileName());
}

std::vector<std::string> TfrmSrvConsole::BarCaptions() const {
    std::vector<std::string> captions;
    for (const TSrvConsoleGroup& g : groups_) captions.push_back(g.Caption);
    return captions;
}

int TfrmSrvConsole::FindOrAddBar(const std::string& caption) {
    for (size_t k = 0; k < groups_.size(); ++k)
        if (groups_[k].Caption == caption) return static_cast<int>(k);
    // A new bar goes below the one selected before.
    const size_t at = selectedBar_ >= 0 ? static_cast<size_t>(selectedBar_) + 1 : groups_.size();
    groups_.insert(groups_.begin() + static_cast<std::ptrdiff_t>(std::min(at, groups_.size())),
                   TSrvConsoleGroup{caption, {}});
    return static_cast<int>(std::min(at, groups_.size() - 1));
}

QWidget* TfrmSrvConsole::BarWidget(int bar) const {
    return bar >= 0 && bar < static_cast<int>(barWidgets_.size()) ? barWidgets_[static_cast<size_t>(bar)] : nullptr;
}

void TfrmSrvConsole::RebuildBars() {
    for (QWidget* w : barWidgets_) delete w;
    barWidgets_.clear();
    const bool connected = Connection != nullptr;
    groups_[0].Caption = LangConst("SRVCONS_GENERAL", "Obecné");
    for (size_t k = 0; k < groups_.size(); ++k) {
        const int bar = static_cast<int>(k);
        auto* box = new QWidget(pWinXPBar);
        box->setObjectName(k == 0 ? QString("xpbGeneral") : QString("xpbGroup%1").arg(k));
        box->setProperty(kConsoleBarProperty, bar);
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 4, 0, 0);
        boxLayout->setSpacing(0);
        auto* header = new QToolButton(box);
        header->setObjectName("header");
        header->setText(QString::fromStdString(groups_[k].Caption));
        header->setToolButtonStyle(Qt::ToolButtonTextOnly);
        header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        header->setFixedHeight(23);
        boxLayout->addWidget(header);
        auto* body = new QWidget(box);
        body->setObjectName("body");
        auto* bodyLayout = new QVBoxLayout(body);
        bodyLayout->setContentsMargins(2, 2, 2, 2);
        const auto addItem = [&](const QString& caption, const QIcon& icon, const QString& hint, int item) {
            auto* button = new QToolButton(body);
            button->setText(caption);
            button->setIcon(icon);
            button->setToolTip(hint);
            button->setAutoRaise(true);
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            button->setProperty(kConsoleBarProperty, bar);
            button->setProperty(kConsoleItemProperty, item);
            button->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(button, &QWidget::customContextMenuRequested, this, [this, bar, item, button](const QPoint& p) {
                SelectBar(bar);
                RememberItem(bar, item);
                pumGroups->popup(button->mapToGlobal(p));
            });
            bodyLayout->addWidget(button);
            return button;
        };
        if (k == 0) {
            for (QAction* builtIn : {acExecute, acStream}) {
                QToolButton* button = addItem({}, {}, {}, -1);
                button->setDefaultAction(builtIn);
            }
        }
        const auto& items = groups_[k].Items;
        for (size_t i = 0; i < items.size(); ++i) {
            const int item = static_cast<int>(i);
            QToolButton* button =
                addItem(QString::fromStdString(items[i].Title), frmDM().ilActions.Image(items[i].Image),
                        QString::fromStdString(items[i].Text), item);
            button->setEnabled(connected);
            connect(button, &QToolButton::clicked, this, [this, bar, item] { RunSavedItem(bar, item); });
        }
        boxLayout->addWidget(body);
        connect(header, &QToolButton::clicked, this, [this, bar, body] {
            SelectBar(bar);
            body->setVisible(!body->isVisible());
        });
        connect(box, &QWidget::customContextMenuRequested, this, [this, bar, box](const QPoint& p) {
            SelectBar(bar);
            RememberItem(bar, -1);
            pumGroups->popup(box->mapToGlobal(p));
        });
        barsLayout_->insertWidget(bar, box);
        barWidgets_.push_back(box);
    }
    if (selectedBar_ >= static_cast<int>(groups_.size())) selectedBar_ = -1;
    ApplyBarColours();
    FitBarWidth();
    UpdateActions();
}

// The side bar never cuts its captions: it is at least as wide as they need.
void TfrmSrvConsole::FitBarWidth() {
    pWinXPBar->ensurePolished();
    int needed = 0;
    for (QToolButton* button : pWinXPBar->findChildren<QToolButton*>()) {
        button->ensurePolished();
        needed = std::max(needed, button->sizeHint().width());
    }
    const QMargins margins = barsLayout_->contentsMargins();
    needed += margins.left() + margins.right() + 4;  // the bodies' own margins
    sbWinXP->setMinimumWidth(needed + sbWinXP->verticalScrollBar()->sizeHint().width() + 2 * sbWinXP->frameWidth());
}

void TfrmSrvConsole::ApplyBarColours() {
    // The side bar takes the colour and bar style of the shortcut bar.
    const TKartexConf& conf = KartexConf();
    const TSrvConsoleBarColours colours = SrvConsoleBarColours(ToQColor(conf.WColor_Shortcuts), conf.SGradStyle);
    pWinXPBar->setStyleSheet(QString("#pWinXPBar { background: %1; }").arg(colours.Base.name()));
    for (size_t k = 0; k < barWidgets_.size(); ++k) {
        const bool selected = static_cast<int>(k) == selectedBar_;
        barWidgets_[k]->setStyleSheet(SrvConsoleBarStyleSheet(colours, selected));
    }
}

void TfrmSrvConsole::SelectBar(int bar) {
    if (bar < 0 || bar >= static_cast<int>(groups_.size())) bar = -1;
    selectedBar_ = bar;
    ApplyBarColours();
    UpdateActions();
}

void TfrmSrvConsole::RememberItem(int bar, int item) {
    rememberedBar_ = item >= 0 ? bar : -1;
    rememberedItem_ = item;
    UpdateActions();
}

void TfrmSrvConsole::acAddGroupExecute() {
    std::string name;
    if (!InputLine(acAddGroup->text().toStdString(), name)) return;
    name = TrimmedConsoleText(name);
    if (name.empty()) return;
    const int bar = FindOrAddBar(name);
    SaveGroups();
    RebuildBars();
    SelectBar(bar);
}

void TfrmSrvConsole::acEditGroupExecute() {
    if (selectedBar_ <= 0) return;
    std::string name = groups_[static_cast<size_t>(selectedBar_)].Caption;
    if (!InputLine(acEditGroup->text().toStdString(), name)) return;
    name = TrimmedConsoleText(name);
    if (name.empty()) return;
    groups_[static_cast<size_t>(selectedBar_)].Caption = name;
    SaveGroups();
    RebuildBars();
}

void TfrmSrvConsole::acDelGroupExecute() {
    if (selectedBar_ <= 0) return;
    groups_.erase(groups_.begin() + selectedBar_);
    selectedBar_ = -1;
    RememberItem(-1, -1);
    SaveGroups();
    RebuildBars();
}

void TfrmSrvConsole::acAddTxtExecute() {
    if (selectedBar_ < 0) return;
    std::string text = TrimmedConsoleText(ConsoleEditorText(seCommand));
    if (text.empty()) return;
    std::string name = ProposedConsoleItemName(text);
    std::string group = groups_[static_cast<size_t>(selectedBar_)].Caption;
    int wait = 1, image = kConsoleNewItemImage;
    if (!EditItem(name, group, text, wait, image, BarCaptions())) return;
    const int bar = FindOrAddBar(group);
    auto& items = groups_[static_cast<size_t>(bar)].Items;
    TSrvConsoleItem item{name, image, text, wait};
    if (rememberedBar_ == bar && rememberedItem_ >= 0 && rememberedItem_ < static_cast<int>(items.size()))
        items.insert(items.begin() + rememberedItem_, item);
    else
        items.push_back(item);
    SaveGroups();
    RebuildBars();
    SelectBar(bar);
}

void TfrmSrvConsole::acEditItemExecute() {
    if (rememberedBar_ < 0 || rememberedItem_ < 0 || rememberedBar_ >= static_cast<int>(groups_.size())) return;
    auto& items = groups_[static_cast<size_t>(rememberedBar_)].Items;
    if (rememberedItem_ >= static_cast<int>(items.size())) return;
    TSrvConsoleItem item = items[static_cast<size_t>(rememberedItem_)];
    const std::string oldGroup = groups_[static_cast<size_t>(rememberedBar_)].Caption;
    std::string group = oldGroup;
    if (!EditItem(item.Title, group, item.Text, item.Wait, item.Image, BarCaptions())) return;
    if (group == oldGroup) {
        items[static_cast<size_t>(rememberedItem_)] = item;
    } else {
        items.erase(items.begin() + rememberedItem_);
        const int bar = FindOrAddBar(group);
        groups_[static_cast<size_t>(bar)].Items.push_back(item);
        selectedBar_ = bar;
        rememberedBar_ = rememberedItem_ = -1;
    }
    SaveGroups();
    RebuildBars();
}

void TfrmSrvConsole::acDelItemExecute() {
    if (rememberedBar_ < 0 || rememberedItem_ < 0 || rememberedBar_ >= static_cast<int>(groups_.size())) return;
    auto& items = groups_[static_cast<size_t>(rememberedBar_)].Items;
    if (rememberedItem_ < static_cast<int>(items.size())) items.erase(items.begin() + rememberedItem_);
    RememberItem(-1, -1);
    SaveGroups();
    RebuildBars();
}

void InstallServerConsole(TfrmMain& main) {
    QPointer<TfrmMain> host(&main);
    main.FormClasses.Register("TfrmSrvConsole", [host](QWidget* owner, const std::string&) -> QWidget* {
        auto* console = new TfrmSrvConsole(owner, host ? host->ScrFuncDM() : nullptr);
        console->setAttribute(Qt::WA_DeleteOnClose);
        return console;
    });
}

}  // namespace kx
