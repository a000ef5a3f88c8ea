#pragma once
// TSearchEngine4: the object search of 4.x databases. Words are looked up in
// object names, labels, notes, property values and relation targets; the
// result is one SEARCH document with one OBJECT per object found.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "common/records/rpl_key.h"
#include "common/text/param_list.h"

namespace kx {

class TPlatform;

class TSearchEngine4 {
public:
    enum : int { kName = 1, kLabel = 2, kNote = 4, kProperties = 8, kRelations = 16 };
    enum class TMatch { Exact, All, Any };
    enum class TKind { Name, Label, Note };

    explicit TSearchEngine4(TPlatform& platform) : p_(platform) {}
    // true with the document in out; false with the message.
    bool Search(const std::string& params, std::ostream& out, std::string& error);

    // Parameter reading: true, or false with the error text.
    bool ParseParams(const std::string& params, std::string& error);
    // The statements of the search joined by " union ", ordered by object.
    std::string BuildStatement();

    int64_t SolID = 0;
    std::string Text;
    bool Wildcards = false, StartWith = false, CaseSensitive = false, Guid = false;
    TMatch Match = TMatch::All;
    int Scope = 0;
    TRPL_KEY ClassKey;
    int64_t Property = 0, Relation = 0;
    bool RecycleBin = false, Detailed = false;
    int64_t Count = 100, Skip = 0;
    StringList Words;

    std::string WordCondition(const std::string& column) const;
    // The values of the words' parameters (:W0, :W1, ...) of the statement,
    // by name; a pattern with wildcards and an overlong word stay literals.
    std::vector<std::pair<std::string, std::string>> WordParams() const;
    std::string ClassNameCondition();
    std::string ObjectStatement(TKind kind);
    std::string PropertyStatement() const;
    std::string RelationStatement(TKind kind) const;

private:
    // The longest word that goes in as a parameter (characters of its cast).
    static constexpr size_t kBoundWordSize = 1000;
    bool IsPattern(size_t i) const;  // a word with wildcards, when they are on
    bool WordIsBound(size_t i) const;
    std::string WordValue(size_t i) const;
    std::string Head() const;
    std::string Filters(bool withProperty) const;

    TPlatform& p_;
};

}  // namespace kx
