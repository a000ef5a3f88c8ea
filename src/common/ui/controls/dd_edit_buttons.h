#pragma once
// The small buttons inside the right end of a drop-down edit: a panel of a
// fixed width holding one speed button, which hands the focus back to the
// edit after a click.
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace kx {

// The glyphs the buttons draw (12 x 12 pixels).
enum class TEditGlyph : uint8_t { None, DropDown, NewItem, AutoItem, Clear };

class TKxSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TKxSpeedButton(QWidget* parent);
    bool Etched() const { return etched_; }
    void SetEtched(bool value);
    bool Focused() const { return focused_; }
    void SetFocused(bool value);
    bool Flat = false;
    TEditGlyph Glyph = TEditGlyph::None;

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    bool etched_ = false;
    bool focused_ = false;
};

class TKxEditButton : public QWidget {
    Q_OBJECT
public:
    explicit TKxEditButton(QWidget* parent);
    TKxSpeedButton* Button() const { return button_; }
    QWidget* FocusControl() const { return focusControl_.data(); }
    void SetFocusControl(QWidget* control) { focusControl_ = control; }
    std::function<void(QObject* sender)> OnClick;
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int width);
    // Sets the panel's and the inner button's visibility.
    void SetButtonVisible(bool visible);
    void SetHint(const QString& hint) { button_->setToolTip(hint); }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Clicked();
    TKxSpeedButton* button_;
    QPointer<QWidget> focusControl_;
    int buttonWidth_ = 16;
};

}  // namespace kx
