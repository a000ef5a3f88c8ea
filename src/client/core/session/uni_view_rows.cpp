/*
 * Turns the XML answer of a view request into a tree of rows and derives from each row what a view
 * shows or sends. LoadUniViewResult walks the groups of the answer; for each element the kind is
 * settled first, InitUniViewRow then picks the record alternative, and UniViewRowFromXml fills it.
 * That order matters, because the reader and the accessors dispatch on the alternative held in
 * Data, and use Kind to tell apart kinds that share one alternative. The searches walk the
 * finished tree, and the filtering one leaves its verdict in Filter.
 */
#include "client/core/session/uni_view_rows.h"

#include <array>

#include "client/core/session/open_databases.h"
#include "client/core/records/record_readers.h"
#include "client/core/records/typed_values.h"
#include "common/text/param_list.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

// Indexed by TUniViewKind, so the order must follow the enum: position 1 is uvkObject, position 19
// uvkIcon. A name left out in the middle would shift each later kind by one without a compile
// error.
constexpr std::array<std::string_view, kUniViewKindCount> kUniViewKindNames = {
    "",               "OBJECTS",        "OPROPS",       "ORELS",           "ORPROPS",         "ObjectLocationHist",
    "ObjRelHist",     "ObjRelPropHist", "CLASSES",      "ClassProperty",   "ClassRelation",   "ClassTheme",
    "Relation",       "RelationProperty", "RelationTheme", "Property",     "PropertyValue",   "PropertyTheme",
    "Theme",          "Icon",           "Template",     "Selection",       "Message",         "SecurityGroup",
    "SecurityMember", "AutoCalcExpr",   "ObjPropHist"};

// Delete (one, several) and detail commands of the kinds that have them.
struct TKindCommands {
    uint8_t kind;
    const char *deleteOne, *deleteMany, *detail;
};
// A kind without an entry here, uvkTemplate for instance, gets no command: CommandsOf gives
// nullptr and the three command functions return false.
constexpr TKindCommands kCommands[] = {
    {uvkObject, "deleteObject", "deleteObjects", "getObject"},
    {uvkClass, "deleteClass", "deleteClasses", "getClass"},
    {uvkRelation, "deleteRelation", "deleteRelations", "getRelations"},
    {uvkProperty, "deleteProperty", "deleteProperties", "getProperties"},
    {uvkTheme, "deleteTheme", "deleteThemes", "getThemes"},
    {uvkIcon, "deleteIcon", "deleteIcons", "getIcons"},
};

// FreeUniViewRow leaves Kind in place, so the test on Data is what keeps a freed row from offering
// commands. The result points into the static table and stays valid.
const TKindCommands* CommandsOf(const TCommonData& row) {
    if (std::holds_alternative<std::monostate>(row.Data)) return nullptr;
    for (const TKindCommands& c : kCommands)
        if (c.kind == row.Kind) return &c;
    return nullptr;
}

// Strips blanks only; tabs and line breaks stay. An object without a class name gives " Pump",
// which becomes "Pump".
std::string TrimSpaces(std::string text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // The last position is inclusive, hence the + 1: for "  ab " first is 2 and last is 3, so two
    // characters are taken.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Joins lambdas into one visitor for std::visit. Where a handler for a named record and a generic
// one both fit, overload resolution prefers the named one, so the generic handler serves as the
// fallback.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};

// Calling an unset std::function would throw std::bad_function_call; the test turns that case into
// -1.
int Image(const std::function<int(const TRPL_KEY&)>& lookup, const TRPL_KEY& key) {
    return lookup ? lookup(key) : -1;
}

// Splits the kinds for UniViewRowImageIndex: these can have a state image and get no normal one,
// the others the reverse.
bool HasStateImage(int kind) {
    return kind == uvkObjProp || kind == uvkObjRelProp || kind == uvkClassProperty ||
           kind == uvkRelationProperty || kind == uvkProperty;
}

// Kinds whose records have no hint or no image of their own.
bool WithoutHint(int kind) {
    // The range test rests on the enum order: uvkObjProp to uvkRelPropHist is 2 to 7, the
    // property, relation and history rows of objects.
    return kind == uvkClassRelation || kind == uvkPropertyValue || kind == uvkSecurityMember ||
           (kind >= uvkObjProp && kind <= uvkRelPropHist) || kind == uvkObjPropHist || kind == uvkIcon;
}
bool WithoutImage(int kind) {
    // The range covers 10 to 14 except 13. uvkRelationProperty is left out here, but the caller
    // still answers -1 for it through HasStateImage.
    return (kind >= uvkClassRelation && kind <= uvkRelationTheme && kind != uvkRelationProperty) ||
           kind == uvkPropertyValue || kind == uvkPropertyTheme || kind == uvkSelection ||
           kind == uvkSecurityGroup || kind == uvkSecurityMember || kind == uvkObjPropHist;
}

}  // namespace

