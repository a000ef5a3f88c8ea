/*
 * Shows a barcode as the pixmap of a label. The setters change the text, type, rotation, options
 * or scale and then call Refresh(), which builds the format text, has BarcodeImage() draw it and
 * fits the label to the result when autosizing is on.
 */
#include "client/ui/documents/values/barcode_component.h"

#include <QStringList>

#include "client/ui/documents/values/barcode_image.h"
#include "common/text/text_case.h"

namespace kx {

TBarcode::TBarcode(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Refresh();
}

void TBarcode::SetTypeByName(const std::string& name) {
    const std::string upper = AsciiUpperCase(name);
    // A space would split the type into two words of the format text, so such a name falls back to
    // EAN_13; other names are kept in upper case without a check.
    Type = upper.empty() || upper.find(' ') != std::string::npos ? "EAN_13" : upper;
    Refresh();
}

void TBarcode::SetText(const std::string& text) {
    Code = text;
    Refresh();
}

void TBarcode::SetFormattedText(const std::string& text, const std::string& format) {
    QStringList words = QString::fromStdString(format).simplified().split(' ', Qt::SkipEmptyParts);
    Type = words.isEmpty() ? "EAN_13" : AsciiUpperCase(words.takeFirst().toStdString());
    // A number after the type is always consumed, even when it is no usable angle: "code39 45
    // PLAIN" gives CODE39, rotation 0 and options "PLAIN". Without a number the second word
    // already belongs to the options.
    bool number = false;
    const int degrees = words.isEmpty() ? 0 : words.first().toInt(&number);
    if (number) words.removeFirst();
    Rotation = number && (degrees == 90 || degrees == 180 || degrees == 270) ? degrees : 0;
    Options = words.join(' ').toStdString();
    SetText(text);
}

void TBarcode::SetAngle(int degrees) {
    Rotation = degrees == 90 || degrees == 180 || degrees == 270 ? degrees : 0;
    Refresh();
}

void TBarcode::SetAutoSize(bool value) {
    Autosized = value;
    Refresh();
}

void TBarcode::SetScale(double scale) {
    Scale = scale > 0 ? scale : 1;
    Refresh();
}

std::string TBarcode::FormatText() const {
    // The rotation is written even when it is 0, so the second word is always the angle.
    std::string format = Type + " " + std::to_string(Rotation);
    if (!Options.empty()) format += " " + Options;
    return format;
}

void TBarcode::Refresh() {
    // A text the symbology cannot write shows no picture, and never fails.
    const QImage picture = BarcodeImage(FormatText(), Rotation, Code, Scale);
    setPixmap(QPixmap::fromImage(picture));
    // The picture says nothing to assistive tools: the code does.
    setAccessibleName(QString::fromStdString(Code));
    if (Autosized) resize(picture.isNull() ? QSize(60, 30) : picture.size());
}

}  // namespace kx
