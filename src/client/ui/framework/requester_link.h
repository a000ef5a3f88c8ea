#pragma once
// What windows and frames share as requesters of a connection: the name
// they register under, the send callbacks, the solution parameter and the
// timers stopped before they go.
#include <string>
#include <string_view>

class QObject;

namespace kx {

struct TConnectionRec;
class TKartexOpenDatabase;

// The class name without its namespace ("TfrmObjects4").
std::string ShortClassName(const QObject& object);
// Class name ": " component name ("TfrmObjects4: frmObjects4").
std::string RequesterName(const QObject& object);

// Sends under given when it is not empty, else under own; 1 (refused) when
// the connection has no send callback.
int SendCommandOn(TConnectionRec& connection, const std::string& command, const std::string& params,
                  const std::string& given, const std::string& own);
int SendStreamOn(TConnectionRec& connection, std::string_view stream, const std::string& command,
                 const std::string& params, const std::string& given, const std::string& own, int kind);

// Schema generation of the connection's database (3, 4), 0 without one.
int DbGenerationOf(const TConnectionRec* connection);
// The ready session of a connection, or null.
TKartexOpenDatabase* ReadySessionOf(const TConnectionRec* connection);
// The session's current solution, 0 when none.
int SessionSolId(const TKartexOpenDatabase* session);

// Mode 0 ",SOL_ID=<id>", mode 1 "SOL_ID=<id>,": only with a connection and a
// session of a 4.x database; otherwise fragment stays as it was.
void AddSolIdFragment(const TConnectionRec* connection, const TKartexOpenDatabase* session, int solId, int mode,
                      std::string& fragment);

// Every timer owned by owner is stopped and loses its handlers, so that no
// tick reaches an object being closed.
void StopOwnedTimers(QObject& owner);

}  // namespace kx