// The lambda holds a reference to the session, so the context must not outlive it. ThemeImage
// stays unset, which gives theme rows image -1 unless the caller supplies a lookup.
TUniViewContext UniViewContextOf(TKartexOpenDatabase& session) {
    TUniViewContext context;
    context.Gen = session.Generation();
    context.SolId = session.SolIdValue();
    context.IconImage = [&session](const TRPL_KEY& key) { return session.IconImageIndex(key); };
    return context;
}

std::string_view UniViewKindName(int kind) {
    return kind >= 0 && kind < kUniViewKindCount ? kUniViewKindNames[kind] : std::string_view();
}

// The -1 for an unknown name is what makes LoadGroup fall back to the kind of the parent row.
int UniViewKindOfName(std::string_view name) {
    if (name.empty()) return -1;
    for (int kind = 1; kind < kUniViewKindCount; ++kind)
        if (kUniViewKindNames[kind] == name) return kind;
    return -1;
}

// Kind must be set before the call. emplace builds a fresh record even when the alternative stays
// the same, so no field of an earlier record survives.
void InitUniViewRow(TCommonData& row) {
    row.Columns.clear();
    switch (row.Kind) {
        case uvkObject: row.Data.emplace<TObjectData>(); break;
        case uvkObjProp:
        case uvkObjRelProp: row.Data.emplace<TObjPropData>(); break;
        case uvkObjRel: row.Data.emplace<TObjRelData>(); break;
        case uvkLocationHist:
        case uvkRelHist:
        case uvkRelPropHist:
        case uvkObjPropHist: row.Data.emplace<TObjectHistoryData>(); break;
        case uvkClass: row.Data.emplace<TClassData>(); break;
        case uvkRelation: row.Data.emplace<TRelationData>(); break;
        case uvkProperty: row.Data.emplace<TPropertyData>(); break;
        case uvkTheme: row.Data.emplace<TThemeData>(); break;
        case uvkIcon: row.Data.emplace<TIconData>(); break;
        // Kinds below 27 without a case of their own, such as uvkAny or uvkMessage, hold a
        // TAnyData. Larger values can come from a COLKIND; a column of kind 40 holds no record and
        // has an empty text.
        default:
            if (row.Kind < kUniViewKindCount)
                row.Data.emplace<TAnyData>();
            else
                row.Data.emplace<std::monostate>();
    }
}

// Kind, Filter and the source fields stay as they are, so a freed row still shares ownership of
// its document. Without a record its text, hint and key come out empty.
void FreeUniViewRow(TCommonData& row) {
    row.Data.emplace<std::monostate>();
    row.Columns.clear();
}

// There is no generic handler here, so a new alternative in TUniViewRecord fails to compile until
// its text is decided.
std::string UniViewRowText(const TCommonData& row) {
    const int kind = row.Kind;
    return std::visit(Overload{[](const std::monostate&) { return std::string(); },
                               [](const TAnyData& d) { return d.Name; },
                               [](const TObjectData& d) { return TrimSpaces(d.ClassName + " " + d.Name); },
                               [](const TObjPropData& d) { return FormatObjPropValue(d); },
                               [](const TObjRelData& d) { return d.TargetName; },
                               [kind](const TObjectHistoryData& d) {
                                   // One record serves four history kinds: location rows show
                                   // Name, relation and relation property rows show Info. Property
                                   // value history has an empty text, so a text search can find
                                   // such a row only through its columns.
                                   if (kind == uvkLocationHist) return d.Name;
                                   return kind == uvkObjPropHist ? std::string() : d.Info;
                               },
                               [](const TClassData& d) { return d.Name; },
                               [](const TRelationData& d) { return d.Name; },
                               [](const TPropertyData& d) { return d.Name; },
                               [](const TThemeData& d) { return d.Name; },
                               [](const TIconData& d) { return d.Name; }},
                      row.Data);
}

