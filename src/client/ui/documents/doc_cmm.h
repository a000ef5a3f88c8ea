#pragma once
// The read-only page frame: an HTML file (a preview, a linked page, a
// general document) shown without editing, tool bars, saving, printing or
// the clipboard. Pages are drawn by the text browser: their scripts never
// run and nothing is fetched from the network.
#include <QFrame>

#include "client/ui/documents/doc_kind_frame.h"

class QTextBrowser;

namespace kx {

class TfrmDocCmm : public QFrame, public TDocKindFrame {
    Q_OBJECT
public:
    explicit TfrmDocCmm(QWidget* parent = nullptr);

    bool ReadOnly() const override { return true; }
    void ClearDocument() override;
    bool LoadFromFile(const std::string& fileName) override;
    bool SaveToFile(const std::string&) override { return false; }
    void UpdateStatus() override;

    QTextBrowser* wbHtml;
};

}  // namespace kx
