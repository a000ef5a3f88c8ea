#pragma once
// TfrmFilterValue: the value of one input of a filter condition with its
// stored-as kind (Normal, Integer, Float, Date, Time, DateTime, Logical,
// Relative, Relative-Free), the relative values the language file knows,
// input aids by kind and the guess of the kind while the user types.
#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kx {

// The kind a typed text suggests (yes and no: the logical words).
int GuessValueKind(const std::string& text, const std::string& yes, const std::string& no);

class TfrmFilterValue : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFilterValue(QWidget* parent = nullptr);

    // Fills the controls from the stored value; no change handler runs.
    void Load(const std::string& value, uint8_t storedAs, bool updateAllSame);
    // The stored value of what the controls hold.
    void Store(std::string& value, uint8_t& storedAs, bool& updateAllSame) const;
    int Kind() const;
    void SetKind(int kind, bool byUser);

    QLabel *lbPage, *lbPageHint, *lbInputTXT;
    QButtonGroup* rgKind;
    QLineEdit* edInput;
    QToolButton* sbWizard;
    QComboBox* cbMacro;
    QCheckBox* cbUpdateAllSame;
    QPushButton *sbOK, *sbCancel;
    // The relative names (without "$") in the order of the language file;
    // cbMacro's entries carry their index.
    std::vector<std::string> MacroNames;

private:
    void Arrange();
    void InputChanged();
    void RunWizard();

    bool kindClicked_ = false;
    bool loading_ = false;
};

// True on OK with the three values updated; false leaves them.
bool ExecuteFilterValueDialog(std::string& value, uint8_t& storedAs, bool& updateAllSame);

}  // namespace kx