std::string UniViewRowHint(const TCommonData& row) {
    // Tested before the record, because kinds such as uvkClassRelation hold a TAnyData whose Note
    // would otherwise be returned as the hint.
    if (WithoutHint(row.Kind)) return {};
    return std::visit(Overload{[](const TAnyData& d) { return d.Note; },
                               [](const TObjectData& d) { return d.Note; },
                               [](const TClassData& d) { return d.Note; },
                               [](const TRelationData& d) { return d.Note; },
                               [](const TPropertyData& d) { return d.Note; },
                               [](const TThemeData& d) { return d.Note; }, [](const auto&) { return std::string(); }},
                      row.Data);
}

int UniViewRowImageIndex(const TCommonData& row, bool stateImage) {
    if (std::holds_alternative<std::monostate>(row.Data)) return -1;
    if (stateImage) {
        if (!HasStateImage(row.Kind)) return -1;
        // Only these two records supply a state image, their own Kind field. uvkClassProperty and
        // uvkRelationProperty pass the test above but hold a TAnyData, so they end at -1.
        return std::visit(Overload{[](const TObjPropData& d) { return static_cast<int>(d.Kind); },
                                   [](const TPropertyData& d) { return static_cast<int>(d.Kind); },
                                   [](const auto&) { return -1; }},
                          row.Data);
    }
    // Kinds that share TAnyData differ in whether they show an image, so Kind has to be tested
    // before ImageIndex is read.
    if (WithoutImage(row.Kind) || HasStateImage(row.Kind)) return -1;
    return std::visit(Overload{[](const TAnyData& d) { return d.ImageIndex; },
                               [](const TObjectData& d) { return d.ImageIndex; },
                               [](const TObjRelData& d) { return d.TargetImageIndex; },
                               [](const TObjectHistoryData& d) { return d.ImageIndex; },
                               [](const TClassData& d) { return d.ImageIndex; },
                               [](const TThemeData& d) { return d.ImageIndex; },
                               [](const TIconData& d) { return d.ImageIndex; }, [](const auto&) { return -1; }},
                      row.Data);
}

TRPL_KEY UniViewRowKey(const TCommonData& row) {
    // Property value history gives an empty key although its record has a Key field, so
    // FindUniViewRowByKey cannot tell such rows apart.
    if (row.Kind == uvkObjPropHist) return {};
    // std::visit needs the same return type from each handler, hence the explicit TRPL_KEY.
    return std::visit(Overload{[](const std::monostate&) { return TRPL_KEY{}; },
                               [](const auto& d) { return TRPL_KEY(d.Key); }},
                      row.Data);
}

int16_t UniViewRowFlags(const TCommonData& row) {
    const int kind = row.Kind;
    // The tests on Kind come first and override the record. uvkObjPropHist is 26, outside this
    // range of 5 to 7, so it reaches the history handler below and gives 1.
    if (kind >= uvkLocationHist && kind <= uvkRelPropHist) return 0;
    // Templates, selections and messages hold a TAnyData and would get 1 from the visitor without
    // this line.
    if (kind == uvkIcon || kind == uvkTemplate || kind == uvkSelection || kind == uvkMessage) return 0;
    // Rows held as TAnyData carry no flag of their own: offered as system
    // records, never for deletion.
    return std::visit(Overload{[](const std::monostate&) { return int16_t{1}; },
                               [](const TAnyData&) { return int16_t{1}; },
                               [](const TObjectHistoryData&) { return int16_t{1}; },
                               [](const TIconData&) { return int16_t{0}; },
                               [](const auto& d) { return int16_t(d.SystemFlag); }},
                      row.Data);
}

