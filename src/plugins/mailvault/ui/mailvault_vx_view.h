#pragma once
// TfrmVXView: a modal window that shows one data box message: sender and
// recipient, the envelope and the attachments, which the user opens with
// their program or saves. Attachments opened are copied into a private
// temporary folder (0700) that goes with the window.
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <map>
#include <string>

#include "plugins/mailvault/core/mailvault_records.h"
#include "plugins/mailvault/ui/mailvault_view_texts.h"

namespace mailvault {

class TfrmVXView : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVXView(QWidget* parent = nullptr);
    ~TfrmVXView() override;

    // Shows a message file of folder; a missing or broken file gives its box.
    void ShowFile(const std::string& folder, const std::string& fileName);
    // Shows the message modally; true when closed with "Zavřít".
    bool Execute(TVXMessage& message, bool showAttachments);
    // What Execute does before its modal loop (the tests show the window without one).
    void Prepare(TVXMessage& message, bool showAttachments);

    // The value label of a message field (its name), or none.
    QWidget* Value(const char* field) const;
    std::string ValueText(const char* field) const;

    // Attachment i to path; false with the error's text and detail.
    bool SaveAttachment(size_t index, const std::string& path, std::string& error, std::string& detail);
    void OpenClick();
    void SaveAsClick();
    void SaveAllClick();
    // The attachments into folder; false when any failed (lines say what happened).
    bool SaveAllInto(const std::string& folder, std::string& lines);
    // The private folder of opened copies (made on first use).
    const std::string& TempFolder();

    QLabel* lbTitle;
    QTabWidget* PageControl;
    QWidget* tsAttachments;
    QTreeWidget* dmFiles;
    QPushButton* btnOpen;
    QPushButton* btnSaveAs;
    QPushButton* btnSaveAll;
    QPushButton* btnClose;

private:
    QWidget* BuildPeoplePage();
    QWidget* BuildEnvelopePage();
    QWidget* BuildAttachmentsPage();
    void AddValue(QFormLayout* form, const char* field, const char* caption, bool copyable = false);
    void SetValue(const char* field, const std::string& text);
    void FillValues();
    void FillAttachments();
    int SelectedRow(const char* missingConstant, const std::string& missingText) const;

    TVXMessage* message_ = nullptr;
    TViewTexts texts_;
    std::map<std::string, QWidget*> values_;
    std::string tempFolder_;
};

}  // namespace mailvault
