#pragma once
// The default value dialog: one value of a property in its three parts
// (data, data-to, extension), as a class or a relation gives it to one of its
// properties. Works on the stored texts handed to it; sends nothing.
#include <QDialog>
#include <QPoint>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kx {

class TfrmPropValue : public QDialog {
public:
    explicit TfrmPropValue(QWidget* parent = nullptr);

    // Shows the stored texts for the kind and special kind; rows the kind
    // has no use for are hidden and the window shrinks by them.
    void Fill(const std::string& data, const std::string& dataTo, const std::string& extension, int specialKind,
              int kind);
    // After OK: the edits in their stored form; parts not shown stay as given.
    void Store(std::string& data, std::string& dataTo, std::string& extension) const;

    bool DataToShown() const { return dataToShown_; }
    bool ExtensionShown() const { return extensionShown_; }

    QLabel* lbData;
    QLineEdit* edData;
    QLabel* lbDataTo;
    QLineEdit* edDataTo;
    QLabel* lbExtension;
    QLineEdit* edExtension;
    QPushButton* sbOK;

    // The design size; each hidden row takes kRowShrink off the height.
    static constexpr int kDesignWidth = 140;
    static constexpr int kDesignHeight = 171;
    static constexpr int kRowShrink = 41;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int kind_ = 0;
    int specialKind_ = 0;
    bool dataToShown_ = true;
    bool extensionShown_ = true;
};

// True when the user confirmed; the texts then hold the edited value.
bool EditPropValue(std::string& data, std::string& dataTo, std::string& extension, QPoint point, int specialKind,
                   int kind);

}  // namespace kx
