#include "common/files/www_versions.h"

#include <charconv>

#include "common/text/time_utils.h"

namespace kx {

namespace {

bool VersionPartInt32(std::string_view text, int32_t& value) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && p == end && !text.empty();
}

int32_t VersionIntAttr(const XmlNode& e, std::string_view name) {
    int32_t value = 0;
    return VersionPartInt32(e.attr(name), value) ? value : 0;
}

// The two characters "\n" stand for a line break.
std::string VersionNoteBreaks(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += "\r\n";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string VersionNoteText(std::string_view text) {
    std::string flat;
    for (char c : text)
        if (c != '\r' && c != '\n') flat += c;
    return VersionNoteBreaks(flat);
}

}  // namespace

int64_t VersionStrToInt64(std::string_view text) {
    static constexpr int64_t weights[4] = {100000000, 1000000, 10000, 1};
    int64_t sum = 0;
    size_t start = 0;
    for (int part = 0; part < 4 && start <= text.size(); ++part) {
        size_t dot = text.find('.', start);
        if (dot == std::string_view::npos) dot = text.size();
        int32_t value = 0;
        if (VersionPartInt32(text.substr(start, dot - start), value)) sum += value * weights[part];
        start = dot + 1;
    }
    return sum;
}

bool IsVersionNumberText(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    bool digitBefore = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digitBefore = true;
        } else if (c == '.' && digitBefore) {
            digitBefore = false;
        } else {
            return false;
        }
    }
    return digitBefore;
}

std::string SetupFileName(int32_t pid, std::string_view version) {
    std::string dashed(version);
    for (char& c : dashed)
        if (c == '.') c = '-';
    return "Setup_" + std::to_string(pid) + "_" + dashed + ".exe";
}

void TDepencyItem::LoadFromXML(const XmlNode& e) {
    if (e.hasAttr("id")) id = e.attr("id");
    if (e.hasAttr("pid")) pid = VersionIntAttr(e, "pid");
    if (e.hasAttr("version")) version = e.attr("version");
}

void TProductVersion::LoadFromXML(const XmlNode& e) {
    id = e.attr("id");
    update = e.attr("update") == "1";
    patch = e.attr("patch") == "1";
    for (const XmlNode& c : e.children()) {
        const std::string name = c.name();
        if (name == "URL") {
            auto crc = c.findAttr("crc32");
            if (!crc) throw EXmlError("URL without crc32 at " + c.path());
            url = c.text();
            crc32 = *crc;
        } else if (name == "DOWNLOAD_URL") {
            url = c.text();
        } else if (name == "PRODUCTVERSION") {
            productVersion = c.text();
        } else if (name == "CREATED") {
            created = IsoStrToDateTime(c.text());
        } else if (name == "UPDATE_NOTE") {
            updateNote = VersionNoteText(c.text());
        } else if (name == "PATCH_NOTE") {
            patchNote = VersionNoteText(c.text());
        } else if (name == "UPDATE_NF") {
            updateNF = c.text();
        } else if (name == "PATCH_NF") {
            patchNF = c.text();
        } else if (name == "DEPEND") {
            for (const XmlNode& d : c.children()) dependencies.emplace_back().LoadFromXML(d);
        }
    }
}

int64_t CompareProductVersion(const TProductVersion& v, std::string_view text, bool full) {
    int64_t a = VersionStrToInt64(v.id), b = VersionStrToInt64(text);
    if (!full) {
        a /= 10000;
        b /= 10000;
    }
    return a - b;
}

const TProductVersion* NewerProductVersion(const TProductVersion* v, const TProductVersion* other) {
    if (other && CompareProductVersion(*v, other->id, true) < 0) return other;
    return v;
}

void TProductInfo::LoadFromXML(const XmlNode& e) {
    if (e.hasAttr("id")) id = e.attr("id");
    if (e.hasAttr("pid")) pid = VersionIntAttr(e, "pid");
    for (const XmlNode& v : e.children("VERSION")) versions.emplace_back().LoadFromXML(v);
}

const TProductVersion* TProductInfo::GetLatestVersion() const {
    const TProductVersion* result = nullptr;
    for (const TProductVersion& v : versions) result = NewerProductVersion(&v, result);
    return result;
}

