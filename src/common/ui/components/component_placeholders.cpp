/*
 * Draws a box that stands for a stored class: the base frame first, then an optional drop-down
 * arrow, then the class name centred in the space left over. PlaceholderClassNames returns a fixed
 * list that is built once, at the first call.
 */
#include "common/ui/components/component_placeholders.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "common/text/text_case.h"

namespace kx {

TComponentPlaceholder::TComponentPlaceholder(std::string className, bool dropDown)
    : className_(std::move(className)), dropDown_(dropDown) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
}

void TComponentPlaceholder::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    QPainter painter(this);
    QRect text = contentsRect().adjusted(2, 0, -2, 0);
    if (dropDown_) {
        // The arrow's square is as wide as the box is high, but at most half the box. A box of 100
        // by 20 gives w = 20, an arrow rectangle of 16 by 16 at (82, 2) and a text area that ends
        // at 80.
        const int w = qMin(height(), width() / 2);
        QStyleOption option;
        option.initFrom(this);
        option.rect = QRect(width() - w, 0, w, height()).adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
        text.setRight(width() - w);
    }
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(className_));
}

const std::vector<std::string>& PlaceholderClassNames() {
    // Barcodes, the media player, the rights and preview frames, the
    // object select edit and the per-kind document frames the client does
    // not register.
    static const std::vector<std::string> names = {
        "TSelectObjectEdit", "TBarcode",    "TMediaPlayer2", "TfrmSecurityRights4", "TfrmPreviewFrame",
        "TfrmDocMedia",      "TfrmDocRtf",  "TfrmDocHtml",   "TfrmDocText",         "TfrmDocCmm",
        "TfrmDocOle",        "TfrmDocImage", "TfrmDocFrame", "TWebBrowser"};
    return names;
}

}  // namespace kx
