#pragma once
// Widgets for the class library's controls that Qt has no close match for:
// the panel with bevels and a caption, the bevel, the image, the radio
// group, the scroll box and the non-visual image list.
#include <QFrame>
#include <QGroupBox>
#include <QPixmap>
#include <QScrollArea>
#include <QStringList>

namespace kx {

enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

// The caption is the window title, so the component model's Caption finds it.
class TVclPanel : public QFrame {
    Q_OBJECT
public:
    TVclPanel();
    TBevelCut BevelInner = bvNone;
    TBevelCut BevelOuter = bvRaised;
    int BevelWidth = 1;
    int BorderWidth = 0;
    Qt::Alignment CaptionAlignment = Qt::AlignCenter;
    // The frame the bevels take and the border inside them.
    int EdgeWidth() const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

class TVclBevel : public QWidget {
    Q_OBJECT
public:
    enum TShape : uint8_t { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
    TVclBevel();
    TShape Shape = bsBox;
    bool Raised = false;  // Style bsRaised (else bsLowered)

protected:
    void paintEvent(QPaintEvent* e) override;
};

class TVclImage : public QWidget {
    Q_OBJECT
public:
    TVclImage();
    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }
    bool Stretch = false, Center = false, Proportional = false;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPixmap picture_;
};

// A group box of radio buttons made from its items, in columns.
class TVclRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TVclRadioGroup();
    void SetItems(const QStringList& items);
    QStringList Items() const { return items_; }
    void SetColumns(int columns);
    int Columns() const { return columns_; }
    int ItemIndex() const;
    void SetItemIndex(int index);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Arrange();
    QStringList items_;
    int columns_ = 1;
};

// Children live on the inner widget, which grows to hold them all (plus
// the margins) and never shrinks below the visible area.
class TVclScrollBox : public QScrollArea {
    Q_OBJECT
public:
    TVclScrollBox();
    QWidget* Inner() const { return widget(); }
    int HorzMargin = 0, VertMargin = 0;
    // Fits the inner widget to the children and the visible area.
    void UpdateRange();

protected:
    void resizeEvent(QResizeEvent* e) override;
};

// Non-visual: the images stay in their stored form.
class TVclImageList : public QObject {
    Q_OBJECT
public:
    TVclImageList() = default;
};

}  // namespace kx
