/*
 * Shows one preview frame under a caption bar and shares a page's height between a list and that
 * preview. The panel swaps its frame against a "not available" label, and places and paints its
 * caption parts from an event filter, since the caption has no layout. The area watches the
 * panel's events and lays out list, splitter and panel by hand. It remembers the wanted height
 * apart from the actual one, so its own layout must not be mistaken for a resize by the user.
 */
#include "client/ui/objects/doc_preview_panel.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "client/ui/documents/doc_frame.h"
#include "client/ui/objects/grid/sys_edit_paint.h"
#include "common/language/language_manager.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/splitter_ex.h"
#include "common/ui/model/component_model.h"

namespace kx {

TDocPreviewPanel::TDocPreviewPanel(QWidget* parent, const QString& prefix) : QWidget(parent) {
    setObjectName("p" + prefix + "DocPreview");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Caption = new QWidget(this);
    Caption->setObjectName("p" + prefix + "DocPreviewCaption");
    Caption->setFixedHeight(16);
    TitleBox = new QWidget(Caption);
    TitleBox->setObjectName("pb" + prefix + "DocTitle");
    Title = new QLabel(Caption);
    Title->setObjectName("lb" + prefix + "DocTitle");
    Title->setTextFormat(Qt::PlainText);
    CloseButton = new QToolButton(Caption);
    CloseButton->setObjectName("sbClose" + prefix + "DocPreview");
    CloseButton->setAutoRaise(true);
    CloseButton->setFixedSize(14, 14);
    CloseButton->setText("×");
    // Caption is watched for its resizes, TitleBox for its paint events; both are handled in
    // eventFilter.
    Caption->installEventFilter(this);
    TitleBox->installEventFilter(this);
    layout->addWidget(Caption);
    Container = new QWidget(this);
    Container->setObjectName("p" + prefix + "DocContainer");
    auto* inner = new QVBoxLayout(Container);
    inner->setContentsMargins(0, 0, 0, 0);
    NotAvailable = new QLabel(Container);
    NotAvailable->setAlignment(Qt::AlignCenter);
    NotAvailable->setTextFormat(Qt::PlainText);
    inner->addWidget(NotAvailable);
    layout->addWidget(Container, 1);
    setMinimumHeight(60);
    resize(width(), 100);
    // Row is still null here, so this sets the default title as well as the label's text.
    LanguageChanged();
}

bool TDocPreviewPanel::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Caption && e->type() == QEvent::Resize) PlaceCaptionParts();
    if (watched == TitleBox && e->type() == QEvent::Paint) {
        // A band per pixel from the list's colour to its grid lines, closed by a tree line.
        const TSysEditColours colours = SysEditColours((ColourSource ? ColourSource : this)->palette());
        QPainter painter(TitleBox);
        const QRect r = TitleBox->rect();
        GradientFillRect(&painter, r, r.height(), FromQColor(colours.Grid), FromQColor(colours.GridLine), 0);
        painter.setPen(colours.TreeLine);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        // The event ends here, so TitleBox's own painting does not run over the gradient.
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void TDocPreviewPanel::PlaceCaptionParts() {
    const int width = Caption->width();
    TitleBox->setGeometry(Caption->rect());
    CloseButton->move(width - CloseButton->width() - 1, 1);
    // In a caption 200 wide the button stands at 200 - 14 - 1 = 185 and the title gets 185 - 6 =
    // 179, from 4 to 183, two pixels short of the button. The max keeps the width from going
    // negative in a very narrow caption.
    Title->setGeometry(4, 1, std::max(0, CloseButton->x() - 4 - 2), Caption->height() - 2);
}

std::string TDocPreviewPanel::DefaultTitle() const {
    return LangProperty("TfrmObjects4." + FromQString(Title->objectName()) + ".Hint", "Náhled dokumentu");
}

void TDocPreviewPanel::LanguageChanged() {
    NotAvailable->setText(ToQString(LangConst("STR_NOTAVAILABLE", "Není k dispozici")));
    // While a row is shown the title belongs to it and stays in place; only the default title is
    // translated again.
    if (!Row) Title->setText(ToQString(DefaultTitle()));
}

// The frames are hidden at once because deleteLater frees them only when control is back in the
// event loop; until then they would stand beside the label. The pointers are cleared at the same
// time, so a second call does nothing to them.
void TDocPreviewPanel::Clear() {
    if (Frame) {
        Frame->hide();
        Frame->deleteLater();
        Frame = nullptr;
    }
    if (ValueFrame) {
        ValueFrame->hide();
        ValueFrame->deleteLater();
        ValueFrame = nullptr;
    }
    Row = nullptr;
    Title->setText(ToQString(DefaultTitle()));
    NotAvailable->show();
}

// A frame already held is not freed here, so Clear has to come before a new one is set. A null
// frame leaves the label as it is.
void TDocPreviewPanel::SetFrame(TfrmDocFrame* frame) {
    Frame = frame;
    if (!frame) return;
    NotAvailable->hide();
    frame->setParent(Container);
    Container->layout()->addWidget(frame);
    frame->show();
}

void TDocPreviewPanel::SetValueFrame(QWidget* frame) {
    ValueFrame = frame;
    if (!frame) return;
    NotAvailable->hide();
    frame->setParent(Container);
    Container->layout()->addWidget(frame);
    frame->show();
}

void TDocPreviewPanel::SetTitle(const std::string& title) { Title->setText(ToQString(title)); }

// ------------------------------------------------------------------ area

TDocPreviewArea::TDocPreviewArea(QWidget* parent, QWidget* list, TDocPreviewPanel* panel)
    : QWidget(parent), Splitter(new TSplitterEx(this)), list_(list), panel_(panel), height_(panel->height()) {
    setObjectName(panel->objectName() + "Area");
    // The leading "p" is exchanged for "s": "pHistDocPreview" gives the splitter
    // "sHistDocPreview".
    Splitter->setObjectName("s" + panel->objectName().mid(1));
    Splitter->Align = alBottom;
    Splitter->Control = panel;
    Splitter->MinSize = panel->minimumHeight();
    Splitter->setCursor(Qt::SplitVCursor);
    Splitter->setVisible(!panel->isHidden());
    list->setParent(this);
    panel->setParent(this);
    panel->installEventFilter(this);
    Arrange();
}

void TDocPreviewArea::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Arrange();
}

