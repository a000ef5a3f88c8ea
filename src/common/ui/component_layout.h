#pragma once
// The class library's layout of stored forms: aligned controls fill the
// container's edges in the order top, bottom, left, right, client; anchored
// controls keep their distances to the anchored edges of their container
// as it resizes; panels align inside their border and bevels, group boxes
// below their caption, scroll boxes over their whole scrolled area.
#include <QRect>
#include <QWidget>

namespace kx {

// The area aligned controls of host share.
QRect AlignRect(const QWidget* host);
// Lays out the stored controls directly on host.
void AlignControls(QWidget* host);
// Records the anchors of every stored control under root at the geometry
// it has now, lays the whole tree out top-down and keeps it laid out as
// containers resize.
void LayoutTree(QWidget* root);

}  // namespace kx
