#pragma once
// The alert popup of a reminders window: a small frameless window that stays
// on top near the notification area and shows one reminder at a time, with
// buttons to step through them, to close it and to open the window's menu.
// It fades in, hides itself after its display time, and several sessions'
// popups stack.
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPropertyAnimation;
class QToolButton;

namespace kx {

struct TAlertMessage {
    int Tag = -1;         // the reminder's index in the session cache; -1 the placeholder
    int ImageIndex = -2;  // -2 the placeholder
    std::string Text;     // the popup's small markup: B, FONT color, BR, IND x
};

// The markup as Qt rich text; what the markup does not know stays text.
QString AlertMarkupToRichText(const std::string& markup);
// Text for the markup: its own tags cannot be written from a reminder.
std::string AlertMarkupEscape(const std::string& text);

class TReminderAlertPopup : public QWidget {
    Q_OBJECT
public:
    explicit TReminderAlertPopup(QWidget* parent = nullptr);

    static constexpr int kWidth = 300, kHeight = 108, kMarginX = 4, kMarginY = 1;
    static constexpr int kDisplayMs = 7000;

    std::vector<TAlertMessage> Messages;
    // The active message, counted from 0.
    int Active() const { return active_; }
    void SetActive(int index);
    void Next();
    void Previous();
    // The shown text, the counter " 1 / 2 " and the image after a change.
    void Refresh();
    // Fades in and starts the display time.
    void ShowPopup();
    // The popup's own mark of the first of several stacked popups.
    bool Anchor = false;

    std::function<void()> OnMessageChange;
    std::function<void()> OnCloseButton;
    std::function<void()> OnAutoHide;
    std::function<void()> OnClickPopup;
    std::function<void(QPoint)> OnMenuButton;
    std::function<QPixmap(int imageIndex)> ImageOf;
    // Automatic hiding, off while a dialog of the window is open.
    void SetAutoHide(bool on);

    QLabel* lbText = nullptr;
    QLabel* lbCounter = nullptr;
    QLabel* lbImage = nullptr;
    QToolButton *btnPrevious = nullptr, *btnNext = nullptr, *btnClose = nullptr, *btnMenu = nullptr;
    QTimer DisplayTimer;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    int active_ = 0;
    bool autoHide_ = true;
    QPoint dragFrom_;
    bool dragged_ = false;
    QPropertyAnimation* fade_ = nullptr;
};

// Where a new popup goes beside a visible one (reference) in the work area:
// 2 pixels above it; with no room above, in a column to its left or, with
// no room there either, below it.
QPoint StackedAlertPosition(const QRect& reference, const QRect& workArea, int marginY);
// The remembered position (registry "…\Reminders\ALERT" X and Y), or none.
bool RememberedAlertPosition(QPoint& point);
void RememberAlertPosition(const QPoint& point);

}  // namespace kx
