#include "support/protocol_exchange.h"

#include <regex>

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

std::filesystem::path JournalFile(const TServerProcess& server, const std::string& user, int n) {
    const DateTimeParts today = DecodeDateTime(Now());
    return server.CommonDir() / "Logs" / "Journal" / std::to_string(today.year) / std::to_string(today.month) /
           (user + "_" + std::to_string(n) + ".log");
}

}  // namespace kx::test
