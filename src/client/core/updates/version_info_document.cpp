/*
 * Reads the version XML in one pass over the root's children and copies each known part into a
 * plain structure. Small helpers turn missing children into empty texts and bad numbers into a
 * fallback, so one faulty field does not lose the rest. Unknown elements are skipped.
 */
#include "client/core/updates/version_info_document.h"

#include <charconv>

#include "common/xml/xml_utils.h"

namespace kx {

namespace {

int32_t VerNumberOr(const std::string& text, int32_t fallback) {
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number in range: "12" gives 12, while "", "12a" and " 12" give the
    // fallback.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? value : fallback;
}

std::string VerChildText(const XmlNode& element, std::string_view name) {
    const XmlNode child = element.child(name);
    return child ? child.text() : std::string();
}

void VerReadDownloads(const XmlNode& updates, std::vector<TDownloadedUpdate>& out) {
    for (const XmlNode& u : updates.children("UPDATE"))
        out.push_back({VerNumberOr(u.attr("pid"), 0), u.attr("version"), VerChildText(u, "FILE")});
}

void VerReadSolutions(const XmlNode& solutions, std::vector<TInstalledSolution>& out) {
    for (const XmlNode& s : solutions.children()) {
        if (!s.isElement()) continue;
        // An id that is missing or unreadable becomes -1, which the pages writer takes as a sign
        // to leave the solution out.
        out.push_back({VerNumberOr(VerChildText(s, "SOL_ID"), -1), VerChildText(s, "SOL_VERSION"), VerChildText(s, "NAME"),
                       VerChildText(s, "NOTE")});
    }
}

void VerReadWebVersions(const XmlNode& versions, TVersionsInfo& web) {
    try {
        web.LoadFromXML(versions);
    } catch (const std::exception& e) {
        // Loading may throw after part of the data is in, so the object is replaced by a fresh one
        // before the error is set.
        web = TVersionsInfo();
        web.error = e.what();
    }
}

}  // namespace

TVersionInfoDocument ReadVersionInfoDocument(std::string_view stream) {
    TVersionInfoDocument doc;
    const XmlDocument xml = LoadXMLDocumentFromStream(stream);
    if (!HasDocumentElement(xml)) return doc;
    doc.hasRoot = true;
    bool downloads = false, versions = false, solutions = false;
    for (const XmlNode& c : xml.root().children()) {
        if (!c.isElement()) continue;
        const std::string name = c.name();
        // The first SRV_VERSION, UPDATES, VERSIONS and SOLUTIONS count and repeats are ignored, so
        // lists are not filled twice; for the three elements tested last, the last one wins.
        if (name == "SRV_VERSION" && !doc.hasSrvVersion) {
            doc.srvVersion = c.text();
            doc.hasSrvVersion = true;
        } else if (name == "UPDATES" && !downloads) {
            downloads = true;
            VerReadDownloads(c, doc.downloads);
        } else if (name == "VERSIONS" && !versions) {
            versions = true;
            VerReadWebVersions(c, doc.web);
        } else if (name == "SOLUTIONS" && !solutions) {
            solutions = true;
            VerReadSolutions(c, doc.solutions);
        } else if (name == "WWW_LAST_UPDATE") {
            doc.hasLastUpdate = true;
            doc.lastUpdate = c.text();
        } else if (name == "DB_VERSION") {
            doc.dbVersion = c.text();
        } else if (name == "DBSRV_VERSION") {
            doc.dbSrvVersion = c.text();
        }
    }
    return doc;
}

}  // namespace kx
