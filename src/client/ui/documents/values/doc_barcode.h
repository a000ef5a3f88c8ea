#pragma once
// TfrmDocBarcode: the objects window's editor of a barcode value: the code
// and its add-on in two edits ("code-addon" as stored), the code type and
// the rotation, the barcode's picture and its printing.
#include <QFrame>

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace kx {

class TBarcode;

class TfrmDocBarcode : public QFrame {
    Q_OBJECT
public:
    using TChange = std::function<void(TfrmDocBarcode&)>;
    TfrmDocBarcode(QWidget* owner, TChange onChange, const std::string& codeType, const std::string& value);

    // The code, and "-" with the add-on when there is one.
    std::string GetValue() const;
    std::string GetCodeType() const;
    void LanguageChanged();
    // Lays the preview out around the barcode's picture.
    void LayoutPreview();
    void PrintBarcode();

    QWidget* pPreview;
    QFrame* sLabel;
    TBarcode* aBarcode;
    QPushButton* sbPrint;
    QLabel *lbValue, *lbCodeType, *lbRotation;
    QLineEdit *edValue1, *edValue2;
    QComboBox *cbCodeType, *cbRotation;
    QTimer* TimerFirst;
    TChange OnChange;

private:
    void Changed();
};

}  // namespace kx
