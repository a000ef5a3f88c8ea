#pragma once
// The title and subtitle of a wizard page or dialog top panel: lbPage in
// bold over lbPageHint, wrapped.
class QLabel;
class QWidget;

namespace kx {

void MakePageTitle(QWidget* owner, QLabel*& page, QLabel*& hint);

}  // namespace kx
