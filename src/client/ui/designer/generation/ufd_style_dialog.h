#pragma once
// TfrmUFDStyleDlg: the layout style of a form generated for a class and
// whether system information is added, remembered per user between runs.
#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QListWidget;

namespace kx {

class TfrmUFDStyleDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUFDStyleDlg(QWidget* parent = nullptr);
    QListWidget* Styles() const { return lbStyles_; }
    QCheckBox* AddSysInfo() const { return cbAddSysInfo_; }
    // The stored position when within the list, else the first.
    void SelectStyle(int position);

private:
    QLabel* lbPage_;
    QLabel* lbPageHint_;
    QListWidget* lbStyles_;
    QCheckBox* cbAddSysInfo_;
};

// The chosen style position (-1 when cancelled or nothing chosen); a choice
// is stored in section "Special.LastUsedFormStyle" and preselected next time.
int ShowFormStyleDialog(const std::string& className, bool& addSysInfo);

}  // namespace kx
