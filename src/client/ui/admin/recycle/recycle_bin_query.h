#pragma once
// TfrmRecycleBin_Query: asks before the recycle bin is emptied, optionally
// only of the records deleted before a date.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace kx {

class TDateTimePickerEx;

class TfrmRecycleBin_Query : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRecycleBin_Query(QWidget* parent = nullptr);

    // Yes or No of the message dialogs.
    int Execute();

    QLabel* lbMessage = nullptr;
    QCheckBox* chOlder = nullptr;
    TDateTimePickerEx* dtOlder = nullptr;
    QPushButton *btnYes = nullptr, *btnNo = nullptr;
};

}  // namespace kx
