/*
 * Sends commands of the server's line protocol through a TLineClient and returns the replies as
 * plain text for a test to compare. Missing replies come back as marker texts in angle brackets,
 * so they show up in the comparison. A reply header that names a stream is followed by that many
 * raw bytes, which must be read before the next reply line.
 */
#include "support/protocol_exchange.h"

#include <regex>
#include <sstream>

#include "common/text/date_time.h"
#include "common/protocol/server_db_list.h"
#include "support/line_client.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx::test {

void ListServerDatabase(const TServerProcess& server, const std::string& alias, const std::string& database,
                        const std::string& password, const std::string& user) {
    TSrvDatabaseEntry entry = FirebirdEntry(alias, database, password);
    entry.UserName = user;
    ListDatabase(server, entry);
}

std::string Ask(TLineClient& client, const std::string& line) {
    if (!client.SendLine(line)) return "<not sent>";
    return client.ReadLine().value_or("<nothing>");
}

std::string AskWithData(TLineClient& client, const std::string& idAndCommand, const std::string& params,
                        const std::string& data) {
    // For 7 put, x and abc the bytes are 7 put 3 x, CR LF, abc: the size stands before the
    // parameters.
    if (!client.Send(idAndCommand + " " + std::to_string(data.size()) + (params.empty() ? "" : " " + params) +
                     "\r\n" + data))
        return "<not sent>";
    return client.ReadLine().value_or("<nothing>");
}

std::string FramePayload(TLineClient& client, const std::string& header) {
    std::smatch m;
    if (!std::regex_search(header, m, std::regex(" stream (\\d+)"))) return "<no frame: " + header + ">";
    return client.ReadBytes(std::stoul(m[1])).value_or("<short>");
}

std::string WithFramePayload(TLineClient& client, const std::string& reply) {
    if (reply.find(" stream ") == std::string::npos) return reply;
    return reply + "|" + FramePayload(client, reply);
}

std::string SelectFirstText(TLineClient& client, const std::string& id, const std::string& sql) {
    const std::string header = Ask(client, id + " sqlSelectAsTXT " + sql);
    if (header.find(" stream ") == std::string::npos) return "!" + header;
    std::istringstream lines(FramePayload(client, header));
    std::string row;
    // The value is taken from the third line of the text, which row holds after the loop.
    for (int line = 0; line < 3; ++line)
        if (!std::getline(lines, row)) return "<no row>";
    const auto first = row.find_first_not_of(" \t\r");
    // Trims both ends: two blanks, 42 and a blank give first 2, last 3 and so length 2.
    return first == std::string::npos ? std::string() : row.substr(first, row.find_last_not_of(" \t\r") - first + 1);
}

std::filesystem::path JournalFile(const TServerProcess& server, const std::string& user, int n) {
    const DateTimeParts today = DecodeDateTime(Now());
    // Year and month are not padded: month 3 gives the folder 3, not 03.
    return server.CommonDir() / "Logs" / "Journal" / std::to_string(today.year) / std::to_string(today.month) /
           (user + "_" + std::to_string(n) + ".log");
}

}  // namespace kx::test
