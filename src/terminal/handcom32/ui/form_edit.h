#pragma once
// The action editor: one action's fields, checked and stored by "&Použít".
#include <QWidget>

#include "terminal/handcom32/comm_action.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kx::handcom {

class TFormEdit : public QWidget {
    Q_OBJECT
public:
    TFormEdit(TActionTable& actions, QWidget* parent = nullptr);

    // The editor's fields show the action; index -1 edits a new one.
    void ShowAction(const TCommAction& action, int index);
    void EditNew(int32_t identity);
    void SetApplyEnabled(bool on);
    void UpdateAutoPortControls(bool autoStart);
    // Checks and stores the fields; false (with its message) on the first failure.
    bool Apply();

    QLineEdit* NameEdit() const { return name_; }
    QLineEdit* IdentityEdit() const { return identity_; }
    QLineEdit* FileEdit() const { return file_; }
    QComboBox* TypeList() const { return type_; }
    QLineEdit* StartByteEdit() const { return startByte_; }
    QLineEdit* LengthEdit() const { return length_; }
    QComboBox* ConversionList() const { return conversion_; }
    QCheckBox* ResumeBox() const { return resume_; }
    QLineEdit* StartTextEdit() const { return startText_; }
    QPushButton* ApplyButton() const { return apply_; }
    QPushButton* OkButton() const { return ok_; }

signals:
    // The table holds the stored action at this identity.
    void Stored(int32_t identity);

private:
    QLineEdit* numberField(const char* name, int maxLength, QWidget** row);
    bool fail(int message, QWidget* field);
    void changed();

    TActionTable& actions_;
    int index_ = -1;
    QLineEdit* name_;
    QLineEdit* identity_;
    QLineEdit* file_;
    QComboBox* type_;
    QLineEdit* startByte_;
    QLineEdit* length_;
    QComboBox* conversion_;
    QCheckBox* resume_;
    QLabel* startTextLabel_;
    QLineEdit* startText_;
    QPushButton* apply_;
    QPushButton* ok_;
};

// The entry of the list whose first character is c; -1 for none.
int EntryStartingWith(const QComboBox* list, char c);

}  // namespace kx::handcom