bool TDocPreviewArea::eventFilter(QObject* watched, QEvent* e) {
    if (watched != panel_) return QWidget::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::Resize:
        // Arrange itself resizes the panel. Taking that size over would replace the user's height
        // with one squeezed by a small area.
        if (arranging_) break;
        // The splitter, the desktop or the program sized the panel.
        height_ = std::max(panel_->height(), Splitter->MinSize);
        Arrange();
        break;
    case QEvent::Show:
    case QEvent::Hide:
    // A layout request can mean that the frame now needs another minimum height, which Arrange
    // reads.
    case QEvent::LayoutRequest: Arrange(); break;
    default: break;
    }
    return QWidget::eventFilter(watched, e);
}

// With height_ 100, a minimum of 60 and an area 300 high, the panel gets 100, the splitter lies at
// 197 and the list keeps 197. If the area shrinks to 90, the panel gets 87 and the list 0; height_
// stays 100, so the panel grows back with the area.
void TDocPreviewArea::Arrange() {
    const int w = width(), h = height();
    // isHidden tells whether the panel itself was hidden; isVisible would also be false while the
    // window is not yet shown.
    const bool shown = !panel_->isHidden();
    arranging_ = true;
    int listHeight = h;
    if (shown) {
        // Taller while its frame needs it: a squeezed editor shows nothing whole.
        const int wanted = std::max(height_, panel_->minimumSizeHint().height());
        const int panelHeight = std::max(Splitter->MinSize, std::min(wanted, h - kSplitterHeight));
        listHeight = std::max(0, h - panelHeight - kSplitterHeight);
        panel_->setGeometry(0, h - panelHeight, w, panelHeight);
        Splitter->setGeometry(0, listHeight, w, kSplitterHeight);
    }
    Splitter->setVisible(shown);
    list_->setGeometry(0, 0, w, listHeight);
    arranging_ = false;
}

}  // namespace kx
