#pragma once
// TBarcode: the barcode control of stored user forms and of the barcode
// frame's preview. It draws its text in the symbology of its format (the
// barcode format text: type, rotation, PLAIN, ...) and, with AutoSize,
// takes the picture's size.
#include <QLabel>

#include <string>

namespace kx {

class TBarcode : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Text READ TextProperty WRITE SetTextProperty)
    Q_PROPERTY(QString Typ READ TypeProperty WRITE SetTypeProperty)
    Q_PROPERTY(int Angle READ Angle WRITE SetAngle)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
public:
    explicit TBarcode(QWidget* parent = nullptr);

    // The type by one of its names ("EAN_8", "CODE128_A", ...); any other
    // name is EAN-13. The rest of the format stays.
    void SetTypeByName(const std::string& name);
    std::string TypeName() const { return Type; }
    void SetText(const std::string& text);
    std::string Text() const { return Code; }
    // The text in a whole format ("CODE39 90 PLAIN"); the format's type and
    // rotation become the barcode's.
    void SetFormattedText(const std::string& text, const std::string& format);
    int Angle() const { return Rotation; }
    void SetAngle(int degrees);
    bool AutoSize() const { return Autosized; }
    void SetAutoSize(bool value);
    // Pixels per module of the picture.
    void SetScale(double scale);
    // The format text the picture is drawn with.
    std::string FormatText() const;
    // Draws the picture again from the text and the format.
    void Refresh();

private:
    QString TextProperty() const { return QString::fromStdString(Code); }
    void SetTextProperty(const QString& text) { SetText(text.toStdString()); }
    QString TypeProperty() const { return QString::fromStdString(Type); }
    void SetTypeProperty(const QString& name) { SetTypeByName(name.toStdString()); }

    std::string Code;
    std::string Type = "EAN_13";
    std::string Options;  // the format's words after type and rotation
    int Rotation = 0;
    bool Autosized = true;
    double Scale = 1;
};

}  // namespace kx
