/*
 * Turns a barcode value into an image in two steps: BarcodeToSvg() writes it as SVG, and
 * DrawBarcodeSvg() parses that text and paints its elements with QPainter. Only groups,
 * rectangles, circles and texts are drawn, in document order, so later elements cover earlier
 * ones. Failures that throw a standard exception while the SVG is read or drawn end in a null
 * image.
 */
#include "client/ui/documents/values/barcode_image.h"

#include <QPainter>

#include <cmath>

#include "common/templates/barcodes/barcode_svg.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

double Number(const XmlNode& node, std::string_view name) {
    try {
        // A missing attribute counts as 0, and so does one that is no number; a unit after the
        // number is ignored, so "12px" gives 12.
        return std::stod(node.attr(name, "0"));
    } catch (const std::exception&) {
        return 0;
    }
}

QColor Fill(const XmlNode& node) { return QColor(QString::fromStdString(node.attr("fill", "#000000"))); }

void DrawNodes(QPainter& p, const XmlNode& parent) {
    for (const XmlNode& n : parent.children()) {
        const std::string name = n.name();
        if (name == "g") {
            // Only the children of a group are drawn; its own attributes have no effect on them.
            DrawNodes(p, n);
        } else if (name == "rect") {
            p.fillRect(QRectF(Number(n, "x"), Number(n, "y"), Number(n, "width"), Number(n, "height")), Fill(n));
        } else if (name == "circle") {
            const double r = Number(n, "r");
            p.setPen(Qt::NoPen);
            p.setBrush(Fill(n));
            p.drawEllipse(QPointF(Number(n, "cx"), Number(n, "cy")), r, r);
        } else if (name == "text") {
            QFont font(QString::fromStdString(n.attr("font-family", "Helvetica")).section(',', 0, 0).trimmed());
            // Qt does not accept a pixel size of 0 or less, so a missing or tiny font size becomes
            // 1.
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(Number(n, "font-size")))));
            p.setFont(font);
            p.setPen(Fill(n));
            const QString text = QString::fromStdString(n.text());
            const QPointF at(Number(n, "x"), Number(n, "y"));
            const double width = QFontMetricsF(font).horizontalAdvance(text);
            const std::string anchor = n.attr("text-anchor", "start");
            // The x of the text is its start, middle or end: with x 100 and a width of 40,
            // "middle" starts at 80 and "end" at 60. The y is the baseline in both SVG and
            // drawText().
            const double dx = anchor == "middle" ? -width / 2 : anchor == "end" ? -width : 0;
            p.drawText(at + QPointF(dx, 0), text);
        }
    }
}

}  // namespace

QImage DrawBarcodeSvg(std::string_view svg, double scale) {
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(svg, "barcode");
        const XmlNode root = doc.root();
        const double w = Number(root, "width"), h = Number(root, "height");
        if (w <= 0 || h <= 0) return {};
        // Rounded up so that the edge is not cut off: a width of 30.2 at scale 4 gives 121 pixels.
        // The painter's scale then lets DrawNodes() work in SVG units.
        QImage image(static_cast<int>(std::ceil(w * scale)), static_cast<int>(std::ceil(h * scale)),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.scale(scale, scale);
        DrawNodes(p, root);
        return image;
    } catch (const std::exception&) {
        return {};
    }
}

QImage BarcodeImage(std::string_view codeType, int rotation, const std::string& value, double scale) {
    TBarcodeFormat format = ParseBarcodeFormat(codeType);
    // The rotation argument replaces whatever angle codeType carries.
    format.Rotation = rotation;
    const std::optional<std::string> svg = BarcodeToSvg(format, value);
    return svg ? DrawBarcodeSvg(*svg, scale) : QImage();
}

}  // namespace kx
