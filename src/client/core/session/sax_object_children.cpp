/*
 * Reads the XML reply that lists the children of one object and builds the matching nodes in the
 * object tree. Parse pulls nodes from a libxml reader and passes element starts and ends on:
 * DATASET frames the reply, R frames a row, and other elements fill fields of that row. Begin
 * finds the parent node, EndRow adds a node for each row, and EndDataset sorts them and settles
 * the focus, with TParse carrying the state between these steps. Nodes are taken out of the two
 * node indexes before they leave the tree. ChildrenRequestFailed collapses the node of a failed
 * request.
 */
#include "client/core/session/sax_object_children.h"

#include <libxml/xmlreader.h>

#include <memory>

#include "client/core/session/open_databases.h"
#include "client/core/records/record_readers.h"
#include "common/text/time_utils.h"

namespace kx {
namespace {

class EChildrenReply : public EKxError {
public:
    using EKxError::EKxError;
};

std::string Limited(const std::string& text) { return text.substr(0, kUserNameCapacity); }

// libxml returns null for a missing name or value, and a std::string must not be built from null.
std::string Str(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : std::string(); }

}  // namespace

// For a null node the key keeps what the caller had in it.
TNodeRead TObjectTreeKeys::ReadNodeKey(TTreeNode node, TRPL_KEY& key) const {
    if (!node) return TNodeRead::NoData;
    key = tree_.Data(node).Key;
    return TNodeRead::Ok;
}

struct TSAX_objectChildren::TParse {
    int64_t solId = 0;
    TKartexOpenDatabase* session = nullptr;
    // Not null during a parse: it points to the caller's key or to a local one. ID 0 means no
    // particular row is wanted.
    TRPL_KEY* focusKey = nullptr;
    // When set, the parent's old children stay and the first row with this key is dropped.
    const TRPL_KEY* movedRoot = nullptr;
    TRPL_KEY parentKey;
    TObjectData row;
    std::string column, text;
    PTreeNode parent = nullptr;
    PTreeNode firstTop = nullptr;
    PTreeNode focusCandidate = nullptr;
    bool begun = false;
    bool rootRows = false, movedRootSeen = false, securityRootSeen = false;
};

// All four pointers are borrowed. keepFocus and tree are dereferenced unchecked and must be set;
// either index may be null.
TSAX_objectChildren::TSAX_objectChildren(bool* keepFocus, TObjectTree* tree, TNodeArrData* refreshNodes,
                                         TNodeArrData* expandingNodes)
    : keepFocus_(keepFocus), tree_(tree), refreshNodes_(refreshNodes), expandingNodes_(expandingNodes) {}

TSAX_objectChildren::~TSAX_objectChildren() { tree_ = nullptr; }

// On false, ErrorText tells why, and rows added before the failure stay in the tree. A given
// focusKey is also output: its ID may be set from a top-level row and is zeroed once the focus has
// been placed.
bool TSAX_objectChildren::Parse(int64_t solId, TKartexOpenDatabase* session, TRPL_KEY* focusKey,
                                const TRPL_KEY* movedRoot, std::string_view stream, const TRPL_KEY& parentKey) {
    ErrorText.clear();
    TRPL_KEY noFocus;
    TParse p;
    p.solId = solId;
    p.session = session;
    p.focusKey = focusKey ? focusKey : &noFocus;
    p.movedRoot = movedRoot;
    p.parentKey = parentKey;

    using TReader = std::unique_ptr<xmlTextReader, decltype(&xmlFreeTextReader)>;
    TReader reader(xmlReaderForMemory(stream.data(), static_cast<int>(stream.size()), "objectChildren", nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
                   &xmlFreeTextReader);
    if (!reader) {
        ErrorText = "\ncannot start the reader";
        return false;
    }
    struct TErrorSink {
        TSAX_objectChildren* self;
        TParse* parse;
    } sink{this, &p};
    xmlTextReaderSetErrorHandler(
        reader.get(),
        [](void* arg, const char* msg, xmlParserSeverities severity, xmlTextReaderLocatorPtr) {
            auto* s = static_cast<TErrorSink*>(arg);
            // Entries in ErrorText are separated by a leading line break, so the trailing ones of
            // libxml are cut. Each entry names the element begun last, which places the error in
            // the row.
            std::string message = msg ? msg : "";
            while (!message.empty() && message.back() == '\n') message.pop_back();
            s->self->ErrorText += "\n" + s->parse->column + " " + std::to_string(static_cast<int>(severity)) +
                                  ": " + message;
        },
        &sink);

    // Being a local of Parse, it is destroyed on every way out, the error returns included.
    TTreeUpdate<TObjectData> update(*tree_);
    try {
        int result;
        while ((result = xmlTextReaderRead(reader.get())) == 1) {
            const int type = xmlTextReaderNodeType(reader.get());
            if (type == XML_READER_TYPE_ELEMENT) {
                const std::string name = Str(xmlTextReaderConstName(reader.get()));
                StartElement(p, name);
                // The reader reports no end for an element like <NAME/>, so it is ended here. An
                // empty DATASET thus still runs Begin and EndDataset.
                if (xmlTextReaderIsEmptyElement(reader.get())) EndElement(p, name);
            } else if (type == XML_READER_TYPE_END_ELEMENT) {
                EndElement(p, Str(xmlTextReaderConstName(reader.get())));
            } else if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA ||
                       type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE) {
                // One value may arrive in several pieces, for example text followed by CDATA, so
                // they are joined until the element ends.
                p.text += Str(xmlTextReaderConstValue(reader.get()));
            }
        }
        if (result < 0) {
            if (ErrorText.empty()) ErrorText = "\n" + p.column + " 0: the reply is not well-formed";
            return false;
        }
    } catch (const std::exception& e) {
        ErrorText += std::string("\n") + e.what();
        return false;
    }
    return true;
}

void TSAX_objectChildren::StartElement(TParse& p, const std::string& name) {
    if (name == "DATASET") {
        p.row = {};
        Begin(p);
    } else if (name == "R") {
        p.row = {};
    } else {
        p.column = name;
        p.text.clear();
    }
}

// When an element that wraps others closes, p.column already holds the name of an inner one, so
// the wrapper does not set a field.
void TSAX_objectChildren::EndElement(TParse& p, const std::string& name) {
    if (name == "R")
        EndRow(p);
    else if (name == "DATASET")
        EndDataset(p);
    else if (name == p.column)
        SetField(p, name, p.text);
}

// Absent columns keep the defaults of the fresh row, and unknown names are ignored. SOL_ID serves
// both keys: SOL_ID 1, OBJECT_ID 7 and PARENT_ID 3 give the key {1, 7} and the parent key {1, 3}.
void TSAX_objectChildren::SetField(TParse& p, const std::string& name, const std::string& text) {
    TObjectData& r = p.row;
    const auto num = [&] { return ColumnNumber(text); };
    if (name == "SOL_ID") r.Key.DbID = r.ParentKey.DbID = num();
    else if (name == "OBJECT_ID") r.Key.ID = num();
    else if (name == "PARENT_ID") r.ParentKey.ID = num();
    else if (name == "NAME") r.Name = text;
    else if (name == "O_NAME") r.OName = text;
    else if (name == "ICON_ID") r.IconKey.ID = num();
    else if (name == "CSOL_ID") r.ClassKey.DbID = num();
    else if (name == "CLASS_ID") r.ClassKey.ID = num();
    else if (name == "STATE_FLAG") r.StateFlag = static_cast<int16_t>(num());
    else if (name == "SYSTEM_FLAG") r.SystemFlag = static_cast<int16_t>(num());
    else if (name == "ORDER_ID") r.LevelIndex = static_cast<int32_t>(num());
    else if (name == "LOCKED_UN") r.LockedBy = Limited(text);
    else if (name == "CLASS_NAME") r.ClassName = text;
    else if (name == "HAS_CHILDREN") r.HasChildren = static_cast<uint8_t>(num());
    else if (name == "SECURITY_ROOT") r.SecurityRoot = static_cast<uint8_t>(num());
    else if (name == "IS_JOINED") r.IsJoined = static_cast<uint8_t>(num());
    else if (name == "LAST_UPDATE") r.LastUpdate = r.Updated = IsoStrToDateTime(text);
    else if (name == "LAST_UPDATE_UN") r.UpdatedBy = Limited(text);
    else if (name == "LOCATED_UN") r.LocatedBy = Limited(text);
    else if (name == "LOCATED") r.Located = ColumnDateTime(text);
    else if (name == "R_SECURED") r.RightSecured = num() > 0;
    else if (name == "R_SELECT") r.RightSelect = num() > 0;
    else if (name == "R_UPDATE") r.RightUpdate = num() > 0;
    else if (name == "R_MOVE") r.RightMove = num() > 0;
}

// The focused node is tried first, so it wins when several nodes hold the same key; otherwise the
// first in tree order does.
PTreeNode TSAX_objectChildren::FindNode(const TRPL_KEY& key) const {
    if (PTreeNode focused = tree_->FocusedNode(); focused && SameKey(tree_->Data(focused).Key, key)) return focused;
    for (PTreeNode n = tree_->GetFirst(); n; n = tree_->GetNext(n))
        if (SameKey(tree_->Data(n).Key, key)) return n;
    return nullptr;
}

void TSAX_objectChildren::Forget(PTreeNode node) {
    // The node and everything under it leave both indexes.
    for (PTreeNode n = node; n; n = tree_->GetNext(n)) {
        bool under = n == node;
        for (PTreeNode a = tree_->Parent(n); a && !under; a = tree_->Parent(a)) under = a == node;
        // Relies on GetNext visiting a subtree without gaps: the first node outside it ends the
        // walk.
        if (!under) break;
        if (refreshNodes_) refreshNodes_->RemoveNode(n);
        if (expandingNodes_) expandingNodes_->RemoveNode(n);
    }
}

// Forget must come first, as it walks the subtree that the deletion removes.
void TSAX_objectChildren::DeleteNode(PTreeNode node) {
    Forget(node);
    tree_->DeleteNode(node);
}

void TSAX_objectChildren::Begin(TParse& p) {
    p.begun = true;
    PTreeNode parent = expandingNodes_ ? expandingNodes_->FindNodeByKey(p.parentKey) : nullptr;
    if (!parent) parent = FindNode(p.parentKey);
    p.parent = parent;
    // The key leaves the index even when no node was found for it.
    if (expandingNodes_) expandingNodes_->RemoveKey(p.parentKey);
    // A missing parent is not an error yet: a reply without rows passes, while the first row makes
    // EndRow throw.
    if (!parent) return;
    if (tree_->Data(parent).Key.ID != p.parentKey.ID)
        throw EChildrenReply("objectChildren: the parent node holds another record");
    // A normal reply replaces the whole list of children. With a moved root its rows are added to
    // those already there.
    if (!p.movedRoot)
        while (PTreeNode child = tree_->FirstChild(parent)) DeleteNode(child);
    tree_->SetExpanded(parent, true);
}

void TSAX_objectChildren::EndRow(TParse& p) {
    if (!p.parent) throw EChildrenReply("objectChildren: the expanded node is not in the tree");
    // Rows whose parent key is {solId, 0} become top-level nodes when the expanded node is itself
    // top-level. EndDataset then removes that node, since these rows take its place.
    const bool root = !tree_->Parent(p.parent) && p.row.ParentKey == TRPL_KEY{p.solId, 0};
    PTreeNode node = tree_->AddChild(root ? nullptr : p.parent);
    p.rootRows = p.rootRows || root;
    tree_->Data(node) = p.row;
    if (root) {
        if (!p.firstTop) p.firstTop = node;
        // With no wanted row and no focus to keep, the first top-level row becomes the wanted one.
        if (p.focusKey->ID == 0 && !*keepFocus_) *p.focusKey = p.row.Key;
        if (refreshNodes_) refreshNodes_->AddNode(node);
    }
    if (p.row.SecurityRoot) p.securityRootSeen = true;
    const bool moved = p.movedRoot && !p.movedRootSeen && p.row.Key == *p.movedRoot;
    // The row's part in rootRows and securityRootSeen is already noted, so a dropped row still
    // counts there.
    if (moved || p.row.StateFlag == 1) {
        p.movedRootSeen = p.movedRootSeen || moved;
        DeleteNode(node);
        return;
    }
    TObjectData& data = tree_->Data(node);
    data.ImageIndex = p.session ? p.session->IconImageIndex(data.IconKey) : -1;
    // The first remaining row that matches the wanted key is taken, or simply the first remaining
    // row when none is wanted.
    if (!p.focusCandidate && (p.focusKey->ID == 0 || SameKey(*p.focusKey, data.Key))) p.focusCandidate = node;
}

void TSAX_objectChildren::Focus(PTreeNode node, bool centre) {
    tree_->ScrollIntoView(node, centre);
    tree_->FocusNode(node);
}

void TSAX_objectChildren::EndDataset(TParse& p) {
    if (!p.begun) Begin(p);
    PTreeNode parent = p.parent;
    PTreeNode sortParent = parent;
    if (p.rootRows && parent) {
        DeleteNode(parent);
        // The old parent is gone, so the last top-level node, as it stands before sorting, serves
        // as parent below. It is null when no top-level node is left.
        parent = tree_->LastChild(nullptr);
        sortParent = nullptr;
    }
    if (parent || p.rootRows) {
        const bool descending = SortDescending;
        // Descending order swaps the operands instead of negating the result; negation would put
        // equal names each before the other, which a sort order must not do.
        tree_->SortChildren(sortParent, [this, descending](PTreeNode a, PTreeNode b) {
            const std::string& x = tree_->Data(a).Name;
            const std::string& y = tree_->Data(b).Name;
            return descending ? y < x : x < y;
        });
    }
    if (p.securityRootSeen && parent && !tree_->Parent(parent)) tree_->Data(parent).SecurityRoot = 1;
    if (p.focusCandidate && !p.movedRoot) {
        tree_->ScrollIntoView(p.focusCandidate, *keepFocus_);
        // Without a wanted key the candidate is only scrolled into view and the focus stays where
        // it is.
        if (p.focusKey->ID != 0) {
            Focus(p.focusCandidate, *keepFocus_);
            // Marks the wish as fulfilled, so a later reply parsed with the same key does not move
            // the focus again.
            p.focusKey->ID = 0;
        }
    } else if (!p.focusCandidate && !*keepFocus_ && p.focusKey->ID != 0 &&
               (!refreshNodes_ || refreshNodes_->Count() == 0)) {
        // The wanted row was not in this reply and no refresh nodes are waiting, so the whole tree
        // is searched, with the parent as the fallback. While some wait, the key stays set for a
        // later reply.
        PTreeNode target = FindNode(*p.focusKey);
        if (!target) target = parent;
        if (target) {
            Focus(target, false);
            p.focusKey->ID = 0;
        }
    }
    p.movedRoot = nullptr;
    p.parent = parent;
}

void TSAX_objectChildren::ChildrenRequestFailed(const TRPL_KEY& parentKey) {
    // Looked up before RemoveKey, which would make the key unfindable. Unlike Begin, there is no
    // search of the tree, so a node that is not in the index stays as it is.
    PTreeNode node = expandingNodes_ ? expandingNodes_->FindNodeByKey(parentKey) : nullptr;
    if (expandingNodes_) expandingNodes_->RemoveKey(parentKey);
    if (node) tree_->SetExpanded(node, false);
}

}  // namespace kx
