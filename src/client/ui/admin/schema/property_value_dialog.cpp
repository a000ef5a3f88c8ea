/*
 * Lets the user edit one property value of up to three parts in a small modal tool window.
 * EditPropValue runs the whole sequence: Fill turns the stored texts into display texts and lays
 * out the rows, and Store converts them back after OK. Fill also remembers the kinds and which
 * parts are shown, and Store depends on these, so Fill has to come first.
 */
#include "client/ui/admin/schema/property_value_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "client/core/records/typed_values.h"
#include "common/language/language_manager.h"
#include "common/ui/model/translate_form.h"

namespace kx {

namespace prop_value_dialog {
constexpr int kLeft = 8;
constexpr int kRowStep = 44;
constexpr int kEditOffset = 16;
// 140 less a margin of 8 on both sides gives 124.
constexpr int kEditWidth = TfrmPropValue::kDesignWidth - 2 * kLeft;

QString Label(bool dataTo, int specialKind) {
    const std::string n = std::to_string(specialKind);
    return QString::fromStdString(
        (dataTo ? LangConst("STR_SKLBL_DATATO_" + n) : LangConst("STR_SKLBL_DATA_" + n)) + ":");
}

// Row 1, for example, puts the label at y = 8 + 44 = 52 and the edit at 68.
void PlaceRow(QLabel* label, QLineEdit* edit, int row) {
    label->move(kLeft, kLeft + row * kRowStep);
    edit->setGeometry(kLeft, kLeft + row * kRowStep + kEditOffset, kEditWidth, 22);
}
}  // namespace prop_value_dialog

TfrmPropValue::TfrmPropValue(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName("frmPropValue");
    auto make = [this](QLabel*& label, QLineEdit*& edit, const char* labelName, const char* editName) {
        label = new QLabel(this);
        label->setObjectName(labelName);
        edit = new QLineEdit(this);
        edit->setObjectName(editName);
    };
    // The controls get no position here; Fill places them once it knows which rows are shown.
    make(lbData, edData, "lbData", "edData");
    make(lbDataTo, edDataTo, "lbDataTo", "edDataTo");
    make(lbExtension, edExtension, "lbExtension", "edExtension");
    sbOK = new QPushButton("OK", this);
    sbOK->setObjectName("sbOK");
    sbOK->setDefault(true);
    connect(sbOK, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(kDesignWidth, kDesignHeight);
    TranslateForm(this, nullptr, "TfrmPropValue");
}

void TfrmPropValue::Fill(const std::string& data, const std::string& dataTo, const std::string& extension,
                         int specialKind, int kind) {
    using namespace prop_value_dialog;
    kind_ = kind;
    specialKind_ = specialKind;
    edData->setText(QString::fromStdString(FormatValueText(data, kind, specialKind, false)));
    lbData->setText(Label(false, specialKind));
    lbDataTo->setText(Label(true, specialKind));
    // Only special kinds 2 and 3 have a second part.
    dataToShown_ = specialKind == 2 || specialKind == 3;
    extensionShown_ = !ValueKindHidesExtension(kind);
    // Counts shown rows only, so later rows move up: without data-to, the extension takes row 1
    // instead of row 2.
    int row = 0;
    PlaceRow(lbData, edData, row++);
    lbDataTo->setVisible(dataToShown_);
    edDataTo->setVisible(dataToShown_);
    if (dataToShown_) {
        edDataTo->setText(QString::fromStdString(FormatValueText(dataTo, kind, specialKind, true)));
        PlaceRow(lbDataTo, edDataTo, row++);
    }
    lbExtension->setVisible(extensionShown_);
    edExtension->setVisible(extensionShown_);
    if (extensionShown_) {
        // The extension is shown as stored, without the formatting the other two parts get, and
        // Store likewise takes it back unconverted.
        edExtension->setText(QString::fromStdString(extension));
        PlaceRow(lbExtension, edExtension, row++);
    }
    // With both optional rows hidden the height is 171 - 2 * 41 = 89, which puts the button at y =
    // 56, below the first edit that ends at 46.
    const int height = kDesignHeight - (dataToShown_ ? 0 : kRowShrink) - (extensionShown_ ? 0 : kRowShrink);
    setFixedSize(kDesignWidth, height);
    sbOK->setGeometry(kLeft, height - 8 - 25, kEditWidth, 25);
}

void TfrmPropValue::Store(std::string& data, std::string& dataTo, std::string& extension) const {
    // An emptied edit stores an empty text, not a converted empty value.
    auto stored = [this](const QLineEdit* edit, bool dataToPart) {
        // The conversion uses the kinds remembered by the last Fill, so the text is read by the
        // same rules it was formatted with.
        const std::string text = edit->text().toStdString();
        return text.empty() ? std::string() : ValueTextToStorage(text, kind_, specialKind_, dataToPart);
    };
    data = stored(edData, false);
    if (dataToShown_) dataTo = stored(edDataTo, true);
    if (extensionShown_) extension = edExtension->text().toStdString();
}

void TfrmPropValue::keyPressEvent(QKeyEvent* event) {
    // Both Enter keys accept directly, without going through the default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool EditPropValue(std::string& data, std::string& dataTo, std::string& extension, QPoint point, int specialKind,
                   int kind) {
    // The dialog has no parent, so point is taken as a screen position.
    TfrmPropValue dialog;
    dialog.Fill(data, dataTo, extension, specialKind, kind);
    dialog.move(point);
    // On cancel the three texts are left untouched.
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.Store(data, dataTo, extension);
    return true;
}

}  // namespace kx
