#pragma once
// The preview of a link-label (kind 11) or file-link (kind 12) row. A file
// link to an existing file shows it read-only in the frame of its kind;
// other links show in the read-only page frame, which draws local pages
// only: web addresses are not fetched into a preview. Mail links and the
// links the grid refuses to open get none.
class QWidget;

namespace kx {

struct TObjPropData;

bool HasLinkPreview(const TObjPropData& value);
// Null for the links without a preview.
QWidget* CreateLinkPreviewFrame(QWidget* parent, const TObjPropData& value);

}  // namespace kx
