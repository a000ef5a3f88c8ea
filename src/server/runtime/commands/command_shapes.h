#pragma once
// Shapes that many worker commands share: a reply whose stream the platform
// operation writes, the request's stream and key, and the designer's right
// that every schema write needs.
#include <functional>
#include <iosfwd>
#include <string>

#include "common/records/rpl_key.h"

namespace kx {

class TThrDMWorker;
class TWorkerCommandTable;

// op writes the reply stream and may set the reply text; false with the error.
using TStreamOperation = std::function<bool(TThrDMWorker&, std::ostream&, std::string& text, std::string& error)>;

void AddStreamCommand(TWorkerCommandTable& table, const char* command, const char* reply, TStreamOperation op,
                      const char* failName = "commandFail");

// The request's data stream (empty without one).
std::string RequestInput(const TThrDMWorker& worker);
// The request's "key" pair (0,0 when missing).
TRPL_KEY RequestKey(TThrDMWorker& worker);
// A key as a reply item: name="db,id".
std::string KeyItem(const char* name, const TRPL_KEY& key);

inline constexpr const char* kAccessDeniedText = "Access denied";
// Who may change the schema: on 4.x the designer level or above, on 3.x an
// administrator. false sets the error text.
bool MayDesign(TThrDMWorker& worker, std::string& error);
// Who may delete data for good or hand rights on: an administrator.
bool MayAdminister(TThrDMWorker& worker, std::string& error);

}  // namespace kx
