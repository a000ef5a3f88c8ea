/*
 * Builds the preview widget for a link value, or returns null when there is none to show. A file
 * link first tries the frame for its file's kind; if that fails, it is treated like a link label
 * and gets the page frame. The caller passes the parent under which the widget is created.
 */
#include "client/ui/objects/grid/sys_edit_link_preview.h"

#include "client/ui/documents/doc_cmm.h"
#include "client/ui/documents/doc_kind_frame.h"
#include "client/ui/documents/doc_kind_frames.h"
#include "client/ui/documents/doc_view_settings.h"
#include "client/ui/objects/grid/sys_edit_links.h"
#include "common/records/object_records.h"

namespace kx {

namespace {

constexpr int kLinkLabel = 11, kFileLink = 12;

// The frame of the file's kind showing it read-only; null when this build
// has none for it or the frame cannot read it.
QWidget* FileFrame(QWidget* parent, const std::string& file) {
    const TDocFrameClass frameClass = GetDocumentFrameClass(file, true);
    if (!IsDocFrameClassAvailable(frameClass)) return nullptr;
    const TDocKindFrameParts parts = CreateDocKindFrame(frameClass, parent);
    if (!parts.Frame) return nullptr;
    if (!PreviewDocumentFile(*parts.Frame, file)) {
        // The widget already hangs under the parent and would stay there unused.
        delete parts.Widget;
        return nullptr;
    }
    return parts.Widget;
}

}  // namespace

bool HasLinkPreview(const TObjPropData& value) { return value.Kind == kLinkLabel || value.Kind == kFileLink; }

QWidget* CreateLinkPreviewFrame(QWidget* parent, const TObjPropData& value) {
    if (value.Kind == kFileLink) {
        const TStoredLinkTarget file = StoredFileTarget(value.Data);
        if (file.How == TStoredLinkOpen::Ask)
            if (QWidget* frame = FileFrame(parent, file.Target)) return frame;
    }
    const TStoredLinkTarget link = StoredLinkTarget(value.Data);
    if (link.How == TStoredLinkOpen::Refuse || link.Target.starts_with("mailto:")) return nullptr;
    auto* page = new TfrmDocCmm(parent);
    // Just a target whose frame class is Cmm is loaded; for others the page is returned with
    // nothing loaded.
    if (link.How == TStoredLinkOpen::Ask && GetDocumentFrameClass(link.Target, true) == TDocFrameClass::Cmm)
        page->LoadFromFile(link.Target);
    return page;
}

}  // namespace kx
