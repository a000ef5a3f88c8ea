/*
 * Shows reminder messages one at a time in a small popup and works out where popups stand on the
 * screen. The owner fills Messages and calls ShowPopup; Refresh then turns the active message's
 * markup into rich text and sets the counter, image and buttons. The popup does not hide itself:
 * the timer and the buttons report through callbacks, and the owner decides. A position the user
 * dragged it to is kept in the registry for the current user.
 */
#include "client/ui/reminders/reminder_alerts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/files/registry_store.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

constexpr const char* kAlertKey = "SOFTWARE\\Nordwell systems\\Pavora\\Reminders\\ALERT";

// The value of attribute name in a tag's text ("FONT color=\"#880000\"").
std::string AttributeOf(const std::string& tag, const std::string& name) {
    // The search ignores case by comparing upper-cased copies, but the offset found is used on the
    // original text, so upper-casing must not change the length.
    const size_t at = AsciiUpperCase(tag).find(AsciiUpperCase(name) + "=");
    if (at == std::string::npos) return {};
    size_t from = at + name.size() + 1;
    const bool quoted = from < tag.size() && tag[from] == '"';
    if (quoted) ++from;
    // A quoted value ends at the next quote, a bare one at the next space, and without either it
    // runs to the end of the tag. In FONT color="#880000" the name is at 5, the value starts at 12
    // and the closing quote is at 19, which gives #880000.
    const size_t to = tag.find(quoted ? '"' : ' ', from);
    return tag.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

QString HtmlEscaped(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); }

QToolButton* PopupButton(QWidget* parent, const char* name, const char* text, const char* hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QString::fromUtf8(text));
    b->setToolTip(QString::fromUtf8(hint));
    b->setAutoRaise(true);
    return b;
}

}  // namespace

// Works on single characters, so the "&" of an entity just written is not escaped again: "<B>"
// becomes "&lt;B&gt;", which AlertMarkupToRichText shows as the plain text <B>.
std::string AlertMarkupEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

// Goes from one "<" to the next: the text before it is escaped and appended, then the tag is
// translated. Tags are not checked for pairing.
QString AlertMarkupToRichText(const std::string& markup) {
    QString html;
    std::vector<std::string> open;
    size_t at = 0;
    while (at < markup.size()) {
        const size_t lt = markup.find('<', at);
        // The three entities are parked as the characters 1 to 3 while toHtmlEscaped runs, since
        // it would turn "&lt;" into "&amp;lt;". Line breaks are replaced after the escaping, or
        // their own <br/> would be escaped too, and "\r\n" goes before "\n" so that it gives one
        // break.
        const std::string text = markup.substr(at, lt == std::string::npos ? std::string::npos : lt - at);
        // Entities the escaping wrote come through; a bare "&" is text.
        html += QString::fromStdString(text).replace("&lt;", "\x01").replace("&gt;", "\x02").replace("&amp;", "\x03")
                    .toHtmlEscaped()
                    .replace("\x01", "&lt;").replace("\x02", "&gt;").replace("\x03", "&amp;")
                    .replace("\r\n", "<br/>").replace("\n", "<br/>");
        if (lt == std::string::npos) break;
        const size_t gt = markup.find('>', lt);
        // A "<" that is never closed is no tag: the rest of the markup is shown as text.
        if (gt == std::string::npos) {
            html += HtmlEscaped(markup.substr(lt));
            break;
        }
        const std::string tag = markup.substr(lt + 1, gt - lt - 1);
        // The tag name ends at the first space and is compared in upper case, so <font color=...>
        // works like <FONT color=...>.
        std::string name = AsciiUpperCase(tag.substr(0, tag.find(' ')));
        if (name.size() > 1 && name.back() == '/') name.pop_back();  // <BR/>
        if (name == "B") html += "<b>";
        else if (name == "/B") html += "</b>";
        else if (name == "BR") html += "<br/>";
        else if (name == "FONT") {
            const std::string colour = AttributeOf(tag, "color");
            // Escaped because the value lands inside a quoted attribute, which a quote in it would
            // otherwise end.
            html += "<span style=\"color:" + HtmlEscaped(colour) + "\">";
        } else if (name == "/FONT") html += "</span>";
        else if (name == "IND") {
            // An indent of x becomes one hard space for each 4 units, rounded up: x=10 gives (10 +
            // 3) / 4 = 3 spaces. A missing, negative or non-numeric x gives none.
            const int x = std::max(0, std::atoi(AttributeOf(tag, "x").c_str()));
            for (int i = 0; i < (x + 3) / 4; ++i) html += "&nbsp;";
        } else html += HtmlEscaped("<" + tag + ">");
        at = gt + 1;
    }
    return html;
}

