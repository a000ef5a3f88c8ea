/*
 * Shows a modal message with an icon, up to three buttons and a detail part that can be folded
 * out, and returns the code of the chosen button. The entry points lead to ShowMessageDlg2, which
 * runs Execute and translates its result with ResultCode. Prepare sets texts, icon and buttons
 * from the flags, measures the labels once and calls ApplyLayout, which runs again at each toggle
 * of the detail button. CalcMsgDlgLayout does the size arithmetic from plain numbers, without
 * touching a widget. The buttons end the dialog with codes for their position, so a result from
 * exec means nothing until ResultCode has mapped it.
 */
#include "common/ui/dialogs/message_dialog.h"

#include <cxxabi.h>

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <typeinfo>

#include "common/language/language_manager.h"
#include "common/logging/message_report.h"
#include "common/ui/model/component_model.h"
#include "common/ui/gui_hooks.h"
#include "common/ui/dialogs/report_actions.h"

namespace kx {

namespace {

// Counts the TfrmMessageDlg2 objects that exist: the constructor adds one and the destructor takes
// it away. MsgDlgShowing reads it, so a form counts even before it is visible.
int& DialogCount() {
    static int count = 0;
    return count;
}

// Design sizes at 96 dots per inch.
constexpr int kMinWidth = 340;
constexpr int kMinHeight = 86;
constexpr int kMinHeightDetail = 180;
constexpr int kDetailReserve = 90;
constexpr int kMinTopHeight = 50;
constexpr int kTextIndent = 70;
constexpr int kTextMargin = 13;
constexpr int kDetailHMargin = 15;
constexpr int kDetailVMargin = 10;
constexpr int kScrollAllowance = 12;
constexpr int kBtnPanelHeight = 37;
constexpr int kBevelHeight = 1;
constexpr int kAllowance = 16;  // not scaled

QScrollArea* MakeScrollBox(QWidget* parent, const char* name, QLabel* label) {
    auto* box = new QScrollArea(parent);
    box->setObjectName(name);
    box->setFrameShape(QFrame::NoFrame);
    box->setWidget(label);
    // The label keeps the fixed size ApplyLayout gives it, and bars appear when the view is
    // smaller. The scroll area owns the label from setWidget on.
    box->setWidgetResizable(false);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return box;
}

QLabel* NamedPlainLabel(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(name);
    // Message texts may hold characters such as < that must appear as they are.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, int modalResult, QDialog* dialog) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    // Otherwise a focused button would become the default by itself, against the choice made in
    // SetDefaultButton.
    b->setAutoDefault(false);
    b->setFixedSize(89, 25);
    // The code stands for the button's place, not its caption; ResultCode turns it into the
    // answer.
    QObject::connect(b, &QPushButton::clicked, dialog, [dialog, modalResult] { dialog->done(modalResult); });
    return b;
}

// Grows the client by the allowance of one scroll bar when only one of a
// part's two scroll bars is needed, or finds that the other is needed too.
void GrowForScrollBar(bool& h, bool& v, int& clientWidth, int& clientHeight, QSize screen, int allowance,
                      int roomW, int roomH, QSize label) {
    // Only one bar alone changes anything: a horizontal bar takes height and a vertical one takes
    // width, which can call for the other bar.
    if (h == v) return;
    if (h) {
        // With no height left to grow, a room of 40 for a label 40 high and an allowance of 12
        // gives 40 < 52, so the vertical bar is needed too. The next block then sees v set and
        // tries to widen the client.
        if (clientHeight + allowance < screen.height())
            clientHeight += allowance;
        else
            v = roomH < allowance + label.height();
    }
    if (v) {
        if (clientWidth + allowance < screen.width())
            clientWidth += allowance;
        else
            h = roomW < allowance + label.width();
    }
}

std::string Demangled(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, so the pointer releases with free and not delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    // Falls back to the raw type name if demangling fails, then drops the qualifier:
    // "std::runtime_error" becomes "runtime_error".
    std::string text = status == 0 && name ? name.get() : type.name();
    const size_t colons = text.rfind("::");
    return colons == std::string::npos ? text : text.substr(colons + 2);
}

}  // namespace

// ---- layout ----

TMsgDlgLayout CalcMsgDlgLayout(const TMsgDlgLayoutInput& in) {
    // Scales a design size in whole numbers, rounding down: 37 at 120 dots per inch gives 4440 /
    // 96 = 46.
    auto S = [&](int v) { return v * in.ppi / 96; };
    TMsgDlgLayout l;
    const int fixedH = S(kBtnPanelHeight) + kBevelHeight;
    // The text height that fits beside the fixed parts. At 96 dots per inch, a main window 700
    // high gives 700 - 13 - 38 - 16 = 633; shown details take another 90.
    int availMain = in.mainWindow.height() - S(kTextMargin) - fixedH - kAllowance;
    int availScreen = in.screen.height() - S(kTextMargin) - fixedH - kAllowance;
    if (in.detailsShown) {
        availMain -= S(kDetailReserve);
        availScreen -= S(kDetailReserve);
    }
    if (in.textSize.width() > in.screen.width() - S(kTextIndent) - kAllowance) {
        // Wrapped at the main window's width; the label is as high as the
        // wrapped text, so the box scrolls over text only.
        l.TextWrapped = true;
        // For a main window 1000 wide the label gets 1000 - 70 - 16 = 914 and the client 984. The
        // client less the indent is again 914, so wrapped text needs no horizontal bar.
        const int width = in.mainWindow.width() - S(kTextIndent) - kAllowance;
        // Without a measuring function the height of the unwrapped text is used.
        l.TextLabel = QSize(width, in.wrappedTextHeight ? in.wrappedTextHeight(width) : in.textSize.height());
        l.ClientWidth = in.mainWindow.width() - kAllowance;
    } else {
        l.TextLabel = in.textSize;
        l.ClientWidth = S(kTextIndent) + in.textSize.width();
    }
    const int textHeight = l.TextLabel.height();
    // The screen decides whether the text fits, but text that does not fit is cut to the main
    // window's room and scrolls. A text 40 high gives max(50, 13 + 40) = 53.
    l.TopHeight = availScreen < textHeight ? S(kTextMargin) + availMain
                                           : std::max(S(kMinTopHeight), S(kTextMargin) + textHeight);
    const int u = l.TopHeight + fixedH;
    int detailHeight = 0;
    if (in.detailsShown) {
        // Details that would pass the screen's bottom get the main window's room, but at least the
        // reserve. Otherwise they get their full height: 300 high below a top of 53 gives 53 + 38
        // + 310 = 401.
        detailHeight = in.screen.height() < u + in.detailSize.height() + S(kDetailVMargin)
                           ? std::max(S(kDetailReserve), availMain)
                           : S(kDetailVMargin) + in.detailSize.height();
        const int wanted = S(kDetailHMargin) + in.detailSize.width();
        // Widens the client for the details only if that fits the screen; if not, the width stays
        // and the details scroll sideways.
        if (l.ClientWidth < wanted && wanted <= in.screen.width()) l.ClientWidth = wanted;
    }
    // The minimums come last. A text of 200 by 40 without details needs 270 by 91 and becomes 340
    // by 91.
    l.ClientHeight = std::max(in.detailsShown ? S(kMinHeightDetail) : S(kMinHeight), u + detailHeight);
    l.ClientWidth = std::max(S(kMinWidth), l.ClientWidth);

    l.TextHScroll = l.ClientWidth - S(kTextIndent) < l.TextLabel.width();
    l.TextVScroll = l.TopHeight - S(kTextMargin) < l.TextLabel.height();
    GrowForScrollBar(l.TextHScroll, l.TextVScroll, l.ClientWidth, l.ClientHeight, in.screen, S(kScrollAllowance),
                     l.ClientWidth - S(kTextIndent), l.TopHeight - S(kTextMargin), l.TextLabel);
    // Runs after the text's bars are settled, because those may already have enlarged the client
    // and so the room for the details.
    if (in.detailsShown) {
        l.DetailHScroll = l.ClientWidth - S(kDetailHMargin) < in.detailSize.width();
        l.DetailVScroll = l.ClientHeight - l.TopHeight - fixedH - S(kDetailVMargin) < in.detailSize.height();
        GrowForScrollBar(l.DetailHScroll, l.DetailVScroll, l.ClientWidth, l.ClientHeight, in.screen,
                         S(kScrollAllowance), l.ClientWidth - S(kDetailHMargin),
                         l.ClientHeight - l.TopHeight - fixedH - S(kDetailVMargin), in.detailSize);
    }
    return l;
}

QPoint CentredOnMain(QSize size, const QRect& mainWindow, QSize screen) {
    // Centres on the main window, then moves the result into a screen that starts at 0, 0. A size
    // 340 wide over a window at 1800 with width 200 starts at 1730; on a screen 1920 wide that
    // moves to 1580. A size larger than the screen starts at 0.
    int left = mainWindow.left() + (mainWindow.width() - size.width()) / 2;
    int top = mainWindow.top() + (mainWindow.height() - size.height()) / 2;
    left = std::max(left, 0);
    top = std::max(top, 0);
    if (left + size.width() > screen.width()) left = std::max(0, screen.width() - size.width());
    if (top + size.height() > screen.height()) top = std::max(0, screen.height() - size.height());
    return {left, top};
}

// ---- the form ----

TfrmMessageDlg2::TfrmMessageDlg2(QWidget* parent) : QDialog(parent) {
    ++DialogCount();
    setObjectName("frmMessageDlg2");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setAutoFillBackground(true);
    QFont f("Tahoma");
    f.setPixelSize(11);
    setFont(f);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    TopPanel = new QFrame(this);
    TopPanel->setObjectName("TopPanel");
    TopPanel->setBackgroundRole(QPalette::Base);
    TopPanel->setAutoFillBackground(true);
    imIcon = new QLabel(TopPanel);
    imIcon->setObjectName("imIcon");
    imIcon->setFixedSize(32, 32);
    lbText = NamedPlainLabel("lbText");
    ScrollBoxText = MakeScrollBox(TopPanel, "ScrollBoxText", lbText);
    ScrollBoxText->setBackgroundRole(QPalette::Base);
    sbDetail = new QToolButton(TopPanel);
    sbDetail->setObjectName("sbDetail");
    sbDetail->setCheckable(true);
    sbDetail->setAutoRaise(true);
    sbDetail->setFixedSize(14, 14);
    sbDetail->setArrowType(Qt::DownArrow);
    sbDetail->setCursor(Qt::PointingHandCursor);
    sbDetail->setToolTip(
        ToQString(LangComponentProperty("TfrmMessageDlg2", "sbDetail", "Hint", "Zobraz/skryj detail")));
    // An arrow has no text to name it by.
    sbDetail->setAccessibleName(sbDetail->toolTip());
    auto* top = new QGridLayout(TopPanel);
    top->setContentsMargins(8, 7, 3, 4);
    top->setHorizontalSpacing(8);
    top->setVerticalSpacing(0);
    top->addWidget(imIcon, 0, 0, 2, 1, Qt::AlignTop);
    top->addWidget(ScrollBoxText, 0, 1, 2, 1);
    top->addWidget(sbDetail, 1, 2, Qt::AlignBottom | Qt::AlignRight);
    top->setColumnStretch(1, 1);
    root->addWidget(TopPanel);

    DetailPanel = new QFrame(this);
    DetailPanel->setObjectName("DetailPanel");
    lbDetail = NamedPlainLabel("lbDetail");
    lbDetail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBoxDetail = MakeScrollBox(DetailPanel, "ScrollBoxDetail", lbDetail);
    ScrollBoxDetail->setBackgroundRole(QPalette::Button);
    auto* detail = new QVBoxLayout(DetailPanel);
    detail->setContentsMargins(9, 4, 6, 6);
    detail->addWidget(ScrollBoxDetail);
    root->addWidget(DetailPanel, 1);
    root->addStretch(0);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFixedHeight(kBevelHeight);
    root->addWidget(Bevel1);

    BtnPanel = new QWidget(this);
    BtnPanel->setObjectName("BtnPanel");
    BtnPanel->setFixedHeight(kBtnPanelHeight);
    sbFirst = MakeButton(BtnPanel, "sbFirst", IDYES, this);
    sbSecond = MakeButton(BtnPanel, "sbSecond", IDNO, this);
    sbThird = MakeButton(BtnPanel, "sbThird", IDCANCEL, this);
    auto* buttons = new QHBoxLayout(BtnPanel);
    buttons->setContentsMargins(4, 6, 4, 6);
    buttons->setSpacing(4);
    buttons->addStretch(1);
    buttons->addWidget(sbFirst);
    buttons->addWidget(sbSecond);
    buttons->addWidget(sbThird);
    root->addWidget(BtnPanel);

    // Handed over as a function, since the texts are set only later, in Prepare.
    actions_ = new TReportActions(this, [this] { return BuildReport(); });
    actions_->AttachMenu({lbText, imIcon, TopPanel, lbDetail, ScrollBoxDetail}, true);
    actions_->AttachMenu({DetailPanel, BtnPanel, ScrollBoxText}, false);
    // Folding the details in or out changes the window's size, so the whole layout is worked out
    // again.
    connect(sbDetail, &QToolButton::toggled, this, [this] { ApplyLayout(); });
}

TfrmMessageDlg2::~TfrmMessageDlg2() { --DialogCount(); }

void TfrmMessageDlg2::setButtons(int flags) {
    struct Set {
        const char* first;
        const char* second;
        const char* third;
        int r1, r2, r3;
    };
    static const std::pair<const char*, const char*> kCaptions[] = {
        {"MB_BYES", "&Yes"}, {"MB_BNO", "&No"},         {"MB_BCANCEL", "&Cancel"}, {"MB_BABORT", "&Abort"},
        {"MB_BRETRY", "&Retry"}, {"MB_BIGNORE", "&Ignore"}, {"MB_BOK", "&OK"},
    };
    auto caption = [](const char* id) {
        for (const auto& [name, def] : kCaptions)
            if (std::string_view(name) == id) return ToQString(LangConst(name, def));
        return QString();
    };
    // The order of the tests matters, since the low bits overlap. 3 gives Yes, No and Cancel and
    // must be caught before 2; 5 gives Retry and Cancel and must be caught before 1 and 4. 0 gives
    // OK alone. Buttons fill up from the right, so the third one is always used.
    Set s;
    if ((flags & 3) == 3)
        s = {"MB_BYES", "MB_BNO", "MB_BCANCEL", IDYES, IDNO, IDCANCEL};
    else if (flags & 2)
        s = {"MB_BABORT", "MB_BRETRY", "MB_BIGNORE", IDABORT, IDRETRY, IDIGNORE};
    else if ((flags & 5) == 5)
        s = {nullptr, "MB_BRETRY", "MB_BCANCEL", 0, IDRETRY, IDCANCEL};
    else if (flags & 1)
        s = {nullptr, "MB_BOK", "MB_BCANCEL", 0, IDOK, IDCANCEL};
    else if (flags & 4)
        s = {nullptr, "MB_BYES", "MB_BNO", 0, IDYES, IDNO};
    else
        s = {nullptr, nullptr, "MB_BOK", 0, 0, IDOK};
    const std::pair<QPushButton*, const char*> buttons[] = {{sbFirst, s.first}, {sbSecond, s.second},
                                                            {sbThird, s.third}};
    for (const auto& [button, id] : buttons) {
        button->setVisible(id != nullptr);
        if (id) button->setText(caption(id));
    }
    ResultFirst = s.r1;
    ResultSecond = s.r2;
    ResultThird = s.r3;
    // The third button always shows. With two shown, the second button is the first answer, so
    // MB_DEFBUTTON2 means sbThird.
    const int shown = (s.first ? 1 : 0) + (s.second ? 1 : 0) + 1;
    if (shown == 3)
        SetDefaultButton(flags & MB_DEFBUTTON3 ? sbThird : flags & MB_DEFBUTTON2 ? sbSecond : sbFirst);
    else if (shown == 2)
        SetDefaultButton(flags & MB_DEFBUTTON2 ? sbThird : sbSecond);
    else
        SetDefaultButton(sbThird);
}

// A given button becomes the only default. Null keeps the present default if it is shown and
// enabled, and otherwise picks the first button from the left that is.
void TfrmMessageDlg2::SetDefaultButton(QPushButton* button) {
    QPushButton* all[] = {sbFirst, sbSecond, sbThird};
    if (button) {
        for (QPushButton* b : all) b->setDefault(b == button);
        return;
    }
    for (QPushButton* b : all)
        if (b->isHidden() || !b->isEnabled()) b->setDefault(false);
    if (std::none_of(std::begin(all), std::end(all), [](QPushButton* b) { return b->isDefault(); }))
        for (QPushButton* b : all)
            if (!b->isHidden() && b->isEnabled()) {
                b->setDefault(true);
                break;
            }
}

void TfrmMessageDlg2::Prepare(std::string_view caption, std::string_view text, int flags, std::string_view detail) {
    setWindowTitle(ToQString(caption));
    text_ = PrepareMessageText(text);
    detail_ = PrepareMessageText(detail);
    lbText->setText(ToQString(text_));
    lbDetail->setText(ToQString(detail_));
    sbDetail->setVisible(!detail_.empty());
    {
        // Without the blocker, setChecked would emit toggled and lay the window out with sizes not
        // yet measured for these texts.
        const QSignalBlocker block(sbDetail);
        // Details start open for errors and for warnings, because 0x30 contains the bit 0x10.
        sbDetail->setChecked(!detail_.empty() && (flags & 0x10));
    }
    QStyle::StandardPixmap pixmap;
    // Tested first, as 0x30 holds both bits that follow and would otherwise count as an error.
    if ((flags & 0x30) == 0x30) {
        icon_ = TMsgIcon::Warning;
        pixmap = QStyle::SP_MessageBoxWarning;
    } else if (flags & 0x10) {
        icon_ = TMsgIcon::Error;
        pixmap = QStyle::SP_MessageBoxCritical;
    } else if (flags & 0x20) {
        icon_ = TMsgIcon::Question;
        pixmap = QStyle::SP_MessageBoxQuestion;
    } else {
        icon_ = TMsgIcon::Information;
        pixmap = QStyle::SP_MessageBoxInformation;
    }
    imIcon->setPixmap(style()->standardIcon(pixmap).pixmap(32, 32));
    setButtons(flags);
    actions_->acEmailTo->setEnabled(MailLinkEnabled(text_, detail_));
    // Natural sizes, measured once before the first layout.
    lbText->setWordWrap(false);
    // Wrapping must be off while measuring: an earlier layout may have left it on, and the size
    // hint would then be that of wrapped text.
    lbDetail->setWordWrap(false);
    textSize_ = lbText->sizeHint();
    detailSize_ = detail_.empty() ? QSize(0, 0) : lbDetail->sizeHint();
    ApplyLayout();
}

// Asks isHidden and not isVisible, because the first layout runs before the window is shown, when
// no child is visible yet.
bool TfrmMessageDlg2::DetailsShown() const { return !sbDetail->isHidden() && sbDetail->isChecked(); }

void TfrmMessageDlg2::ApplyLayout() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    QWidget* main = MainForm();
    // Without a main form the available screen area takes its place, so the message is centred
    // there.
    const QRect mainRect = main ? main->frameGeometry() : (screen ? screen->availableGeometry() : QRect());
    TMsgDlgLayoutInput in;
    in.textSize = textSize_;
    in.detailSize = detailSize_;
    in.wrappedTextHeight = [this](int width) {
        // A label gives a height for a width only while wrapping is on. The final setting follows
        // after the calculation.
        lbText->setWordWrap(true);
        return lbText->heightForWidth(width);
    };
    in.mainWindow = mainRect;
    in.screen = screenSize;
    in.ppi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    in.detailsShown = DetailsShown();
    layout_ = CalcMsgDlgLayout(in);

