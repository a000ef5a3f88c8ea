#pragma once
// The design buffer's palette tool bar: the arrow and one button per
// control class. While a class button is down a press on the surface
// inserts a control of its class; after the insert the arrow is down again.
#include <QToolBar>

#include <string>

class QAction;
class QActionGroup;

namespace kx {

class TFormDesigner;

class TDesignPaletteBar : public QToolBar {
    Q_OBJECT
public:
    explicit TDesignPaletteBar(QWidget* parent = nullptr);

    // Hands the class of the button down to the designer's inserts.
    void Bind(TFormDesigner& designer);
    // Empty while the arrow is down.
    std::string InsertClassName() const;
    void PointerDown();
    QAction* Button(std::string_view name) const;

    QAction* tbPointer = nullptr;

private:
    QActionGroup* group_ = nullptr;
};

}  // namespace kx
