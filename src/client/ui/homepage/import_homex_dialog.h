#pragma once
// TfrmImportHomex: picks the files of an extended home page set (the
// report, the query it uses and its default buttons) and checks them.
#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kx {

// What a report file names (its query and buttons file names).
struct THomexReportInfo {
    bool Readable = false, IsReport = false, IsHomePage = false;
    std::string QueryFile, ButtonsFile;
};
THomexReportInfo ReadHomexReport(const std::string& fileName);

class TfrmImportHomex : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportHomex(QWidget* parent = nullptr);

    bool Ready() const { return ready_; }
    std::string Status() const;
    // The files to upload in the order report, query, buttons (disabled fields empty).
    std::vector<std::string> Files() const;

    QLineEdit *edRPT, *edQRY, *edHPB;
    QLabel* lbStatus;
    QPushButton *btnOK, *btnCancel;

private:
    void CheckReport();
    void CheckOthers();
    void SetStatus(const std::string& text);

    bool ready_ = false;
};

}  // namespace kx