    lbText->setWordWrap(layout_.TextWrapped);
    lbText->setFixedSize(layout_.TextLabel);
    if (!detail_.empty()) lbDetail->setFixedSize(detailSize_);
    TopPanel->setFixedHeight(layout_.TopHeight);
    DetailPanel->setVisible(in.detailsShown);
    sbDetail->setArrowType(in.detailsShown ? Qt::UpArrow : Qt::DownArrow);
    setFixedSize(layout_.ClientWidth, layout_.ClientHeight);
    // Comes after setFixedSize, because it centres the size just set.
    move(CentredOnMain(size(), mainRect, screenSize));
}

int TfrmMessageDlg2::Execute(std::string_view caption, std::string_view text, int flags, std::string_view detail) {
    Prepare(caption, text, flags, detail);
    return exec();
}

int TfrmMessageDlg2::ResultCode(int modalResult) const {
    switch (modalResult) {
        // For a Yes and No question the Yes button is sbSecond: its click ends with IDNO, which
        // maps to ResultSecond, and that is IDYES. Closing the window counts as the third button,
        // here IDNO.
        case IDCANCEL: return ResultThird;
        case IDYES: return ResultFirst;
        case IDNO: return ResultSecond;
        default: return IDOK;
    }
}

// Esc and the close button arrive here. The 0 of QDialog's own reject belongs to no button, and
// ResultCode would turn it into IDOK.
void TfrmMessageDlg2::reject() { done(IDCANCEL); }

