#pragma once
// One bar of a side bar in the look of the Windows XP task panes: a caption
// header painted with a two-colour gradient over a body with one flat
// button per action.
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

#include "common/text/colour_utils.h"

class QAction;
class QVBoxLayout;

namespace kx {

struct TXPBarColours {
    TColor HeaderFrom = 0, HeaderTo = 0, HeaderText = 0, Body = 0;
};

// The colours of a side bar in a base colour, lightened in HLS as the
// shortcut bar's are: header gradient from the base to its lightness raised
// by a third of what is left (gradient styles 1 and 3) or by a half, body by
// 1 / 1.75 of what is left, header text at a quarter of the lightness.
TXPBarColours SideBarColours(TColor base, int gradientStyle);

class TXPBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 23;

    explicit TXPBar(QWidget* parent = nullptr);
    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }
    void AddActions(const QList<QAction*>& actions);
    void SetColours(const TXPBarColours& colours);
    const TXPBarColours& Colours() const { return colours_; }
    QRect HeaderRect() const { return QRect(0, 0, width(), kHeaderHeight); }

    // A control of the bar took the focus, or the bar was clicked.
    std::function<void()> OnEnter;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString caption_;
    TXPBarColours colours_;
    QVBoxLayout* body_;
};

}  // namespace kx