// Both outputs are cleared before the lookup, so a false result leaves no command of an earlier
// row behind.
bool UniViewRowDeleteCommand(const TCommonData& row, std::string& command, std::string& params) {
    command.clear();
    params.clear();
    const TKindCommands* c = CommandsOf(row);
    if (!c) return false;
    const TRPL_KEY key = UniViewRowKey(row);
    command = c->deleteOne;
    params = KeyParamItem("key", key.DbID, key.ID);
    return true;
}

// The row only supplies the kind, a class row giving "deleteClasses"; the keys of the rows to
// delete are not part of the result.
bool UniViewRowsDeleteCommand(const TCommonData& row, std::string& command) {
    command.clear();
    const TKindCommands* c = CommandsOf(row);
    if (!c) return false;
    command = c->deleteMany;
    return true;
}

// The key of this single row is sent even where the command name is a plural, such as
// "getRelations".
bool UniViewRowDetailCommand(const TCommonData& row, std::string& command, std::string& params) {
    command.clear();
    params.clear();
    const TKindCommands* c = CommandsOf(row);
    if (!c) return false;
    const TRPL_KEY key = UniViewRowKey(row);
    command = c->detail;
    params = KeyParamItem("key", key.DbID, key.ID);
    return true;
}

// Fills the record that InitUniViewRow chose and does not change the alternative; a row without a
// record is left untouched. Each image is looked up after the reader has run, since the key it
// needs comes from the element.
void UniViewRowFromXml(const XmlNode& element, TCommonData& row, const TUniViewContext& context) {
    const int gen = context.Gen;
    const auto icon = [&](const TRPL_KEY& key) { return Image(context.IconImage, key); };
    const int kind = row.Kind;
    std::visit(Overload{[](std::monostate&) {},
                        [&](TAnyData& d) {
                            ReadAnyData(element, &d);
                            d.ImageIndex = icon(d.IconKey);
                        },
                        [&](TObjectData& d) {
                            ReadObjectData(gen, element, &d);
                            d.ImageIndex = icon(d.IconKey);
                        },
                        [&](TObjPropData& d) { ReadObjPropData(gen, nullptr, &d, element, nullptr); },
                        [&](TObjRelData& d) {
                            ReadObjRelData(gen, context.SolId, element, &d);
                            d.TargetImageIndex = icon(d.TargetIconKey);
                        },
                        [&](TObjectHistoryData& d) {
                            // The four history kinds share a record, so the reader is told which
                            // one it is reading. The last branch stands for uvkObjPropHist, the
                            // only other kind given this record.
                            const uint8_t info = kind == uvkLocationHist ? oikLocation
                                                 : kind == uvkRelHist    ? oikRelation
                                                 : kind == uvkRelPropHist ? oikRelationProperty
                                                                          : oikPropertyValue;
                            ReadObjectHistoryData(element, &d, info);
                            d.ImageIndex = icon(d.IconKey);
                        },
                        [&](TClassData& d) {
                            ReadClassData(gen, element, &d);
                            d.ImageIndex = icon(d.IconKey);
                        },
                        [&](TRelationData& d) { ReadRelationData(gen, element, &d); },
                        [&](TPropertyData& d) { ReadPropertyData(gen, element, &d, false, false); },
                        [&](TThemeData& d) {
                            ReadThemeData(element, &d);
                            // Theme images are found by the key of the theme itself, through a
                            // lookup separate from the one for icons.
                            d.ImageIndex = Image(context.ThemeImage, d.Key);
                        },
                        [&](TIconData& d) {
                            ReadIconData(gen, element, &d);
                            // An icon row is its own image, so its own key is looked up.
                            d.ImageIndex = icon(d.Key);
                        }},
               row.Data);
}

namespace {

// The fallback applies only when the child is absent; a child that is present goes through
// ColumnNumber whatever its text.
int IntChild(const XmlNode& element, std::string_view name, int fallback) {
    const XmlNode child = element.child(name);
    return child ? static_cast<int>(ColumnNumber(child.text())) : fallback;
}

// Keeps references to the tree and the context, so it may live only as long as the load that
// created it.
class TUniViewLoader {
public:
    TUniViewLoader(TUniViewTree& tree, const TUniViewContext& context, bool columns,
                   std::shared_ptr<const XmlDocument> doc)
        : tree_(tree), context_(context), columns_(columns), doc_(std::move(doc)) {}