void TfrmMessageDlg2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Sets the focus only after the show event has been handled and control is back in the event
    // loop.
    QTimer::singleShot(0, this, &TfrmMessageDlg2::afterShow);
}

void TfrmMessageDlg2::afterShow() {
    SetDefaultButton(nullptr);
    for (QPushButton* b : {sbFirst, sbSecond, sbThird}) {
        if (b->isDefault()) {
            b->setFocus();
            break;
        }
    }
}

// Uses the stored texts, so the detail is in the report even while it is folded away.
std::string TfrmMessageDlg2::BuildReport() const { return BuildMessageReport(MessageReportHeader(), text_, detail_); }

// ---- entry points ----

int ShowMessageDlg2(std::string_view text, std::string_view caption, int flags, std::string_view detail) {
    auto form = std::make_unique<TfrmMessageDlg2>(MainForm());
    // Execute takes the caption first, while this function takes the text first.
    const int modal = form->Execute(caption, text, flags, detail);
    return form->ResultCode(modal);
}

int MsgBox(std::string_view text, std::string_view caption, int flags, std::string_view detail) {
    return ShowMessageDlg2(text, caption, flags, detail);
}

int MsgDlg(uint8_t baseMsgType, std::string_view text, std::string_view detail) {
    static constexpr std::pair<const char*, int> kKinds[] = {
        {"MT_ERROR", 0x10}, {"MT_WARNING", 0x30}, {"MT_QUESTION", 0x24}, {"MT_INFORMATION", 0x40},
        {"MT_QUESTION", 0x23},
    };
    // Drops the top bit, so 0x82 counts as kind 2. Kind 2 (0x24) asks Yes or No and kind 4 (0x23)
    // adds Cancel, both under the same caption; a kind above 4 throws before the table is read.
    const int kind = baseMsgType & 0x7F;
    if (kind > 4) throw EMsgDlgKind("Assertion failure: message kind " + std::to_string(kind));
    return MsgBox(text, LangConst(kKinds[kind].first), kKinds[kind].second, detail);
}

