/*
 * Free functions that keep no state between calls: they work on the widget, tree or text passed
 * in, and the header panel belongs to its parent. The factor from ScreenScale feeds ScaleTree.
 */
#include "plugins/stockpad/ui/stockpad_window_parts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace kx::stockpad {

QWidget* MakeHeader(QWidget* parent, QLabel*& caption, QLabel*& hint) {
    auto* header = new QWidget(parent);
    header->setObjectName("pnlHeader");
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, Qt::white);
    header->setPalette(palette);
    auto* row = new QHBoxLayout(header);
    auto* texts = new QVBoxLayout;
    caption = new QLabel(header);
    caption->setObjectName("lblCaption");
    caption->setTextFormat(Qt::PlainText);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    hint = new QLabel(header);
    hint->setObjectName("lblHint");
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    texts->addWidget(caption);
    texts->addWidget(hint);
    row->addLayout(texts, 1);
    return header;
}

double ScreenScale(const QWidget* widget) {
    // A null widget or one without a screen uses the primary screen. 120 dots per inch give 1.25.
    const QScreen* screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
}

// Call it once, after the columns are added: it multiplies the present widths, so at 1.25 a width
// of 150 becomes 188 and a second call would make it 235.
void ScaleTree(TVirtualStringTree& tree, double scale) {
    if (scale == 1.0) return;
    QFont font = tree.Header()->font();
    // A font sized in pixels reports a point size of -1 and keeps its size.
    if (font.pointSizeF() > 0) font.setPointSizeF(std::round(font.pointSizeF() * scale));
    tree.Header()->setFont(font);
    for (int column = 0; column + 1 < tree.ColumnCount(); ++column)
        tree.header()->resizeSection(column, static_cast<int>(std::lround(tree.ColumnWidth(column) * scale)));
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

std::optional<long double> ParseEnteredNumber(const std::string& text) {
    const QString trimmed = QString::fromStdString(text).trimmed();
    bool ok = false;
    double value = QLocale().toDouble(trimmed, &ok);
    // Under a Czech locale "2,5" is read by the first attempt and "2.5" by this one. Empty text
    // fails both, and infinity is refused below.
    if (!ok) value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return static_cast<long double>(value);
}

}  // namespace kx::stockpad
