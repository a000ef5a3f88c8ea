#pragma once
// DATASET documents of object lists: one R element per object, the columns
// of the list window that exports them. The windows walk their trees and
// hand the objects over in order (client/ui/reports/tree_dataset_export.h).
#include <string>
#include <vector>

#include "common/records/object_records.h"
#include "common/xml/xml_document.h"

namespace kx {

// A new DATASET document: alias (when given), version, created and
// datetime_format on its root.
XmlDocument CreateDatasetDocument(const std::string& alias);

// The filter window's rows: CLASS_NAME, NAME, NOTE (FULL_NAME alone when
// short), the key, and unless short or with captions the parent, class and
// icon keys, order index and flags; with captions a first row of captions.
void AppendFilterListRows(XmlDocument& doc, const std::vector<const TObjectData*>& objects, bool shortForm,
                          bool withCaptions);
// The tree view window's rows; the bookmarks window's short form.
void AppendViewTreeRows(XmlDocument& doc, const std::vector<const TObjectData*>& objects, bool bookmarks);

}  // namespace kx
