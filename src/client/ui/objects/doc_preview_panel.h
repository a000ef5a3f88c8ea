#pragma once
// A document preview panel of the objects window: a caption bar with the
// title over a gradient and a close button, and the container of the one
// preview frame it owns, which shows a "not available" text while it has
// none. The panel lies along the bottom of its list's area, below a
// splitter, at the height the user gave it.
#include <QWidget>

#include <string>

class QLabel;
class QToolButton;

namespace kx {

class TfrmDocFrame;
class TSplitterEx;

class TDocPreviewPanel : public QWidget {
    Q_OBJECT
public:
    // prefix: "" for the system edit panel, "Hist" for the history panel (the names of its parts).
    TDocPreviewPanel(QWidget* parent, const QString& prefix);

    // Frees the frame, forgets the row, and shows the default title and the text.
    void Clear();
    // The frame shown in the container (owned from now on).
    void SetFrame(TfrmDocFrame* frame);
    // A value's own editor (date, code list, barcode) in the container instead.
    void SetValueFrame(QWidget* frame);
    void SetTitle(const std::string& title);
    void LanguageChanged();

    QWidget* Caption = nullptr;
    QWidget* TitleBox = nullptr;  // paints the caption's gradient
    QLabel* Title = nullptr;
    QToolButton* CloseButton = nullptr;
    QWidget* Container = nullptr;
    QLabel* NotAvailable = nullptr;
    TfrmDocFrame* Frame = nullptr;
    QWidget* ValueFrame = nullptr;
    const void* Row = nullptr;  // the row shown (a grid node)
    // The list whose colours the caption's gradient takes (the panel's own when none).
    QWidget* ColourSource = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::string DefaultTitle() const;
    // The title from the left, the close button at the right end.
    void PlaceCaptionParts();
};

// The part of a page that a list shares with its preview panel: the panel
// along the bottom at its own height (never below the splitter's minimum,
// nor below what its frame needs while the area has the room), the splitter
// above it while it is shown, the list in the rest.
class TDocPreviewArea : public QWidget {
    Q_OBJECT
public:
    TDocPreviewArea(QWidget* parent, QWidget* list, TDocPreviewPanel* panel);
    TSplitterEx* Splitter;
    static constexpr int kSplitterHeight = 3;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Arrange();
    QWidget* list_;
    TDocPreviewPanel* panel_;
    int height_;  // the panel's height as the user or the desktop left it
    bool arranging_ = false;
};

}  // namespace kx
