#pragma once
// Record keys and their text forms: comparing keys, keys bound to a
// connection, and reading keys and other values out of parameter texts
// ("key=12,34", "\"key=12,34\",sol=3"). The one home of these helpers for the
// whole client.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "common/records/rpl_key.h"

namespace kx {

class TConnectionData;
struct TConnectionRec;

// A key with the connection it belongs to (the icon library looks icons up so).
struct TRPL_CONN_KEY {
    int64_t DbID = 0;
    int64_t ID = 0;
    TConnectionData* Connection = nullptr;  // not owned

    TRPL_KEY Key() const { return {DbID, ID}; }
};

inline constexpr TRPL_KEY kEmptyKey{0, 0};

// Two keys name the same record: ids equal and database parts equal or either 0.
bool SameKey(const TRPL_KEY& a, const TRPL_KEY& b);
// SameKey on the same connection.
bool SameConnKey(const TRPL_CONN_KEY& a, const TRPL_CONN_KEY& b);
inline bool IsEmptyKey(const TRPL_KEY& key) { return key.DbID == 0 && key.ID == 0; }
inline void ClearKey(TRPL_KEY& key) { key = kEmptyKey; }
inline TRPL_KEY EmptyKey() { return kEmptyKey; }
inline TRPL_KEY MakeKeyRec(int64_t dbId, int64_t id) { return {dbId, id}; }
inline void CopyKey(const TRPL_KEY& from, TRPL_KEY& to) { to = from; }

TRPL_CONN_KEY MakeRplConnKey(int64_t dbId, int64_t id, TConnectionData* connection);
TRPL_CONN_KEY SetRplConnKey(const TRPL_KEY& key, TConnectionData* connection);
// The key bound to the connection record's socket object.
TRPL_CONN_KEY RplConnKeyFromRec(const TRPL_KEY& key, const TConnectionRec& connection);

// "DbID<separator>ID".
std::string KeyToStr(const TRPL_KEY& key, char separator = ',');
std::string KeyPairToStr(int64_t first, int64_t second, char separator = ',');
// "<separator>first<separator>second".
std::string PairToStrPrefixed(int64_t first, int64_t second, char separator);

// "db,id" or "id" alone (DbID 0); a part that is no number gives 0.
TRPL_KEY StrToKey(std::string_view text);

// The answer of a setup script the server ran, "RESULT[,db,id]": the
// result (0 when it is no number) and the key the script left.
struct TScriptDoneAnswer {
    int Result = 0;
    bool HasKey = false;
    TRPL_KEY Key;
};
TScriptDoneAnswer ReadScriptDoneAnswer(std::string_view text);

struct TKeyPoint {
    int64_t X = 0, Y = 0;
    bool operator==(const TKeyPoint&) const = default;
};
// Two points from "x1,y1,x2,y2"; missing parts 0.
std::pair<TKeyPoint, TKeyPoint> StrToPoints(std::string_view text);

// The first index whose key is SameKey, -1 when none.
int IndexOfKey(const TRPL_KEYS& keys, const TRPL_KEY& key);
// The index of the appended key.
int AddKey(TRPL_KEYS& keys, const TRPL_KEY& key);

// The key of the "key=" pair: the quoted pair ("key=...") first, else the
// plain one; the value runs to the next double quote or to the end; no pair
// gives the empty key.
TRPL_KEY KeyFromParams(std::string_view params);
inline TRPL_KEY ExtractKeyParam(std::string_view params) { return KeyFromParams(params); }
// The same for a named pair (name compared case-insensitively); only the
// quoted form counts: a value not closed by a double quote gives the empty key.
TRPL_KEY KeyFromNamedParam(std::string_view name, std::string_view params);
// The key of a text ending in "_<DbID>_<ID>"; missing parts 0.
TRPL_KEY KeyFromUnderscoredText(std::string_view text);
// The value of the pair name=value (name compared case-insensitively, value
// as written): a quoted pair runs to its closing quote, a plain one to the
// next comma; "name=," and a missing name give an empty value.
std::string ExtractParamValue(std::string_view params, std::string_view name);

}  // namespace kx
