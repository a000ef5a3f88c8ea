#include "client/ui/console/srv_console_groups.h"

#include <algorithm>

#include "common/files/ini_file.h"
#include "common/text/base64.h"

namespace kx {

namespace {

size_t FindOrAddConsoleBar(std::vector<TSrvConsoleGroup>& bars, const std::string& caption) {
    const auto it = std::find_if(bars.begin() + 1, bars.end(),
                                 [&](const TSrvConsoleGroup& g) { return g.Caption == caption; });
    if (it != bars.end()) return static_cast<size_t>(it - bars.begin());
    bars.push_back(TSrvConsoleGroup{caption, {}});
    return bars.size() - 1;
}

}  // namespace

void ReadSrvConsoleGroups(const TIniDocument& doc, std::vector<TSrvConsoleGroup>& bars) {
    if (bars.empty()) bars.emplace_back();
    try {
        // Bar index of the file -> index in bars.
        std::vector<size_t> barOf{0};
        for (int k = 1; doc.ValueExists("Groups", std::to_string(k)); ++k) {
            barOf.push_back(FindOrAddConsoleBar(bars, doc.ReadString("Groups", std::to_string(k), "...")));
        }
        for (int n = 0; doc.SectionExists(std::to_string(n)); ++n) {
            const std::string section = std::to_string(n);
            const int group = doc.ReadInteger(section, "Group", 0);
            if (group < 0 || group >= static_cast<int>(barOf.size())) continue;
            TSrvConsoleItem item;
            item.Title = doc.ReadString(section, "Title", "?");
            item.Image = doc.ReadInteger(section, "Image", -1);
            item.Text = DecodeBase64(doc.ReadString(section, "Text", ""));
            item.Wait = doc.ReadInteger(section, "Wait", 0);
            bars[barOf[static_cast<size_t>(group)]].Items.push_back(std::move(item));
        }
    } catch (const std::exception&) {
        // What was read so far stays.
    }
}

TIniDocument WriteSrvConsoleGroups(const std::vector<TSrvConsoleGroup>& bars) {
    TIniDocument doc;
    for (size_t k = 1; k < bars.size(); ++k) doc.WriteString("Groups", std::to_string(k), bars[k].Caption);
    int n = 0;
    for (size_t k = 0; k < bars.size(); ++k)
        for (const TSrvConsoleItem& item : bars[k].Items) {
            const std::string section = std::to_string(n++);
            doc.WriteInteger(section, "Group", static_cast<int>(k));
            doc.WriteString(section, "Title", item.Title);
            doc.WriteInteger(section, "Image", item.Image);
            doc.WriteString(section, "Text", EncodeBase64(item.Text));
            doc.WriteInteger(section, "Wait", item.Wait);
        }
    return doc;
}

std::string SrvConsoleGroupFile(const std::string& desktopsFolder, const std::string& langId) {
    return desktopsFolder + langId + ".srv";
}

}  // namespace kx
