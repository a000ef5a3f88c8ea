#pragma once
// Stands for the client's report run of requests 9 to 11 in the saving
// tests (the real one needs the main window).
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kx::stockpad::test {

// The client's side of requests 0 and 9 to 11: the report "rendered" is the
// kept data written into the folder, with the style sheet of the report's
// kind beside it, as the client's report run leaves them.
struct TReportClient {
    std::filesystem::path folder;
    std::string sheetName = "report.xsl";  // copied beside each data file
    bool render = true;
    std::string reportTemplate, reportData;
    std::vector<std::string> runs;  // the request texts of type 11
    int files = 0;

    static TReportClient*& Current() {
        static TReportClient* client = nullptr;
        return client;
    }
    // Requests 9 to 11; false for any other.
    bool Answer(int32_t type, const std::string& request, std::string& answer) {
        answer.clear();
        switch (type) {
            case 9: reportTemplate = request; return true;
            case 10: reportData = request; return true;
            case 11: answer = Run(request); return true;
            default: return false;
        }
    }
    // The client's entry as a test binds it: no connection of its own
    // (socket 0), so nothing reaches a server.
    static int32_t Entry(int32_t type, char* buffer) {
        std::string answer = "TCP_Connection=41\r\nTCP_Socket=0";
        if (type != 0 && !Current()->Answer(type, buffer, answer)) return 1;
        std::memcpy(buffer, answer.c_str(), answer.size() + 1);
        return 0;
    }
    std::string Run(const std::string& request) {
        runs.push_back(request);
        if (!render) return "about:NavigationFailure";
        const std::filesystem::path data = folder / ("report" + std::to_string(++files) + ".xml");
        std::ofstream(data, std::ios::binary) << reportData;
        std::filesystem::path sheet = data;
        std::filesystem::copy_file(std::string(KX_STOCKPAD_TEST_DIR) + "/data/" + sheetName,
                                   sheet.replace_extension(".xsl"));
        return data.string();
    }
};

}  // namespace kx::stockpad::test
