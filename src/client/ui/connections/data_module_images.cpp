#include "client/ui/connections/data_module_images.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionButton>

#include <functional>

#include "common/templates/template_kinds.h"

namespace kx {

namespace {

using TGlyph = std::function<void(QPainter&, const QRectF&)>;

QPixmap Draw(QSize size, const TGlyph& glyph) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    glyph(painter, QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1));
    return pixmap;
}

QColor Hue(int index) { return QColor::fromHsv((index * 137) % 360, 150, 200); }

// A rounded tile in a colour of its own for an index without a meaning here.
TGlyph Tile(int index) {
    return [index](QPainter& p, const QRectF& r) {
        p.setPen(Hue(index).darker(150));
        p.setBrush(Hue(index));
        p.drawRoundedRect(r, r.width() / 5, r.width() / 5);
    };
}

void Person(QPainter& p, const QRectF& r, const QColor& colour) {
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    const qreal head = r.width() * 0.4;
    p.drawEllipse(QRectF(r.center().x() - head / 2, r.top(), head, head));
    p.drawPie(QRectF(r.left(), r.top() + head, r.width(), r.height()), 0, 180 * 16);
}

TGlyph User() { return [](QPainter& p, const QRectF& r) { Person(p, r, QColor(60, 120, 200)); }; }

TGlyph SystemAccount() { return [](QPainter& p, const QRectF& r) { Person(p, r, QColor(190, 60, 60)); }; }

TGlyph Group() {
    return [](QPainter& p, const QRectF& r) {
        const qreal w = r.width() * 0.65;
        Person(p, QRectF(r.right() - w, r.top(), w, r.height()), QColor(120, 160, 220));
        Person(p, QRectF(r.left(), r.top() + r.height() * 0.2, w, r.height() * 0.8), QColor(60, 120, 200));
    };
}

// A grid: the objects window's rows and columns.
TGlyph Grid() {
    return [](QPainter& p, const QRectF& r) {
        p.setPen(QColor(40, 80, 140));
        p.setBrush(Qt::white);
        p.drawRect(r);
        for (int i = 1; i < 3; ++i) {
            p.drawLine(QPointF(r.left(), r.top() + r.height() * i / 3), QPointF(r.right(), r.top() + r.height() * i / 3));
            p.drawLine(QPointF(r.left() + r.width() * i / 3, r.top()), QPointF(r.left() + r.width() * i / 3, r.bottom()));
        }
    };
}

TGlyph Calendar() {
    return [](QPainter& p, const QRectF& r) {
        p.setPen(QColor(120, 40, 40));
        p.setBrush(Qt::white);
        p.drawRect(r);
        p.setBrush(QColor(200, 60, 60));
        p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() / 4));
        p.setPen(Qt::black);
        for (int i = 0; i < 3; ++i)
            p.drawPoint(QPointF(r.left() + r.width() * (i + 1) / 4, r.top() + r.height() * 0.6));
    };
}

// A sheet with text lines: a template.
TGlyph Document() {
    return [](QPainter& p, const QRectF& r) {
        const QRectF sheet = r.adjusted(r.width() / 8, 0, -r.width() / 8, 0);
        p.setPen(QColor(90, 90, 90));
        p.setBrush(Qt::white);
        p.drawRect(sheet);
        for (int i = 1; i < 4; ++i) {
            const qreal y = sheet.top() + sheet.height() * i / 4;
            p.drawLine(QPointF(sheet.left() + 2, y), QPointF(sheet.right() - 2, y));
        }
    };
}

TGlyph Database() {
    return [](QPainter& p, const QRectF& r) {
        const qreal lid = r.height() / 4;
        p.setPen(QColor(40, 90, 40));
        p.setBrush(QColor(110, 180, 110));
        p.drawRect(QRectF(r.left(), r.top() + lid / 2, r.width(), r.height() - lid));
        p.drawEllipse(QRectF(r.left(), r.bottom() - lid, r.width(), lid));
        p.setBrush(QColor(160, 220, 160));
        p.drawEllipse(QRectF(r.left(), r.top(), r.width(), lid));
    };
}

TGlyph Shield() {
    return [](QPainter& p, const QRectF& r) {
        QPainterPath path;
        path.moveTo(r.center().x(), r.top());
        path.lineTo(r.right(), r.top() + r.height() / 5);
        path.quadTo(r.right(), r.bottom() - r.height() / 4, r.center().x(), r.bottom());
        path.quadTo(r.left(), r.bottom() - r.height() / 4, r.left(), r.top() + r.height() / 5);
        path.closeSubpath();
        p.setPen(QColor(140, 110, 20));
        p.setBrush(QColor(230, 190, 60));
        p.drawPath(path);
    };
}

TGlyph Bell() {
    return [](QPainter& p, const QRectF& r) {
        QPainterPath path;
        path.moveTo(r.left(), r.bottom() - r.height() / 5);
        path.quadTo(r.left() + r.width() / 5, r.top(), r.center().x(), r.top());
        path.quadTo(r.right() - r.width() / 5, r.top(), r.right(), r.bottom() - r.height() / 5);
        path.closeSubpath();
        p.setPen(QColor(150, 110, 0));
        p.setBrush(QColor(250, 200, 40));
        p.drawPath(path);
        p.drawEllipse(QRectF(r.center().x() - r.width() / 8, r.bottom() - r.height() / 4, r.width() / 4, r.height() / 4));
    };
}

// A target: rings round a dot.
TGlyph Target() {
    return [](QPainter& p, const QRectF& r) {
        p.setPen(QColor(160, 30, 30));
        p.setBrush(Qt::white);
        p.drawEllipse(r);
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(r.adjusted(r.width() / 3, r.height() / 3, -r.width() / 3, -r.height() / 3));
    };
}

