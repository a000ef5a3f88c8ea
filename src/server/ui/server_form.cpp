#include "server/ui/server_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "common/ui/model/component_model.h"
#include "common/ui/model/translate_form.h"
#include "server/ui/server_icon.h"

namespace kx {
namespace {

constexpr const char* kTitle = "Kartex4 - Server";

QLabel* NewLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget* NewPage(const char* name, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(name);
    return page;
}

// The pop-up menu is the window's and its top panel's context menu.
void UseMenuOnRightClick(QWidget* widget, QMenu* menu) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, menu,
                     [widget, menu](const QPoint& at) { menu->popup(widget->mapToGlobal(at)); });
}

}  // namespace

TKxServer4::TKxServer4(QWidget* parent, TLanguageManager* language)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName("KxServer4");
    setProperty("kxClassName", "TKxServer4");
    setWindowTitle(kTitle);
    setWindowIcon(ServerIcon());
    setFixedSize(323, 186);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    BuildTop();
    BuildInfo();
    root->addWidget(pTop);
    root->addWidget(pgInfo, 1);

    TimerRefresh = new QTimer(this);
    TimerRefresh->setObjectName("TimerRefresh");
    TimerRefresh->setInterval(kRefreshMs);
    connect(TimerRefresh, &QTimer::timeout, this, &TKxServer4::RefreshFigures);
    TimerStartTray = new QTimer(this);
    TimerStartTray->setObjectName("TimerStartTray");
    TimerStartTray->setInterval(kStartTrayMs);
    TimerStartTray->setSingleShot(true);
    connect(TimerStartTray, &QTimer::timeout, this, [this] { ShowFromTray(false); });

    BuildTray();
    UseMenuOnRightClick(this, PopupMenu1);
    UseMenuOnRightClick(pTop, PopupMenu1);
    ShowDetails(false);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    TranslateForm(this, nullptr, "TKxServer4", nullptr, language);
}

TKxServer4::~TKxServer4() { Shutdown(); }

void TKxServer4::BuildTop() {
    pTop = new QWidget(this);
    pTop->setObjectName("pTop");
    pTop->setBackgroundRole(QPalette::Button);
    pTop->setAutoFillBackground(true);
    // The count row keeps the collapsed height; the details fill the rest.
    auto* countRow = new QWidget(pTop);
    countRow->setFixedHeight(kTopHeight);
    lblClientCount = NewLabel("lblClientCount", "Client count", countRow);
    lbClientCount = NewLabel("lbClientCount", "--", countRow);
    QFont big = lbClientCount->font();
    big.setPointSize(20);
    lbClientCount->setFont(big);
    btnDetails = new QToolButton(countRow);
    btnDetails->setObjectName("btnDetails");
    btnDetails->setCheckable(true);
    btnDetails->setAutoRaise(true);
    btnDetails->setFixedSize(22, 22);
    connect(btnDetails, &QToolButton::toggled, this, &TKxServer4::ShowDetails);
    auto* row = new QHBoxLayout(countRow);
    row->setContentsMargins(6, 0, 4, 0);
    row->addWidget(lblClientCount);
    row->addSpacing(6);
    row->addWidget(lbClientCount);
    row->addStretch(1);
    row->addWidget(btnDetails);
    BuildDetails();
    auto* column = new QVBoxLayout(pTop);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(countRow);
    column->addWidget(pDetails);
}