    // Adds one node per element and calls itself for nested groups, with the new node as parent.
    void LoadGroup(const XmlNode& group, PTreeNode parent) {
        // Used when the group name is unknown: nested rows then take the kind of their parent,
        // top-level rows 0.
        const int defaultKind = parent ? tree_.Data(parent).Kind : 0;
        const int groupKind = UniViewKindOfName(group.name());
        for (const XmlNode& element : group.children()) {
            if (!element.isElement() || element.name() == "DATASET_TIMES") continue;
            PTreeNode node = tree_.AddChild(parent);
            TCommonData& row = tree_.Data(node);
            const XmlNode rowKind = element.child("ROWKIND");
            if (rowKind) {
                // ROWKIND outranks the group name, and a value out of range gives 0, not the kind
                // of the group. The range is tested on the wide number, because 257 cast to
                // uint8_t first would pass as 1.
                const int64_t k = ColumnNumber(rowKind.text());
                row.Kind = k >= 0 && k < kUniViewKindCount ? static_cast<uint8_t>(k) : 0;
            } else {
                row.Kind = static_cast<uint8_t>(groupKind >= 0 ? groupKind : defaultKind);
            }
            InitUniViewRow(row);
            row.SourceDocument = doc_;
            row.Source = group;
            row.HasSubRows = false;
            UniViewRowFromXml(element, row, context_);
            for (const XmlNode& child : element.children()) {
                if (!child.isElement()) continue;
                if (child.hasAttr("cqrds")) {
                    // The mark follows from the cqrds attribute alone, so a nested group without
                    // rows sets it too. Fetching the row by its node avoids relying on the earlier
                    // reference while LoadGroup adds nodes.
                    tree_.Data(node).HasSubRows = true;
                    LoadGroup(child, node);
                } else if (columns_ && child.name() == "COLUMN") {
                    AddColumn(tree_.Data(node), element, child);
                }
            }
        }
    }

private:
    void AddColumn(TCommonData& row, const XmlNode& element, const XmlNode& column) {
        auto value = std::make_unique<TCommonData>();
        // COLKIND is read from the row element and not from the COLUMN, so the columns of one row
        // share a kind.
        const int k = IntChild(element, "COLKIND", 0);
        // The limit is the width of Kind, not the number of kinds: 300 becomes 0 and gets a
        // TAnyData, while 40 is kept and gets no record.
        value->Kind = static_cast<uint8_t>(k >= 0 && k < 256 ? k : 0);
        InitUniViewRow(*value);
        // Only the first child element is read. A COLUMN without one is still added below, so the
        // indexes in Columns match the order of the COLUMN elements.
        for (const XmlNode& first : column.children())
            if (first.isElement()) {
                UniViewRowFromXml(first, *value, context_);
                break;
            }
        row.Columns.push_back(std::move(value));
    }

    TUniViewTree& tree_;
    const TUniViewContext& context_;
    bool columns_;
    std::shared_ptr<const XmlDocument> doc_;
};

}  // namespace

void LoadUniViewResult(std::string_view stream, TUniViewTree& tree, const TUniViewContext& context,
                       bool columnsWanted, PTreeNode parent) {
    TTreeUpdate<TCommonData> update(tree);
    // Shared because each row stores a copy of the pointer; the document lives on after this
    // function until the last such row lets go of it.
    auto doc = std::make_shared<const XmlDocument>(XmlDocument::LoadMemory(stream, "uniViewRequest"));
    const XmlNode root = doc->root();
    if (!root) return;
    TUniViewLoader loader(tree, context, columnsWanted, doc);
    for (const XmlNode& group : root.children())
        if (group.isElement() && group.hasAttr("cqrds")) loader.LoadGroup(group, parent);
}

