#pragma once
// What protocol tests against the real KxSrv4 do again and again: list a
// database in the server's conn_srv.xml, ask with a line or a data stream
// and read the reply line, read a stream frame's payload, find the journal
// a session writes.
#include <filesystem>
#include <string>

namespace kx::test {

class TLineClient;
class TServerProcess;

// The password with which the tests list their databases in the server's
// conn_srv.xml, and so the one their logins give.
inline const std::string kListedPassword = "s3cret!";

// Lists the database under alias in the server's conn_srv.xml (Firebird,
// WIN1250, public); the server lets only that user in with that password
// (an empty user: nobody).
void ListServerDatabase(const TServerProcess& server, const std::string& alias, const std::string& database,
                        const std::string& password, const std::string& user = "SYSDBA");

// Sends the line; the reply line, or "<nothing>".
std::string Ask(TLineClient& client, const std::string& line);
// Sends "id command size[ params]" and the data; the reply line.
std::string AskWithData(TLineClient& client, const std::string& idAndCommand, const std::string& params,
                        const std::string& data);
// The payload of the stream frame whose header line was read already.
std::string FramePayload(TLineClient& client, const std::string& header);
// The reply line read already and, when it heads a stream frame, "|" and
// the frame's payload.
std::string WithFramePayload(TLineClient& client, const std::string& reply);
// The first value of a one-row select's text table (header, ruler, row),
// trimmed; "!" and the reply when no table came, "<no row>" without a row.
std::string SelectFirstText(TLineClient& client, const std::string& id, const std::string& sql);

// The n-th journal file of a user in this month's folder of the server.
std::filesystem::path JournalFile(const TServerProcess& server, const std::string& user, int n = 1);

}  // namespace kx::test
