#pragma once
// Stands for the client's request entry APP_MainRequest: records each
// request (type and lines) and answers the active connection (type 0) and
// image indexes of icons (type 3) as a test sets them.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "plugins/support/host_entries.h"
#include "plugins/support/server_commander.h"

namespace kx::stockpad::test {

struct TFakeClientRequests {
    std::vector<int32_t> types;
    std::vector<std::string> requests;
    std::string connection = "41";
    std::map<std::string, std::string> imageIndexes;  // by Ico_ID; missing: no answer
    std::string connectionLines;  // further lines of the connection answer, each ended by CR LF
    std::string pickerAnswer;  // the object picker's (type 1); empty: no answer

    static TFakeClientRequests& Instance() {
        static TFakeClientRequests fake;
        return fake;
    }

    static int32_t Entry(int32_t type, char* buffer) {
        TFakeClientRequests& fake = Instance();
        fake.types.push_back(type);
        fake.requests.emplace_back(buffer);
        std::string answer;
        if (type == 0) {
            answer = "TCP_Connection=" + fake.connection + "\r\nTCP_Socket=0\r\n" + fake.connectionLines;
        } else if (type == 1 && !fake.pickerAnswer.empty()) {
            answer = fake.pickerAnswer;
        } else if (type == 3) {
            const std::string icon = HostLineValue(SplitHostLines(buffer), "Ico_ID");
            const auto it = fake.imageIndexes.find(icon);
            if (it == fake.imageIndexes.end()) return 1;
            answer = "ImageIndex=" + it->second;
        } else {
            return 1;
        }
        std::memcpy(buffer, answer.c_str(), answer.size() + 1);
        return 0;
    }

    // Binds the entry with a fresh record and no cached connection.
    static void Bind() {
        Instance() = {};
        HostEntries() = {};
        HostEntries().APP_MainRequest = &Entry;
        ServerCommander().ResetConnection();
    }
    static void Unbind() {
        HostEntries() = {};
        ServerCommander().ResetConnection();
    }

    // The requests of type 3, as their lines.
    std::vector<std::vector<std::string>> IconRequests() const {
        std::vector<std::vector<std::string>> result;
        for (size_t i = 0; i < types.size(); ++i)
            if (types[i] == 3) result.push_back(SplitHostLines(requests[i]));
        return result;
    }
};

}  // namespace kx::stockpad::test