TReminderAlertPopup::TReminderAlertPopup(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("aaReminders");
    // The popup must not take the keyboard focus from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(kWidth, kHeight);
    auto* layout = new QVBoxLayout(this);
    // The extra pixel on each side keeps the contents off the border that paintEvent draws.
    layout->setContentsMargins(kMarginX + 1, kMarginY + 1, kMarginX + 1, kMarginY + 1);
    auto* caption = new QHBoxLayout();
    btnPrevious = PopupButton(this, "btnPrevious", "◀", "Předchozí");
    lbCounter = new QLabel(this);
    lbCounter->setObjectName("lbCounter");
    btnNext = PopupButton(this, "btnNext", "▶", "Další");
    btnMenu = PopupButton(this, "btnMenu", "☰", "Nabídky");
    btnClose = PopupButton(this, "btnClose", "✕", "Zavřít");
    caption->addWidget(btnPrevious);
    caption->addWidget(lbCounter);
    caption->addWidget(btnNext);
    caption->addStretch();
    caption->addWidget(btnMenu);
    caption->addWidget(btnClose);
    layout->addLayout(caption);
    auto* body = new QHBoxLayout();
    lbImage = new QLabel(this);
    lbImage->setFixedSize(32, 32);
    lbText = new QLabel(this);
    lbText->setObjectName("lbText");
    lbText->setTextFormat(Qt::RichText);
    lbText->setWordWrap(true);
    lbText->setMaximumSize(300, 90);
    lbText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Links in a message do nothing.
    lbText->setOpenExternalLinks(false);
    lbText->setTextInteractionFlags(Qt::NoTextInteraction);
    body->addWidget(lbImage, 0, Qt::AlignTop);
    body->addWidget(lbText, 1);
    layout->addLayout(body, 1);
    DisplayTimer.setSingleShot(true);
    DisplayTimer.setInterval(kDisplayMs);
    // The callbacks are tested when the signal arrives, so the owner may set them after
    // construction or leave them empty.
    connect(&DisplayTimer, &QTimer::timeout, this, [this] {
        if (OnAutoHide) OnAutoHide();
    });
    connect(btnNext, &QToolButton::clicked, this, [this] { Next(); });
    connect(btnPrevious, &QToolButton::clicked, this, [this] { Previous(); });
    connect(btnClose, &QToolButton::clicked, this, [this] {
        if (OnCloseButton) OnCloseButton();
    });
    connect(btnMenu, &QToolButton::clicked, this, [this] {
        // The menu is offered at the lower left corner of its button, in screen coordinates.
        if (OnMenuButton) OnMenuButton(btnMenu->mapToGlobal(QPoint(0, btnMenu->height())));
    });
    fade_ = new QPropertyAnimation(this, "windowOpacity", this);
    fade_->setStartValue(0.0);
    // The fade ends at about 0.71, so the popup stays slightly transparent while it is shown.
    fade_->setEndValue(180.0 / 255.0);
    fade_->setDuration(9 * 40);  // alpha 0 to 180 in steps of 20
}

// An index outside the list goes to the nearest end, and an empty list changes nothing.
// OnMessageChange is also called when the index stays the same.
void TReminderAlertPopup::SetActive(int index) {
    if (Messages.empty()) return;
    active_ = std::clamp(index, 0, static_cast<int>(Messages.size()) - 1);
    Refresh();
    if (OnMessageChange) OnMessageChange();
}

// Stops at the last message and does not wrap round; Previous stops at the first in the same way.
void TReminderAlertPopup::Next() {
    if (active_ + 1 < static_cast<int>(Messages.size())) SetActive(active_ + 1);
}

void TReminderAlertPopup::Previous() {
    if (active_ > 0) SetActive(active_ - 1);
}