void TVersionsInfo::LoadFromXML(const XmlNode& root) {
    created = IsoStrToDateTime(root.attr("created"));
    products.clear();
    index_.clear();
    for (const XmlNode& c : root.children()) {
        const std::string name = c.name();
        if (name == "PRODUCT") {
            TProductInfo product;
            product.LoadFromXML(c);
            if (index_.count(product.pid)) continue;  // the first product of a pid wins
            index_[product.pid] = products.size();
            products.push_back(std::move(product));
        } else if (name == "CREATED") {
            created = IsoStrToDateTime(c.text());
        } else if (name == "ERROR") {
            error = VersionNoteBreaks(c.text());
        }
    }
}

const TProductInfo* TVersionsInfo::FindProduct(int32_t pid) const {
    auto it = index_.find(pid);
    return it == index_.end() ? nullptr : &products[it->second];
}

size_t TDPVList::AddLocked(int32_t pid, std::string_view version, std::string_view crc32, std::string_view url) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        TDownloadProductVersion& e = *entries_[i];
        std::lock_guard guard(e.lock);
        if (e.pid == pid && e.version == version) {
            e.url = url;
            e.crc32 = crc32;
            return i;
        }
    }
    auto e = std::make_shared<TDownloadProductVersion>();
    e->pid = pid;
    e->version = version;
    e->url = url;
    e->crc32 = crc32;
    entries_.push_back(std::move(e));
    return entries_.size() - 1;
}

size_t TDPVList::AddVersion(int32_t pid, std::string_view version, std::string_view crc32, std::string_view url) {
    std::lock_guard guard(lock_);
    return AddLocked(pid, version, crc32, url);
}

void TDPVList::LoadFromXML(const std::string& fileName) {
    XmlDocument doc;
    try {
        doc = XmlDocument::LoadFile(fileName);
    } catch (const EKxError&) {
        return;
    }
    std::lock_guard guard(lock_);
    for (const XmlNode& v : doc.root().children()) {
        auto pidText = v.findAttr("pid");
        auto version = v.findAttr("version");
        if (!pidText || !version) return;  // a broken entry ends the merge
        std::string url, crc, response;
        for (const XmlNode& c : v.children()) {
            if (c.name() == "URL") {
                auto attr = c.findAttr("crc32");
                if (!attr) return;
                url = c.text();
                crc = *attr;
            } else if (c.name() == "RESPONSE") {
                response = c.text();
            }
        }
        int32_t pid = 0;
        if (!VersionPartInt32(*pidText, pid) || pid == 0) continue;
        TDownloadProductVersion& e = *entries_[AddLocked(pid, *version, crc, url)];
        std::lock_guard entryGuard(e.lock);
        if (e.response.empty()) e.response = response;  // what we know in memory wins
    }
}

std::vector<TDownloadSnapshot> TDPVList::Snapshot() const {
    std::lock_guard guard(lock_);
    std::vector<TDownloadSnapshot> out;
    for (const auto& e : entries_) {
        std::lock_guard entryGuard(e->lock);
        out.push_back({e->pid, e->version, e->url, e->crc32, e->response});
    }
    return out;
}

void TDPVList::SaveToXML(const std::string& fileName) const {
    try {
        XmlDocument doc = XmlDocument::Create("DOWNLOAD");
        for (const TDownloadSnapshot& s : Snapshot()) {
            XmlNode v = doc.root().appendChild("VERSION");
            v.setAttr("pid", std::to_string(s.pid));
            v.setAttr("version", s.version);
            v.appendChild("URL", s.url).setAttr("crc32", s.crc32);
            v.appendChild("RESPONSE", s.response);
        }
        doc.saveFile(fileName, {.encoding = "windows-1250", .indent = true});
    } catch (const std::exception&) {
        // the list in memory stays usable; the next save tries again
    }
}

size_t TDPVList::Count() const {
    std::lock_guard guard(lock_);
    return entries_.size();
}

std::shared_ptr<TDownloadProductVersion> TDPVList::Entry(size_t index) const {
    std::lock_guard guard(lock_);
    return index < entries_.size() ? entries_[index] : nullptr;
}

}  // namespace kx
