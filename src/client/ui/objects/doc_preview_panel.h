#pragma once
// A document preview panel of the objects window: a caption bar with the
// title and a close button, and the container of the one preview frame it
// owns, which shows a "not available" text while it has none.
#include <QWidget>

#include <string>

class QLabel;
class QToolButton;

namespace kx {

class TfrmDocFrame;

class TDocPreviewPanel : public QWidget {
    Q_OBJECT
public:
    // prefix: "" for the system edit panel, "Hist" for the history panel (the names of its parts).
    TDocPreviewPanel(QWidget* parent, const QString& prefix);

    // Frees the frame, forgets the row, and shows the default title and the text.
    void Clear();
    // The frame shown in the container (owned from now on).
    void SetFrame(TfrmDocFrame* frame);
    void SetTitle(const std::string& title);
    void LanguageChanged();

    QWidget* Caption = nullptr;
    QLabel* Title = nullptr;
    QToolButton* CloseButton = nullptr;
    QWidget* Container = nullptr;
    QLabel* NotAvailable = nullptr;
    TfrmDocFrame* Frame = nullptr;
    const void* Row = nullptr;  // the row shown (a grid node)

private:
    std::string DefaultTitle() const;
};

}  // namespace kx