// To be called after a change to Messages, which has no notification of its own.
void TReminderAlertPopup::Refresh() {
    if (Messages.empty()) {
        lbText->clear();
        lbCounter->clear();
        return;
    }
    // The list may have shrunk since the last call: with active_ at 4 and two messages left, the
    // second one (index 1) is shown.
    active_ = std::clamp(active_, 0, static_cast<int>(Messages.size()) - 1);
    const TAlertMessage& m = Messages[static_cast<size_t>(active_)];
    lbText->setText(AlertMarkupToRichText(m.Text));
    lbCounter->setText(QString(" %1 / %2 ").arg(active_ + 1).arg(Messages.size()));
    // The label is emptied when no image source is set or the message is the placeholder, so the
    // image of the previous message does not remain.
    lbImage->setPixmap(ImageOf && m.ImageIndex != -2 ? ImageOf(m.ImageIndex) : QPixmap());
    btnPrevious->setEnabled(active_ > 0);
    btnNext->setEnabled(active_ + 1 < static_cast<int>(Messages.size()));
}

void TReminderAlertPopup::ShowPopup() {
    Refresh();
    show();
    fade_->start();
    // Starting a running timer restarts it, so a popup shown again gets its whole display time.
    if (autoHide_) DisplayTimer.start();
}

// Switching hiding back on gives a visible popup a full display time, not the rest of the old one;
// a hidden popup waits for ShowPopup.
void TReminderAlertPopup::SetAutoHide(bool on) {
    autoHide_ = on;
    if (!on) DisplayTimer.stop();
    else if (isVisible()) DisplayTimer.start();
}

void TReminderAlertPopup::mousePressEvent(QMouseEvent* e) {
    // The distance from the window's corner to the cursor is kept, so that the popup moves with
    // the point where it was grabbed.
    dragFrom_ = e->globalPosition().toPoint() - pos();
    dragged_ = false;
    // Reported on the press, so it also comes at the start of a drag.
    if (OnClickPopup) OnClickPopup();
}

void TReminderAlertPopup::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton)) return;
    move(e->globalPosition().toPoint() - dragFrom_);
    dragged_ = true;
}

void TReminderAlertPopup::mouseReleaseEvent(QMouseEvent*) {
    // Moved by the user: the place is remembered for the next time.
    if (dragged_) RememberAlertPosition(pos());
}

void TReminderAlertPopup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient window(0, 0, 0, height());
    window.setColorAt(0, QColor(196, 218, 250));
    window.setColorAt(1, QColor(160, 191, 245));
    p.fillRect(rect(), window);
    p.setPen(QColor(0, 45, 150));
    // The outline is drawn one pixel beyond the right and bottom of the rectangle given, hence the
    // smaller size.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// For a 300 x 108 reference at (1000, 500) in a work area of 1400 x 900 from (0, 0), the new popup
// goes to (1000, 390), as 500 - 110 = 390.
QPoint StackedAlertPosition(const QRect& reference, const QRect& work, int marginY) {
    // Edges as the work area gives them: bottom = top + height.
    const int w = reference.width(), h = reference.height();
    const int workBottom = work.y() + work.height();
    int left = reference.x(), top = reference.y() - (h + 2);
    if (top < work.y()) {
        if (left - w < work.x()) {
            // No room above or to the left: with the reference at (100, 50), top is -60 and
            // becomes -60 + 216 + 4 = 160, 2 pixels below the reference's lower edge.
            top += 2 * h + 4;
        } else {
            left -= w + 2;
            // A new column to the left starts at the bottom of the work area and grows upwards
            // from there.
            top = workBottom - marginY - h;
        }
    } else if (left - w < work.x()) {
        // There is room above, but the reference stands in the leftmost column, which is filled
        // downwards. When the popup would pass the bottom, a column to the right begins at the
        // top.
        top += 2 * h + 4;
        if (top + h > workBottom) {
            left += w + 2;
            top = work.y() + marginY;
        }
    }
    return {left, top};
}

bool RememberedAlertPosition(QPoint& point) {
    // INT32_MIN stands for a missing value. Both coordinates must be present; otherwise point
    // keeps what the caller put there.
    const int32_t x = RegReadIntegerEx(TRegRoot::CurrentUser, kAlertKey, "X", INT32_MIN);
    const int32_t y = RegReadIntegerEx(TRegRoot::CurrentUser, kAlertKey, "Y", INT32_MIN);
    if (x == INT32_MIN || y == INT32_MIN) return false;
    point = QPoint(x, y);
    return true;
}

void RememberAlertPosition(const QPoint& point) {
    RegWriteIntegerEx(TRegRoot::CurrentUser, kAlertKey, "X", point.x());
    RegWriteIntegerEx(TRegRoot::CurrentUser, kAlertKey, "Y", point.y());
}

}  // namespace kx
