#pragma once
// The class library's layout of stored forms: aligned controls fill the
// container's edges in the order top, bottom, left, right, client; anchored
// controls keep their distances to the anchored edges of their container
// as it resizes; panels align inside their border and bevels, group boxes
// below their caption, scroll boxes over their whole scrolled area.
#include <QMenuBar>
#include <QRect>
#include <QWidget>

namespace kx {

// A main menu on a window that is no QMainWindow: the bar lies across the
// top and the client area starts below it, as the class library's window
// menu does; stored coordinates, ClientHeight and alignment count from
// there. The bar shown on host (null when none).
QMenuBar* ShownMenuBar(const QWidget* host);
// Where host's client area starts: the height of its shown menu bar.
int ClientTop(const QWidget* host);
// Shows bar as root's main menu (hiding one shown before): the controls on
// root move down and root grows by the bar's height, so the client area
// keeps its size and the controls their place in it.
void ShowMenuBar(QWidget* root, QMenuBar* bar);

// The area aligned controls of host share.
QRect AlignRect(const QWidget* host);
// Lays out the stored controls directly on host.
void AlignControls(QWidget* host);
// Records the anchors of every stored control under root at the geometry
// it has now, lays the whole tree out top-down and keeps it laid out as
// containers resize.
void LayoutTree(QWidget* root);

}  // namespace kx