TGlyph TemplateFolder() {
    return [](QPainter& p, const QRectF& r) {
        p.setPen(QColor(150, 110, 20));
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(r.left(), r.top() + r.height() / 5, r.width(), r.height() * 4 / 5));
        p.drawRect(QRectF(r.left(), r.top() + r.height() / 10, r.width() / 2, r.height() / 10));
    };
}

// A sheet with a coloured band and a letter: a template of one kind.
TGlyph TemplateSheet(int kind) {
    return [kind](QPainter& p, const QRectF& r) {
        const QRectF sheet = r.adjusted(r.width() / 10, 0, -r.width() / 10, 0);
        p.setPen(QColor(90, 90, 90));
        p.setBrush(Qt::white);
        p.drawRect(sheet);
        const QColor band = QColor::fromHsv((kind * 360 / (kTemplateKindCount - 1)) % 360, 200, 190);
        p.setPen(Qt::NoPen);
        p.setBrush(band);
        p.drawRect(QRectF(sheet.left() + 1, sheet.top() + 1, sheet.width() - 1, sheet.height() / 3));
        const std::string_view ext = TemplateKindDescs(kind).extension;
        QFont font = p.font();
        font.setPixelSize(qMax(6, int(r.height() * 0.55)));
        font.setBold(true);
        p.setFont(font);
        p.setPen(band.darker(170));
        p.drawText(sheet.adjusted(0, sheet.height() / 3, 0, 0), Qt::AlignCenter,
                   ext.empty() ? QString() : QString(QChar(ext[0]).toUpper()));
    };
}

QIcon Grey(const QPixmap& pixmap) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int grey = 128 + qGray(c.rgb()) / 3;  // light, as a disabled image reads
            image.setPixelColor(x, y, QColor(grey, grey, grey, c.alpha()));
        }
    return QIcon(QPixmap::fromImage(image));
}

TGlyph ActionGlyph(int index) {
    switch (index) {
    case aiObjectsWindow: return Grid();
    case aiCalendar: return Calendar();
    case aiSystemAccount: return SystemAccount();
    case aiGroup: return Group();
    case aiUser: return User();
    case aiTemplate: return Document();
    default: return Tile(index);
    }
}

TGlyph StateGlyph(int index) {
    switch (index) {
    case siDatabaseRoot: return Database();
    case siSecurityRoot: return Shield();
    case siReminder: return Bell();
    case siAnyTarget: return Target();
    default: return Tile(index);
    }
}

// The menu-fix indexes with a meaning of their own: scheduled tasks, form
// designer, server manager, classes, security.
TGlyph MenuFixGlyph(int index) {
    switch (index) {
    case 12: return Calendar();
    case 15: return Document();
    case 19: return Database();
    case 20:
    case 28: return Grid();
    case 23: return Shield();
    default: return Tile(index);
    }
}

}  // namespace

void FillActionImages(TImageList& enabled, TImageList& disabled) {
    for (int i = 0; i < kActionImageCount; ++i) {
        const QPixmap pixmap = Draw(enabled.Size(), ActionGlyph(i));
        enabled.Add(QIcon(pixmap));
        disabled.Add(Grey(pixmap));
    }
}

void FillStateImages(TImageList& states) {
    for (int i = 0; i < kStateImageCount; ++i) states.Add(QIcon(Draw(states.Size(), StateGlyph(i))));
}

void FillJournalImages(TImageList& journal) {
    QStyle* style = QApplication::style();
    for (QStyle::StandardPixmap kind :
         {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical})
        journal.Add(QIcon(style->standardIcon(kind).pixmap(journal.Size())));
}

void FillCheckImages(TImageList& checks) {
    QStyle* style = QApplication::style();
    checks.Add(QIcon(Draw(checks.Size(), [](QPainter&, const QRectF&) {})));
    const auto control = [&](QStyle::PrimitiveElement element, QStyle::State value) {
        // normal, hot, pressed, disabled
        const QStyle::State looks[] = {QStyle::State_Enabled, QStyle::State_Enabled | QStyle::State_MouseOver,
                                       QStyle::State_Enabled | QStyle::State_Sunken, QStyle::State_None};
        for (QStyle::State look : looks) {
            checks.Add(QIcon(Draw(checks.Size(), [style, element, value, look](QPainter& p, const QRectF& r) {
                QStyleOptionButton option;
                option.rect = r.toRect();
                option.state = look | value;
                if (element == QStyle::PE_PanelButtonCommand) option.state |= QStyle::State_Raised;
                style->drawPrimitive(element, &option, &p);
            })));
        }
    };
    control(QStyle::PE_IndicatorRadioButton, QStyle::State_Off);
    control(QStyle::PE_IndicatorRadioButton, QStyle::State_On);
    control(QStyle::PE_IndicatorCheckBox, QStyle::State_Off);
    control(QStyle::PE_IndicatorCheckBox, QStyle::State_On);
    control(QStyle::PE_IndicatorCheckBox, QStyle::State_NoChange);
    control(QStyle::PE_PanelButtonCommand, QStyle::State_None);
}

void FillTemplateImages(TImageList& templates) {
    templates.Add(QIcon(Draw(templates.Size(), TemplateFolder())));
    for (int kind = 1; kind < kTemplateKindCount; ++kind)
        templates.Add(QIcon(Draw(templates.Size(), TemplateSheet(kind))));
}

void FillMenuFixImages(TImageList& images) {
    for (int i = 0; i < kMenuFixImageCount; ++i) images.Add(QIcon(Draw(images.Size(), MenuFixGlyph(i))));
}

}  // namespace kx
