/*
 * Builds an editor for a barcode value with a live preview and a print button. The two edits and
 * the type box are the only store of the value: GetValue() and GetCodeType() read them afresh each
 * time. A change there goes through Changed(), which redraws the preview and then calls OnChange,
 * while a new rotation only redraws. LayoutPreview() sizes the label frame, the button and the
 * panel from the size the barcode gave itself.
 */
#include "client/ui/documents/values/doc_barcode.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include "client/ui/documents/values/barcode_component.h"
#include "client/ui/documents/values/barcode_image.h"
#include "common/language/language_manager.h"
#include "common/templates/barcodes/barcode_format.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

// These strings are both the items the user sees and the codes GetCodeType() returns, so they must
// not be translated. The first one is the choice for an unknown type.
const char* const kCodeTypes[] = {"EAN_13", "EAN_8",    "UPC_A",    "UPC_E",    "CODE39",  "CODE25I", "CODE25IP",
                                  "CODE128A", "CODE128B", "CODE128C", "MSI_PLY", "CODABAR", "POSTNET", "POSTNETF"};

QString Text(const char* component, const char* czech) {
    // The key for lbValue, for example, is "TfrmDocBarcode.lbValue.Caption".
    return QString::fromStdString(LangProperty(std::string("TfrmDocBarcode.") + component + ".Caption", czech));
}

}  // namespace

