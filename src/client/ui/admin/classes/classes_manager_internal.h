#pragma once
// What the parts of the classes manager share: node keys of the tree and
// reading answer documents.
#include <cstdint>
#include <functional>
#include <string>

#include "common/logging/errors.h"
#include "common/records/rpl_key.h"
#include "common/xml/xml_document.h"

class QAction;
class QVariant;

namespace kx {
class TPictureList;
struct TClassData;
class TKartexOpenDatabase;
class TVirtualStringTree;
}

namespace kx::classes_manager {

// The tag that drag targets test to recognise a class tree.
inline constexpr int kClassTreeTag = 105;
// The group of solution 0, and the filter value that shows it alone.
inline constexpr int64_t kJunctureGroup = -9998;
inline constexpr int64_t kAllSolutions = -2;

inline bool IsSystemRoot(const TRPL_KEY& key) { return key.DbID == 0 && (key.ID == -9999 || key.ID == -9998); }
inline TRPL_KEY GroupKey(int64_t solId) { return solId == 0 ? TRPL_KEY{0, kJunctureGroup} : TRPL_KEY{solId, 0}; }

// The document of an answer; false (doc without root) when it does not read.
inline bool LoadAnswer(const std::string& stream, const char* name, XmlDocument& doc) {
    try {
        doc = XmlDocument::LoadMemory(stream, name);
    } catch (const EKxError&) {
        return false;
    }
    return static_cast<bool>(doc.root());
}

// A class tree node's image: the database's state image for the database
// node, else the class icon of the session's small images (none without
// them), ghosted when asked for a deleted class.
QVariant ClassNodeImage(const TClassData& data, const TPictureList* images, bool ghostDeleted);

// The tree's colour and hot tracking from the client options.
void ApplyClassTreeOptions(TVirtualStringTree& tree);
// With hot tracking on, a click on a node runs the edit action when it is enabled.
void EditOnHotClick(TVirtualStringTree& tree, QAction& edit, const std::function<void()>& update);

}  // namespace kx::classes_manager