namespace {

// The first column (-1: the row's own text) whose text holds the lower-cased
// needle; -2 when none does.
int MatchingColumn(const TCommonData& row, const std::string& needle, bool lookUpNotes) {
    const auto holds = [&](const std::string& text) { return LowerCaseUser(text).find(needle) != std::string::npos; };
    // The needle must already be in lower case, since only the row texts are converted here. The
    // order decides the answer: with the own text "Valve" and the columns "Steel" and "Pump 3",
    // the needle "pump" gives 1. A match in the hint alone is reported as -1, like the own text.
    if (holds(UniViewRowText(row))) return -1;
    for (size_t i = 0; i < row.Columns.size(); ++i)
        if (holds(UniViewRowText(*row.Columns[i]))) return static_cast<int>(i);
    if (lookUpNotes && holds(UniViewRowHint(row))) return -1;
    return -2;
}

}  // namespace

// Relies on the walk reaching a parent before its children: a match shows its ancestors again, and
// an ancestor visited later would be hidden by its own miss.
PTreeNode FindUniViewRowByText(TUniViewTree& tree, std::string_view text, int& column, int& count,
                               bool lookUpNotes) {
    TTreeUpdate<TCommonData> update(tree);
    column = -1;
    if (text.empty()) {
        for (PTreeNode n = tree.GetFirst(); n; n = tree.GetNext(n)) {
            tree.SetVisible(n, true);
            tree.Data(n).Filter = uvfShown;
        }
        // Sets "no filter" apart from a search without a match, which gives 0. Nodes expanded by
        // an earlier search stay expanded.
        count = -1;
        return nullptr;
    }
    const std::string needle = LowerCaseUser(text);
    count = 0;
    PTreeNode first = nullptr;
    for (PTreeNode n = tree.GetFirst(); n; n = tree.GetNext(n)) {
        const int matched = MatchingColumn(tree.Data(n), needle, lookUpNotes);
        if (matched == -2) {
            tree.SetVisible(n, false);
            tree.Data(n).Filter = uvfHidden;
            continue;
        }
        tree.SetVisible(n, true);
        tree.Data(n).Filter = uvfShown;
        ++count;
        for (PTreeNode a = tree.Parent(n); a; a = tree.Parent(a)) {
            tree.SetVisible(a, true);
            // Only a hidden ancestor changes its mark. If B under A is the sole match, A goes from
            // uvfHidden to uvfAncestorOfMatch and count is 1; if A matches too, it keeps uvfShown
            // and count is 2.
            if (tree.Data(a).Filter == uvfHidden) tree.Data(a).Filter = uvfAncestorOfMatch;
            if (!tree.Expanded(a)) tree.SetExpanded(a, true);
        }
        if (!first) {
            first = n;
            column = matched;
        }
    }
    return first;
}

// Changes neither visibility nor Filter and does not wrap around at the end. Without a match
// column keeps the value the caller passed in.
PTreeNode FindUniViewRowNext(TUniViewTree& tree, PTreeNode node, std::string_view text, bool backwards,
                             int& column, bool lookUpNotes) {
    const std::string needle = LowerCaseUser(text);
    const auto step = [&](PTreeNode n) { return backwards ? tree.GetPrevious(n) : tree.GetNext(n); };
    // The search begins beside node, not at it, so repeated calls move on. Without a node it
    // begins at the first row, or at the last when going backwards.
    for (PTreeNode n = node ? step(node) : (backwards ? tree.GetLast() : tree.GetFirst()); n; n = step(n)) {
        const int matched = MatchingColumn(tree.Data(n), needle, lookUpNotes);
        if (matched != -2) {
            column = matched;
            return n;
        }
    }
    return nullptr;
}

// Unlike FindUniViewRowNext, this tests start itself, so a caller looking for a further hit must
// pass the node after the last one. Rows before start are not searched.
PTreeNode FindUniViewRowByKey(TUniViewTree& tree, int kind, const TRPL_KEY& key, PTreeNode start) {
    for (PTreeNode n = start ? start : tree.GetFirst(); n; n = tree.GetNext(n)) {
        const TCommonData& row = tree.Data(n);
        // The kind is compared as well, so a row of another kind with an equal key does not match.
        if (row.Kind == kind && SameKey(UniViewRowKey(row), key)) return n;
    }
    return nullptr;
}

}  // namespace kx