TfrmDocBarcode::TfrmDocBarcode(QWidget* owner, TChange onChange, const std::string& codeType, const std::string& value)
    : QFrame(owner) {
    setObjectName("frmDocBarcode");
    auto* layout = new QHBoxLayout(this);
    pPreview = new QWidget(this);
    pPreview->setObjectName("pPreview");
    sLabel = new QFrame(pPreview);
    sLabel->setObjectName("sLabel");
    sLabel->setFrameShape(QFrame::Box);
    sLabel->setStyleSheet("QFrame#sLabel { background: white; border: 1px solid #808080; }");
    aBarcode = new TBarcode(sLabel);
    aBarcode->setObjectName("aBarcode");
    sbPrint = new QPushButton(pPreview);
    sbPrint->setObjectName("sbPrint");
    layout->addWidget(pPreview);
    auto* panel2 = new QWidget(this);
    panel2->setObjectName("Panel2");
    auto* grid = new QGridLayout(panel2);
    lbValue = new QLabel(panel2);
    lbCodeType = new QLabel(panel2);
    lbRotation = new QLabel(panel2);
    edValue1 = new QLineEdit(panel2);
    edValue1->setObjectName("edValue1");
    edValue2 = new QLineEdit(panel2);
    edValue2->setObjectName("edValue2");
    edValue2->setMaximumWidth(60);
    cbCodeType = new QComboBox(panel2);
    cbCodeType->setObjectName("cbCodeType");
    for (const char* type : kCodeTypes) cbCodeType->addItem(type);
    cbRotation = new QComboBox(panel2);
    cbRotation->setObjectName("cbRotation");
    cbRotation->addItems({"0", "90", "180", "270"});
    grid->addWidget(lbValue, 0, 0);
    grid->addWidget(edValue1, 0, 1);
    grid->addWidget(edValue2, 0, 2);
    grid->addWidget(lbCodeType, 1, 0);
    grid->addWidget(cbCodeType, 1, 1, 1, 2);
    grid->addWidget(lbRotation, 2, 0);
    grid->addWidget(cbRotation, 2, 1, 1, 2);
    grid->setRowStretch(3, 1);
    layout->addWidget(panel2, 1);

    if (onChange) OnChange = std::move(onChange);
    const TBarcodeValue split = SplitBarcodeValue(value);
    edValue1->setText(QString::fromStdString(split.Code));
    edValue2->setText(QString::fromStdString(split.AddOn));
    // The search is exact and case-sensitive; a type not in the list selects the first item,
    // EAN_13.
    const int type = cbCodeType->findText(QString::fromStdString(codeType));
    cbCodeType->setCurrentIndex(type < 0 ? 0 : type);
    // The rotation is not part of the value or the code type, so it starts at 0 each time.
    cbRotation->setCurrentIndex(0);
    LayoutPreview();
    // The handlers come after the set-up: it reports no change.
    connect(edValue1, &QLineEdit::textChanged, this, [this] { Changed(); });
    connect(edValue2, &QLineEdit::textChanged, this, [this] { Changed(); });
    connect(cbCodeType, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
    // The rotation changes neither GetValue() nor GetCodeType(), so OnChange is not called for it.
    connect(cbRotation, &QComboBox::currentIndexChanged, this, [this] { LayoutPreview(); });
    connect(sbPrint, &QPushButton::clicked, this, [this] { PrintBarcode(); });
    TimerFirst = new QTimer(this);
    TimerFirst->setInterval(50);
    // Lays the preview out once more when the event loop runs, trying every 50 ms until the frame
    // has a parent. By then the print button has its caption, which LanguageChanged() sets only
    // after the first layout.
    connect(TimerFirst, &QTimer::timeout, this, [this] {
        if (!parentWidget()) return;
        TimerFirst->stop();
        LayoutPreview();
    });
    TimerFirst->start();
    LanguageChanged();
}

std::string TfrmDocBarcode::GetValue() const {
    const std::string code = edValue1->text().toStdString(), addOn = edValue2->text().toStdString();
    // Code "977123" with add-on "05" gives "977123-05"; without an add-on no dash is written.
    return addOn.empty() ? code : code + "-" + addOn;
}

std::string TfrmDocBarcode::GetCodeType() const { return cbCodeType->currentText().toStdString(); }

void TfrmDocBarcode::LanguageChanged() {
    lbValue->setText(Text("lbValue", "Hodnota:"));
    lbCodeType->setText(Text("lbCodeType", "Typ kódu:"));
    lbRotation->setText(Text("lbRotation", "Otočení:"));
    sbPrint->setText(Text("sbPrint", "Tisk..."));
}

void TfrmDocBarcode::Changed() {
    // The preview is brought up to date first, so a handler of OnChange finds it matching the new
    // value.
    LayoutPreview();
    if (OnChange) OnChange(*this);
}

void TfrmDocBarcode::LayoutPreview() {
    // This also resizes aBarcode to its new picture, so it must come before the geometry below is
    // worked out.
    aBarcode->SetFormattedText(GetValue(), GetCodeType() + " " + cbRotation->currentText().toStdString());
    aBarcode->move(6, 6);
    sLabel->setGeometry(4, 4, aBarcode->width() + 12, aBarcode->height() + 12);
    sbPrint->adjustSize();
    // With no picture the barcode is 60 x 30 and the frame 72 x 42. A button 80 wide and 24 high
    // then gives a panel width of max(96, 82) = 96 and puts the button at (8, 53), since bottom()
    // is the last row inside, 45. The panel becomes 84 high.
    const int width = std::max(sbPrint->width() + 16, sLabel->width() + 10);
    sbPrint->move(width - 8 - sbPrint->width(), sLabel->geometry().bottom() + 8);
    pPreview->setFixedSize(width, sbPrint->geometry().bottom() + 8);
}

void TfrmDocBarcode::PrintBarcode() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    printer.setDocName(QString::fromStdString(GetValue() + " / " + GetCodeType()));
    QPainter painter;
    try {
        if (!painter.begin(&printer)) throw EKxError("printer");
        // Drawn anew at four pixels per module instead of enlarging the preview, so the bars stay
        // sharp. A value the type cannot write gives a null image, and nothing is drawn on the
        // page.
        const QImage picture = BarcodeImage(aBarcode->FormatText(), aBarcode->Angle(), GetValue(), 4);
        painter.drawImage(0, 0, picture);
    } catch (const std::exception& e) {
        MsgBox(LangConst("MT_COMMONERROR", "Chyba"), LangConst("MT_ERROR", "Chyba"), MB_ICONERROR, e.what());
    }
    // When begin() failed the painter is not active and there is nothing to end.
    if (painter.isActive()) painter.end();
}

}  // namespace kx