void TKxServer4::BuildDetails() {
    pDetails = new QWidget(pTop);
    pDetails->setObjectName("pDetails");
    pDetails->setFixedHeight(kTopDetailsHeight - kTopHeight);
    auto* grid = new QGridLayout(pDetails);
    grid->setContentsMargins(6, 0, 12, 0);
    grid->setVerticalSpacing(0);
    struct TRowText {
        const char* Caption;
        const char* Name;
        const char* Text;
        const char* Hint;
        QLabel** Current;
        QLabel** Max;
        int TPoolFigures::*Field;
    };
    const TRowText texts[] = {
        {"lblConnecting", "lbConnecting", "Connecting", "nebyla nalezena volná connection (dummy objekty)",
         &lbConnecting, &lbConnectingMax, &TPoolFigures::Connecting},
        {"lblConnected", "lbConnected", "Connected", "logged in connection celkem", &lbConnected, &lbConnectedMax,
         &TPoolFigures::Connected},
        {"lblRequest", "lbRequest", "Request", "pozadavek na zpracování", &lbRequest, &lbRequestMax,
         &TPoolFigures::Request},
        {"lblRunning", "lbRunning", "Running", "právě se zpracovává", &lbRunning, &lbRunningMax,
         &TPoolFigures::Running},
        {"lblResult", "lbResult", "Result", "buffer pro odeslání/odesílá se", &lbResult, &lbResultMax,
         &TPoolFigures::Result},
    };
    int row = 0;
    for (const TRowText& text : texts) {
        const QString maxName = QString::fromLatin1(text.Name) + "Max";
        QLabel* caption = NewLabel(text.Caption, text.Text, pDetails);
        *text.Current = NewLabel(text.Name, "0", pDetails);
        *text.Max = NewLabel(maxName.toLatin1().constData(), "0", pDetails);
        for (QLabel* label : {caption, *text.Current, *text.Max}) {
            label->setToolTip(QString::fromUtf8(text.Hint));
            label->setFixedHeight((kTopDetailsHeight - kTopHeight) / 5);
            if (label != caption) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        grid->addWidget(caption, row, 0);
        grid->addWidget(*text.Current, row, 1);
        grid->addWidget(*text.Max, row, 2);
        rows_[row] = {*text.Current, *text.Max, text.Field};
        ++row;
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(1, 60);
    grid->setColumnMinimumWidth(2, 60);
}

void TKxServer4::BuildInfo() {
    pgInfo = new QTabWidget(this);
    pgInfo->setObjectName("pgInfo");
    pgInfo->setTabPosition(QTabWidget::West);
    // The window keeps its size: the pages take what the top panel leaves.
    pgInfo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);

    tsVersion = NewPage("tsVersion", pgInfo);
    auto* version = new QGridLayout(tsVersion);
    lbSrvVersion = NewLabel("lbSrvVersion", QString(), tsVersion);
    lbDriverVersion = NewLabel("lbDriverVersion", QString(), tsVersion);
    version->addWidget(NewLabel("lblSrvVersion", "Server version:", tsVersion), 0, 0, Qt::AlignTop);
    version->addWidget(lbSrvVersion, 0, 1, Qt::AlignTop);
    version->addWidget(NewLabel("lblDriverVersion", "Db. version:", tsVersion), 1, 0, Qt::AlignTop);
    version->addWidget(lbDriverVersion, 1, 1, Qt::AlignTop);
    version->setColumnStretch(1, 1);
    version->setRowStretch(2, 1);
    pgInfo->addTab(tsVersion, "Version");

    tsOptions = NewPage("tsOptions", pgInfo);
    lbOptions = NewLabel("lbOptions", QString(), tsOptions);
    lbOptions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbOptions->setTextInteractionFlags(Qt::TextSelectableByMouse);
    sbOptions = new QScrollArea(tsOptions);
    sbOptions->setObjectName("sbOptions");
    sbOptions->setFrameShape(QFrame::NoFrame);
    sbOptions->setWidgetResizable(true);
    sbOptions->setWidget(lbOptions);
    auto* options = new QVBoxLayout(tsOptions);
    options->setContentsMargins(2, 2, 2, 2);
    options->addWidget(sbOptions);
    pgInfo->addTab(tsOptions, "Options");
}

void TKxServer4::BuildTray() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    miShowHide = PopupMenu1->addAction("Show/Hide");
    miShowHide->setObjectName("miShowHide");
    miClose = PopupMenu1->addAction("Close");
    miClose->setObjectName("miClose");
    PopupMenu1->setDefaultAction(miShowHide);
    connect(miShowHide, &QAction::triggered, this, &TKxServer4::ToggleVisible);
    connect(miClose, &QAction::triggered, this, &QWidget::close);

    ELTrayIcon1 = new QSystemTrayIcon(windowIcon(), this);
    ELTrayIcon1->setObjectName("ELTrayIcon1");
    ELTrayIcon1->setToolTip(windowTitle());
    ELTrayIcon1->setContextMenu(PopupMenu1);
    connect(ELTrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) ToggleVisible();
    });
    // A desktop without a tray has nowhere to show it; the window's own
    // menu then is the way to close.
    if (QSystemTrayIcon::isSystemTrayAvailable()) ELTrayIcon1->show();
}

void TKxServer4::ChangeClientCount(int delta) {
    clientCount_ += delta;
    lbClientCount->setText(QString::number(clientCount_));
}

void TKxServer4::SetVersionTexts(const std::string& server, const std::string& drivers) {
    lbSrvVersion->setText(ToQString(server));
    lbDriverVersion->setText(ToQString(drivers));
}

void TKxServer4::SetOptions(const StringList& options) {
    QStringList lines;
    for (const std::string& line : options) lines << ToQString(line);
    lbOptions->setText(lines.join('\n'));
}

void TKxServer4::StartTray() { TimerStartTray->start(); }

void TKxServer4::ShowFromTray(bool show) {
    if (!show) {
        hide();
        return;
    }
    this->show();
    raise();
    activateWindow();
}

void TKxServer4::ToggleVisible() { ShowFromTray(!isVisible()); }

void TKxServer4::ShowDetails(bool down) {
    pTop->setFixedHeight(down ? kTopDetailsHeight : kTopHeight);
    pDetails->setVisible(down);
    btnDetails->setArrowType(down ? Qt::UpArrow : Qt::DownArrow);
    if (down) TimerRefresh->start();
    else TimerRefresh->stop();
}

void TKxServer4::RefreshFigures() {
    const TPoolFigures now = ReadPoolFigures ? ReadPoolFigures() : TPoolFigures{};
    for (const TFigureRow& row : rows_) {
        int& max = max_.*row.Field;
        max = std::max(max, now.*row.Field);
        row.Current->setText(QString::number(now.*row.Field));
        row.Max->setText(QString::number(max));
    }
    if (!btnDetails->isChecked() || !isVisible()) TimerRefresh->stop();
}

void TKxServer4::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shutDown_) TimerRefresh->start();
}

void TKxServer4::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || shutDown_) return;
    if (btnDetails->isChecked()) TimerRefresh->start();
    else TimerRefresh->stop();
}

void TKxServer4::closeEvent(QCloseEvent* event) {
    Shutdown();
    event->accept();
    emit Closed();
}

void TKxServer4::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    TimerRefresh->stop();
    TimerStartTray->stop();
    ELTrayIcon1->hide();
    if (!StopServer) return;
    try {
        StopServer();
    } catch (...) {
        // The window goes in any case; the daemon logs its own failures.
    }
}

}  // namespace kx
