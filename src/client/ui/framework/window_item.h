#pragma once
// TKXC_WindowItem: a tile of the open-windows switcher standing for one
// window: a header with the window's icon and caption, a small close button,
// a thumbnail of the window's content and its description.
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace kx {

class TImageList;
class TQVC_Form;

class TKXC_WindowItem : public QWidget {
    Q_OBJECT
public:
    explicit TKXC_WindowItem(QWidget* parent = nullptr);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value);
    // "\n" in the text breaks the lines.
    const std::vector<std::string>& Description() const { return description_; }
    void SetDescription(const std::string& value);
    bool Down() const { return down_; }
    // One tile of the parent is down at a time.
    void SetDown(bool value);
    int Margin() const { return margin_; }
    void SetMargin(int value);
    const TImageList* SubBtnsImages = nullptr;
    // Below 0: no close button.
    int SubCloseBtnImageIndex = -1;
    bool HasCloseButton() const;
    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);
    QIcon Icon;
    QPointer<TQVC_Form> Window;
    bool MouseInside() const { return mouseInside_; }
    std::function<void(TKXC_WindowItem&)> OnClick, OnCloseClick, OnDblClick;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    enum class TState { Up, Disabled, Pressed, Down };
    std::string caption_;
    std::vector<std::string> description_;
    bool down_ = false, mouseInside_ = false;
    int margin_ = -1;
    QImage picture_;
    TState state_ = TState::Up;
};

}  // namespace kx