// Builds the message from the given text, or a standard sentence if it is empty, followed by the
// exception's class and its what(). The detail describes the sender and stays empty without one,
// so the dialog then offers no detail button.
void ExceptionDlgTexts(const std::exception& e, const QObject* sender, std::string_view text, std::string& message,
                       std::string& detail) {
    const std::string a = "Třída: \"" + Demangled(typeid(e)) + "\"\nZpráva: \"" + e.what() + "\"";
    detail.clear();
    if (sender) {
        detail = "Třída objektu: " + ComponentClassName(sender);
        detail += "\nJméno objektu: \"" + FromQString(sender->objectName()) + "\"";
        // This check is what makes the static_cast below valid; the form caption is added only for
        // a window that has a title.
        if (sender->isWidgetType()) {
            const auto* w = static_cast<const QWidget*>(sender);
            if (w->isWindow() && !w->windowTitle().isEmpty())
                detail += "\nPopiska formuláře: \"" + FromQString(w->windowTitle()) + "\"";
        }
    }
    message = (text.empty() ? std::string("Vyjímka zpracování!") : std::string(text)) + "\n" + a;
}

// Building the texts stays inside the try block as well, so a failure there or in the dialog ends
// here without a message.
void ShowExceptionDlg(const std::exception& e, const QObject* sender, std::string_view text) {
    try {
        std::string message, detail;
        ExceptionDlgTexts(e, sender, text, message, detail);
        MsgBox(message, LangConst("MT_ERROR"), MB_ICONERROR, detail);
    } catch (...) {
        // Reporting an error must never raise one.
    }
}

bool MsgDlgShowing() { return DialogCount() > 0; }

}  // namespace kx
