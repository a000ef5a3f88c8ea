#include "server/runtime/services/www_engine.h"

#include <charconv>
#include <filesystem>

#include "common/files/atomic_file.h"
#include "common/files/file_utils.h"
#include "common/files/ini_file.h"
#include "common/text/date_format.h"
#include "common/text/param_list.h"
#include "common/xml/xml_document.h"
#include "common/xml/xml_markup.h"
#include "server/runtime/services/www_http.h"

namespace kx {

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>";

std::string Element(std::string_view name, std::string_view content) {
    return "<" + std::string(name) + ">" + std::string(content) + "</" + std::string(name) + ">";
}

std::string CDataElement(std::string_view name, std::string_view text) { return Element(name, CDataSection(text)); }

// The base address with a trailing "/" and without its query part.
std::string BaseAddress(std::string www) {
    const size_t query = www.find('?');
    if (query != std::string::npos) www.erase(query);
    if (www.empty() || www.back() != '/') www += '/';
    return www;
}

std::string DownloadsPart(const std::string& dataFolder) {
    const std::string file = dataFolder + "downloads.xml";
    if (!std::filesystem::is_regular_file(file)) return {};
    std::string part;
    try {
        XmlDocument doc = XmlDocument::LoadFile(file);
        for (const XmlNode& v : doc.root().children()) {
            const XmlNode url = v.child("URL"), response = v.child("RESPONSE");
            part += "<UPDATE pid=\"" + XmlAttrValue(v.attr("pid")) + "\" version=\"" + XmlAttrValue(v.attr("version")) +
                    "\">" + Element("URL", XmlEscapeText(url ? url.text() : "")) +
                    Element("FILE", XmlEscapeText(response ? response.text() : "")) + "</UPDATE>";
        }
    } catch (const std::exception&) {
        // an unreadable list shows no updates
    }
    return part;
}

// WWW_LAST_UPDATE, then the stored version document when it parses and its
// root is VERSIONS, or the reason it could not be read.
std::string VersionsPart(const std::string& dataFolder) {
    const std::string file = dataFolder + "versions.xml";
    std::string part;
    try {
        const std::string text = ReadFileBytes(file);
        part += Element("WWW_LAST_UPDATE", XmlEscapeText(FormatDateTime("c", GetFileDateTime(file), FormatSettings{})));
        if (text.rfind("<?xml", 0) == 0) {
            XmlDocument doc = XmlDocument::LoadMemory(text, "versions.xml");
            if (doc.root() && doc.root().name() == "VERSIONS")
                part += doc.saveMemory({.encoding = "UTF-8", .declaration = false});
        }
    } catch (const std::exception& e) {
        part += CDataElement("WWW_ERROR", std::string("process exception: ") + e.what());
    }
    return part;
}

std::string DatabasePart(TVersionInfoDb* db) {
    std::string part;
    try {
        if (!db) throw EKxError("No database");
        if (auto version = db->DbVersion()) part += CDataElement("DB_VERSION", *version);
    } catch (const std::exception& e) {
        part += CDataElement("DB_VERSION_ERROR", e.what());
    }
    if (!db) return part;
    try {
        std::string solutions;
        for (const TVersionInfoDb::Solution& s : db->Solutions()) {
            std::string one = Element("SOL_ID", XmlEscapeText(s.solId)) +
                              Element("SOL_VERSION", XmlEscapeText(s.solVersion)) + CDataElement("NAME", s.name);
            if (s.note) one += CDataElement("NOTE", *s.note);
            solutions += Element("SOLUTION", one);
        }
        part += Element("SOLUTIONS", solutions);
    } catch (const std::exception& e) {
        part += CDataElement("SOLUTIONS_ERROR", e.what());
    }
    return part;
}

}  // namespace

TUpdateSettings ReadUpdateSettings(const std::string& serverIni) {
    TUpdateSettings s;
    try {
        const TIniDocument ini = TIniDocument::Load(serverIni);
        s.WWW = ini.ReadString("Updates", "WWW", "");
        s.service = ini.ReadString("Updates", "service", "");
        const std::string max = ini.ReadString("Updates", "MaxDownload", "");
        int64_t value = 0;
        auto [p, ec] = std::from_chars(max.data(), max.data() + max.size(), value);
        if (ec == std::errc() && p == max.data() + max.size() && value > 0) s.MaxDownload = value;
    } catch (const std::exception&) {
        // a missing file gives the defaults
    }
    return s;
}

std::string VersionsErrorDocument(std::string_view error) {
    return std::string(kDeclaration) + "<VERSIONS>" + CDataElement("WWW_ERROR", error) + "</VERSIONS>";
}

void TWWWEngine4::SetContext(std::string serverVersion, TVersionInfoDb* db) {
    serverVersion_ = std::move(serverVersion);
    db_ = db;
}

bool TWWWEngine4::GetWWWVersions(std::string_view params, std::string& document, std::string& error) {
    document.clear();
    error.clear();
    try {
        const StringList list = ParseParamsText(params);
        std::string www = ParamValue(list, "WWW"), service = ParamValue(list, "service");
        if (ParamValue(list, "cfg") == "1") {
            if (!settings_.WWW.empty()) www = settings_.WWW;
            if (!settings_.service.empty()) service = settings_.service;
            if (service.empty()) service = kDefaultUpdateService;
        }
        // Nothing is fetched from an address nobody configured.
        if (www.empty()) {
            error = "ERROR: no update address ([Updates] WWW)";
            document = VersionsErrorDocument(error);
            return false;
        }
        const THttpResult r = HttpGet(BaseAddress(www) + service, settings_.MaxDownload);
        if (!r.responded || !r.error.empty()) {
            error = "ERROR: " + (r.error.empty() ? std::to_string(r.status) + " " + r.statusText : r.error);
            document = VersionsErrorDocument(error);
            return false;
        }
        if (r.status == 200) {
            document = r.body;
            return true;
        }
        error = "HTTP STATUS " + std::to_string(r.status);
        document = VersionsErrorDocument(error);
        return false;
    } catch (const std::exception& e) {
        error = e.what();
        document = VersionsErrorDocument(error);
        return false;
    }
}

bool TWWWEngine4::WriteVersionInfo(const std::string& dataFolder, std::string& reply, std::string& error) {
    reply.clear();
    error.clear();
    try {
        std::string text = "<VERSION_INFO>" + Element("UPDATES", DownloadsPart(dataFolder)) + VersionsPart(dataFolder) +
                           DatabasePart(db_) + CDataElement("SRV_VERSION", serverVersion_) + "</VERSION_INFO>";
        // Parsed once more: the reply is well-formed or not sent at all.
        reply = XmlDocument::LoadMemory(text, "VERSION_INFO").saveMemory({.encoding = "windows-1250"});
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace kx
