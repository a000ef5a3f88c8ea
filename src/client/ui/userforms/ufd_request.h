#pragma once
// The parameter text of "getObjectForm": the form's location, language,
// the object's key and the template user, then the caller's parameters,
// the cached form's stamp, the array mode and the stamps of the cached
// property values and code lists. Every value travels quoted as the
// server's parameter reader takes it, and a caller's parameter can never
// add or replace one of the request's own items.
#include <cstdint>
#include <string>
#include <vector>

#include "common/text/param_list.h"

namespace kx {

struct TObjectFormRequest {
    int Generation = 4;  // database schema 3 or 4
    std::string Location, LangId, User;
    int64_t SolId = 0;         // 4.x: the window's solution id
    int64_t ObjectDb = 0;      // 3.x: the key's database part
    int64_t ObjectId = 0;
    StringList Extras;         // the caller's name=value lines
    std::string LastUpdate;    // of the cached form; empty without one
    std::string CacheStamps;   // ,"pv_..." and ,"rl_..." entries as the caches write them
};

// True for a name the request sets itself (any case): location, user,
// langid, SOL_ID, OBJECT_ID, OBJECTS_DB, OBJECTS_ID, last_update, arrays
// and the pv_/rl_ stamps.
bool IsReservedFormParam(const std::string& name);
// The text; the caller's items that were dropped go to dropped.
std::string ObjectFormRequestText(const TObjectFormRequest& request, StringList* dropped = nullptr);
// "name=value" in double quotes with inner quotes doubled.
std::string AlwaysQuotedItem(const std::string& item);

}  // namespace kx
