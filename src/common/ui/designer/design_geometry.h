#pragma once
// What the design surface needs to know about the controls of a designed
// form: which designed control an event reached, where a control lies on
// the surface, which controls hold others, and the grid.
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

namespace kx {

// The designed component (made by reading or by the designer) that holds
// object, root included; null when object lies outside root.
QObject* DesignedComponentOf(QObject* object, const QWidget* root);
// A designed control other than the root that the surface can select.
bool IsDesignedControl(const QObject* object, const QWidget* root);
// Controls that take child controls: the root, panels, group boxes, scroll
// boxes, tab sheets and the containers of the class library.
bool IsContainerControl(const QObject* object, const QWidget* root);
bool IsPageControl(const QObject* object);
bool IsTabSheet(const QObject* object);
// Graphic controls have no window: no focus and no tab order.
bool IsGraphicControl(const QObject* object);
// The widget that child controls of container live on.
QWidget* ChildHostOf(QObject* container);
// The designed parent of a control (its container), null for the root.
QObject* DesignedParentOf(QObject* control, const QWidget* root);

// The rectangle of control in root's coordinates.
QRect SurfaceRect(const QWidget* control, const QWidget* root);
// Places control at rect (in its parent's coordinates) through the stored
// geometry properties, so that its anchoring starts afresh there.
void SetControlBounds(QObject* control, const QRect& rect);

// The nearest multiple of step.
int SnapValue(int value, int step);
QPoint SnapPoint(const QPoint& point, int stepX, int stepY);

// Every designed component under root, depth first in stored order.
std::vector<QObject*> DesignedComponents(const QObject* root);
// A component of that name under root or root itself (any case).
QObject* FindDesignedComponent(const QObject* root, std::string_view name);
// The class name without its leading "T", then followed by 1, 2, ... until
// no component under root (nor a name in taken) has it.
std::string UniqueComponentName(const QObject* root, std::string_view className,
                                const std::vector<std::string>& taken = {});

}  // namespace kx
