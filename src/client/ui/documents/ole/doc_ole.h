#pragma once
// The frame of documents that other programs edit (PDF, Word, Excel): shown
// read-only here, PDF as its pages, Word and Excel as their text; they are
// edited through the host's open-with, and this frame never saves them.
#include <QFrame>

#include <vector>

#include "client/ui/documents/doc_kind_frame.h"

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace kx {

class TfrmDocOle : public QFrame, public TDocKindFrame {
    Q_OBJECT
public:
    explicit TfrmDocOle(QWidget* parent = nullptr);

    bool ReadOnly() const override { return ReadOnly_; }
    void SetReadOnly(bool value) override { ReadOnly_ = value; }
    void ClearDocument() override;
    bool LoadFromFile(const std::string& fileName) override;
    bool SaveToFile(const std::string&) override { return false; }
    bool CanCopy() const override;
    void CopyToClipboard() override;
    void UpdateStatus() override;

    int PageCount() const { return static_cast<int>(Pages.size()); }
    QString Text() const;

    QStackedWidget* ocDocument;
    QScrollArea* PagesBox;
    QPlainTextEdit* TextView;
    QLabel* lbMessage;

private:
    bool LoadPdf(const std::string& fileName);
    void ShowText(const std::string& text);

    QWidget* PagesPanel = nullptr;
    QVBoxLayout* PagesLayout = nullptr;
    std::vector<QLabel*> Pages;
    bool ReadOnly_ = false;
};

}  // namespace kx
