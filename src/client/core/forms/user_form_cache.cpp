// Record layouts (little-endian; short strings are one length byte and that
// many windows-1250 bytes):
//   CLI_IFMDB.DBL3: "DBL Nordwell systems s.r.o v3.0", int32 count, then per
//     database: byte 1, Server, Port, Database, Alias.
//   <key>.IFL3: "IFL Nordwell systems s.r.o v3.0", int32 count, then per form:
//     byte 1, Location, LastUpdate, LangID, User, int32 SolID,
//     int32 size + definition bytes, int32 size + parts document.
#include "client/core/forms/user_form_cache.h"

#include <libxml/tree.h>
#include <zlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>

#include "client/core/connections/connection_rec.h"
#include "common/files/folders.h"
#include "common/logging/kx_assert.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

constexpr std::string_view kFormsHeader = "IFL Nordwell systems s.r.o v3.0";
constexpr std::string_view kDatabasesHeader = "DBL Nordwell systems s.r.o v3.0";
constexpr std::string_view kDatabasesFile = "CLI_IFMDB.DBL3";
// Results of the items' own stream methods; TCachedIFMList::Put returns kFailed as well, beside
// its 0 and 2.
constexpr int kOk = 0, kFailed = 4;
// The children of the template root that are cached, in the order in which extractParts lines them
// up at the end of the root.
constexpr std::array<std::string_view, 3> kCachedParts{"MAIN", "SCRIPTS", "EVENTS"};

namespace fs = std::filesystem;

// Cuts a text to what a short string can hold, as its length byte ends at 255. The cut counts
// windows-1250 bytes, one per character, so it splits no character; the way back to UTF-8 leaves
// the text as a save and a load would return it.
std::string Cut255(std::string_view text) { return Cp1250ToUtf8(Utf8ToCp1250Lenient(text).substr(0, 255)); }

void PutShort(std::ostream& stream, std::string_view utf8) { WriteShortString(stream, Utf8ToCp1250Lenient(utf8)); }

bool GetShort(std::istream& stream, std::string& utf8) {
    std::string bytes;
    if (!ReadShortString(stream, bytes)) return false;
    utf8 = Cp1250ToUtf8(bytes);
    return true;
}

void PutInt32(std::ostream& stream, int32_t value) {
    // Shifting the unsigned value makes the byte order independent of the machine: 513 goes out as
    // 01 02 00 00, and -1 as four bytes FF.
    const auto u = static_cast<uint32_t>(value);
    const char bytes[4] = {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                           static_cast<char>(u >> 24)};
    stream.write(bytes, 4);
}

bool GetInt32(std::istream& stream, int32_t& value) {
    unsigned char bytes[4];
    if (!stream.read(reinterpret_cast<char*>(bytes), 4)) return false;
    // The top byte is widened to unsigned before its shift, because a value from 0x80 up would
    // reach the sign bit of an int. Bytes 01 02 00 00 give 1 + 2 * 256 = 513.
    value = static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24);
    return true;
}

// Bytes from the read position to the end of the stream.
std::streamoff BytesLeft(std::istream& stream) {
    // A stream without a position reports -1 and counts as empty, so GetBlock then refuses every
    // size above zero. Otherwise the read position is put back before the return.
    const std::streampos here = stream.tellg();
    if (here < 0) return 0;
    stream.seekg(0, std::ios::end);
    const std::streampos end = stream.tellg();
    stream.seekg(here);
    return end < here ? 0 : end - here;
}

// A sized block; a size the stream cannot hold ends the reading before
// anything is allocated.
bool GetBlock(std::istream& stream, std::string& bytes) {
    int32_t size = 0;
    if (!GetInt32(stream, size) || size < 0 || size > BytesLeft(stream)) return false;
    bytes.resize(static_cast<size_t>(size));
    // A block of size zero is valid and leaves bytes empty.
    return size == 0 || static_cast<bool>(stream.read(bytes.data(), size));
}

void PutBlock(std::ostream& stream, std::string_view bytes) {
    // The size must go first, as GetBlock checks it against the rest of the stream, and it has to
    // fit an int32.
    PutInt32(stream, static_cast<int32_t>(bytes.size()));
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool CheckHeaderText(std::istream& stream, std::string_view header) {
    std::string bytes(header.size(), '\0');
    // A file shorter than the header fails the read and is refused like one with a different text.
    return stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) && bytes == header;
}

// Reads and writes one kind of item behind type byte 1.
template <class Item>
class TTypeByteLoader : public TObjectClassLoader {
public:
    std::unique_ptr<TCachedObject> LoadObject(std::istream& stream) override {
        try {
            // At the end of the stream get() returns -1, which is refused like an unknown type
            // byte.
            const int type = stream.get();
            if (type != 1) return nullptr;
            auto item = std::make_unique<Item>();
            // A failed load can leave the item half filled; returning here destroys it, so the
            // caller gets a complete item or none.
            if (item->LoadFromStream(stream) != kOk) return nullptr;
            return item;
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    bool SaveObject(std::ostream& stream, const TCachedObject& object) override {
        // Checked before the type byte goes out, so an object of another class writes nothing to
        // the stream.
        const auto* item = dynamic_cast<const Item*>(&object);
        if (!item) return false;
        stream.put(1);
        return item->SaveToStream(stream) == kOk;
    }
};

}  // namespace

std::string CacheDigest(std::string_view text) {
    const std::string bytes = Utf8ToCp1250Lenient(text);
    // The inner call with a null buffer yields zlib's starting value. The sum is then stored low
    // byte first: the text 123456789 has the CRC CBF43926, stored as 26 39 F4 CB, which Base64
    // turns into Jjn0yw==.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                            static_cast<uInt>(bytes.size()));
    const char digest[4] = {static_cast<char>(crc), static_cast<char>(crc >> 8), static_cast<char>(crc >> 16),
                            static_cast<char>(crc >> 24)};
    return EncodeBase64(std::string_view(digest, 4));
}

// ---- TCachedIFM ----

std::string TCachedIFM::MakeKey(std::string_view langId, std::string_view location, std::string_view user,
                                int32_t solId) {
    // The fields are joined without separators, so language "1" with location "23" gives the same
    // digest as "12" with "3". Find therefore confirms a hit with SameForm.
    return CacheDigest(std::string(langId) + std::string(location) + std::string(user) + std::to_string(solId));
}

// Must follow every change of the fields, since GetKey and GetStamp return these stored digests.
// LastUpdate goes only into the stamp: a newer version of a form keeps its key and so replaces the
// older one.
void TCachedIFM::refreshKeys() {
    key_ = MakeKey(LangID, Location, User, SolID);
    stamp_ = CacheDigest(LastUpdate);
}

void TCachedIFM::SetData(std::string_view definition, std::string_view parts, int32_t solId,
                         std::string_view lastUpdate, std::string_view user, std::string_view location,
                         std::string_view langId) {
    // Definition and parts stay uncut because they are saved as blocks with an int32 size. The
    // other texts are saved as short strings and are cut before refreshKeys, so the digests match
    // those computed again after a load.
    Definition.assign(definition);
    PartsXML.assign(parts);
    SolID = solId;
    LastUpdate = Cut255(lastUpdate);
    User = Cut255(user);
    Location = Cut255(location);
    LangID = Cut255(langId);
    refreshKeys();
    Notify(coeBeforeChange);
}

bool TCachedIFM::SameForm(std::string_view langId, int32_t solId, std::string_view user,
                          std::string_view location) const {
    // The arguments are cut like the stored fields, or a text over 255 bytes would differ from its
    // own stored copy. LastUpdate is left out on purpose of identity: callers compare it
    // themselves to tell a current form from an outdated one.
    return LangID == Cut255(langId) && SolID == solId && User == Cut255(user) && Location == Cut255(location);
}

int TCachedIFM::SaveToStream(std::ostream& stream) const {
    try {
        // The order is the file layout and has to stay the same as in LoadFromStream. One check at
        // the end is enough, because a stream that failed stays failed and ignores the later
        // writes.
        PutShort(stream, Location);
        PutShort(stream, LastUpdate);
        PutShort(stream, LangID);
        PutShort(stream, User);
        PutInt32(stream, SolID);
        PutBlock(stream, Definition);
        PutBlock(stream, PartsXML);
        return stream ? kOk : kFailed;
    } catch (const std::exception&) {
        return kFailed;
    }
}

int TCachedIFM::LoadFromStream(std::istream& stream) {
    try {
        if (!GetShort(stream, Location) || !GetShort(stream, LastUpdate) || !GetShort(stream, LangID) ||
            !GetShort(stream, User) || !GetInt32(stream, SolID) || !GetBlock(stream, Definition) ||
            !GetBlock(stream, PartsXML))
            return kFailed;
        // Reached only when all seven fields were read; after a failure the object may hold new
        // fields beside old digests and should be dropped, as the loader does.
        refreshKeys();
        return kOk;
    } catch (const std::exception&) {
        return kFailed;
    }
}

bool TCachedIFM::Assign(const TCachedKeyObject& from) {
    const auto* other = dynamic_cast<const TCachedIFM*>(&from);
    // An object of another class is refused before anything here changes.
    if (!other) return false;
    SetData(other->Definition, other->PartsXML, other->SolID, other->LastUpdate, other->User, other->Location,
            other->LangID);
    return true;
}

// ---- TCachedIFMList ----

bool TCachedIFMList::WriteHeader(std::ostream& stream) {
    stream.write(kFormsHeader.data(), static_cast<std::streamsize>(kFormsHeader.size()));
    return static_cast<bool>(stream);
}

bool TCachedIFMList::CheckHeader(std::istream& stream) { return CheckHeaderText(stream, kFormsHeader); }

std::unique_ptr<TObjectClassLoader> TCachedIFMList::CreateLoader() {
    return std::make_unique<TTypeByteLoader<TCachedIFM>>();
}

int TCachedIFMList::Find(std::string_view langId, int32_t solId, std::string_view user, std::string_view location,
                         TCachedIFM*& item) const {
    item = dynamic_cast<TCachedIFM*>(FindObject(TCachedIFM::MakeKey(langId, location, user, solId)));
    // A digest hit on a different form counts as not found, and item is null in that case too.
    if (item && !item->SameForm(langId, solId, user, location)) item = nullptr;
    return item ? kFound : kNotFound;
}

int TCachedIFMList::Put(std::string_view definition, std::string_view parts, int32_t solId,
                        std::string_view lastUpdate, std::string_view user, std::string_view location,
                        std::string_view langId) {
    try {
        const std::string key = TCachedIFM::MakeKey(langId, location, user, solId);
        auto* item = dynamic_cast<TCachedIFM*>(FindObject(key));
        // Marks the list as changed for both branches; TIFMDBItem::SaveToStream skips the forms
        // file of an unmodified list.
        SetModified(true);
        if (!item) {
            auto created = std::make_unique<TCachedIFM>();
            created->SetData(definition, parts, solId, lastUpdate, user, location, langId);
            // The item gets its data first, so that it has its key when it enters the list.
            // Ownership is given up only after Insert returns: if Insert throws, the unique_ptr
            // still frees the item.
            Insert(created.get());
            static_cast<void>(created.release());
            return 0;
        }
        // Same key: the newer form (or the other form of a colliding digest)
        // takes the place.
        item->SetData(definition, parts, solId, lastUpdate, user, location, langId);
        return 2;
    } catch (const std::exception&) {
        return kFailed;
    }
}

// ---- TIFMDBItem ----

TIFMDBItem::TIFMDBItem() : forms_(std::make_unique<TCachedIFMList>()) {}

std::string TIFMDBItem::MakeKey(std::string_view server, std::string_view port, std::string_view database,
                                std::string_view alias) {
    std::string text(server);
    // The port 4050 is left out of the key: server "srv" contributes "srv" with port 4050, but
    // "srv_4051" with port 4051.
    if (port != "4050") text += "_" + std::string(port);
    return CacheDigest(text + std::string(database) + std::string(alias));
}

void TIFMDBItem::SetData(std::string_view server, std::string_view port, std::string_view alias,
                         std::string_view database) {
    Server = Cut255(server);
    Port = Cut255(port);
    Alias = Cut255(alias);
    Database = Cut255(database);
    // Other connection data means another key and so another forms file; the forms in memory
    // belong to the old one and are dropped, and GetForms reads again.
    forms_->Clear();
    FormsLoaded = false;
    key_ = MakeKey(Server, Port, Database, Alias);
    Notify(coeBeforeChange);
}

std::string TIFMDBItem::GetFileName() const {
    std::string name = key_;
    // Base64 may contain a slash, which would split the file name into folders. Its standard
    // alphabet has no underscore, so the replacement does not make two different keys share a
    // name.
    for (char& c : name)
        if (c == '\\' || c == '/' || c == '.') c = '_';
    return name + ".IFL3";
}

std::string TIFMDBItem::cacheFolder() const {
    // An item owned by a database list uses that list's folder; an item outside such a list falls
    // back to the client's cache folder.
    const auto* list = dynamic_cast<const TIFMDBList*>(Owner());
    return list ? list->CacheFolder() : ClientFolders().CacheFolder;
}

TCachedIFMList& TIFMDBItem::GetForms() {
    if (FormsLoaded) return *forms_;
    const fs::path file = fs::path(cacheFolder()) / GetFileName();
    std::error_code ec;
    // FormsLoaded stays false while there is no file, so a later call looks for it again.
    if (!fs::exists(file, ec)) return *forms_;
    // Set before the read, so a file that turns out damaged is not tried again on the next call.
    FormsLoaded = true;
    bool damaged = false;
    try {
        std::ifstream in(file, std::ios::binary);
        damaged = !in || forms_->LoadFromStream(in) == csrError;
    } catch (const std::exception&) {
        damaged = true;
    }
    // The input stream was closed at the end of the try block, which Windows needs before the file
    // can be deleted. Using ec keeps a failed delete from throwing; the list is emptied in either
    // case, including what was read before the damage.
    if (damaged) {
        fs::remove(file, ec);
        forms_->Clear();
    }
    return *forms_;
}

int TIFMDBItem::SaveToStream(std::ostream& stream) const {
    try {
        PutShort(stream, Server);
        PutShort(stream, Port);
        PutShort(stream, Database);
        PutShort(stream, Alias);
        if (!stream) return kFailed;
        // Opening the file truncates it, so unchanged forms must not get that far: a list that
        // GetForms has not filled yet is empty and would wipe the stored forms.
        if (!forms_->Modified()) return kOk;
        const std::string folder = cacheFolder();
        ForceFolder(folder);
        std::ofstream out(fs::path(folder) / GetFileName(), std::ios::binary | std::ios::trunc);
        if (!out || forms_->SaveToStream(out) != csrDone) return kFailed;
        // Closing flushes the buffer, so a write error such as a full disk may show only now;
        // hence the second look at the stream.
        out.close();
        return out ? kOk : kFailed;
    } catch (const std::exception&) {
        return kFailed;
    }
}

int TIFMDBItem::LoadFromStream(std::istream& stream) {
    try {
        if (!GetShort(stream, Server) || !GetShort(stream, Port) || !GetShort(stream, Database) ||
            !GetShort(stream, Alias))
            return kFailed;
        // Only the connection texts are read here. The forms wait for the first GetForms, which
        // finds their file through the new key.
        forms_->Clear();
        FormsLoaded = false;
        key_ = MakeKey(Server, Port, Database, Alias);
        return kOk;
    } catch (const std::exception&) {
        return kFailed;
    }
}

bool TIFMDBItem::Assign(const TCachedKeyObject& from) {
    const auto* other = dynamic_cast<const TIFMDBItem*>(&from);
    if (!other) return false;
    // The forms are not copied: SetData empties this item's list, and GetForms reads it from the
    // file of the same key.
    SetData(other->Server, other->Port, other->Alias, other->Database);
    return true;
}

// ---- TIFMDBList ----

std::string TIFMDBList::CacheFolder() const { return folder_.empty() ? ClientFolders().CacheFolder : folder_; }

bool TIFMDBList::WriteHeader(std::ostream& stream) {
    stream.write(kDatabasesHeader.data(), static_cast<std::streamsize>(kDatabasesHeader.size()));
    return static_cast<bool>(stream);
}

bool TIFMDBList::CheckHeader(std::istream& stream) { return CheckHeaderText(stream, kDatabasesHeader); }

std::unique_ptr<TObjectClassLoader> TIFMDBList::CreateLoader() {
    return std::make_unique<TTypeByteLoader<TIFMDBItem>>();
}

// The list keeps ownership of the returned item. Null means that adding failed with an exception;
// forms() asserts against it.
TIFMDBItem* TIFMDBList::FindOrAdd(const TConnectionRec* connection) {
    KxAssert(connection != nullptr, "The form cache needs the connection of the form.");
    const std::string server = connection->Server, port = connection->Port;
    const std::string database = connection->DatabaseName, alias = connection->Alias;
    // SetData computes the stored key from cut texts, so the search must cut them as well, or a
    // long name would be added again on every call.
    const std::string key = TIFMDBItem::MakeKey(Cut255(server), Cut255(port), Cut255(database), Cut255(alias));
    if (auto* item = dynamic_cast<TIFMDBItem*>(FindObject(key))) return item;
    try {
        auto item = std::make_unique<TIFMDBItem>();
        item->SetData(server, port, alias, database);
        Insert(item.get());
        return item.release();
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool TIFMDBList::LoadFromCache() {
    const fs::path file = fs::path(CacheFolder()) / std::string(kDatabasesFile);
    std::error_code ec;
    // With no file yet, as on a first start, the list stays as it is and the result is false.
    if (!fs::exists(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    return in && LoadFromStream(in) == csrDone;
}

// Each database item writes its changed forms file while its own record is saved, so no separate
// step is needed for the forms.
bool TIFMDBList::SaveToCache() {
    const std::string folder = CacheFolder();
    ForceFolder(folder);
    std::ofstream out(fs::path(folder) / std::string(kDatabasesFile), std::ios::binary | std::ios::trunc);
    return out && SaveToStream(out) == csrDone;
}

TIFMDBList& IFMDBList() {
    // Starts out empty; the stored databases come in only through LoadFromCache.
    static TIFMDBList list;
    return list;
}

// ---- TCachedUserFormTemplate ----

bool TCachedUserFormTemplate::ReadCacheKey(std::string& langId, std::string& location, int32_t& solId,
                                           std::string& lastUpdate, std::string& user) const {
    // All outputs are reset first, so a false result leaves no values of an earlier template
    // behind.
    langId.clear();
    location.clear();
    lastUpdate.clear();
    user.clear();
    solId = 0;
    const XmlNode root = Root();
    if (!root) return false;
    lastUpdate = root.attr("last_update");
    // Without a time of update a cached copy cannot be judged current, so such a template takes no
    // part in caching.
    if (lastUpdate.empty()) return false;
    KxAssert(root.hasAttr("langid") && root.hasAttr("location"),
             "A cached form template needs its langid and location.");
    langId = root.attr("langid");
    location = root.attr("location");
    user = root.attr("user");
    // A missing attribute leaves 0, while -1 is the fallback handed to GetAttributeInt. Both go
    // into the key as they are.
    if (root.hasAttr("sol")) solId = GetAttributeInt(root, "sol", -1);
    return true;
}

TCachedIFMList& TCachedUserFormTemplate::forms() {
    // Looked up on every call, so a database seen for the first time gets its entry here and
    // GetForms can read its file.
    TIFMDBItem* database = databases_->FindOrAdd(connection_);
    KxAssert(database != nullptr, "The form cache has no entry for the form's database.");
    return database->GetForms();
}

// Copies the cached parts into a FORM document and also rearranges the live template: root
// children EVENTS, X, MAIN become X, MAIN, SCRIPTS, EVENTS.
std::string TCachedUserFormTemplate::extractParts() {
    XmlDocument parts = XmlDocument::Create("FORM");
    XmlNode root = Root();
    for (std::string_view name : kCachedParts) {
        XmlNode element = root.child(name);
        // A missing part is created empty, so the cached copy has all three and a later restore
        // replaces each of them.
        if (!element) element = root.appendChild(name);
        AppendClone(element, parts.root());
        // The part ends up as the last child, as it does in the cache.
        xmlUnlinkNode(element.raw());
        // The node was taken out of its old place among the siblings first; adding it while still
        // linked would corrupt the chain.
        xmlAddChild(root.raw(), element.raw());
    }
    std::string bytes;
    SaveXMLDocumentToStream(parts, bytes);
    return bytes;
}

void TCachedUserFormTemplate::restoreParts(std::string_view bytes) {
    std::string error;
    const XmlDocument parts = LoadXMLDocumentFromStreamEx(bytes, error);
    if (!parts.root()) throw ETemplateError("Invalid XML from IFM cache");
    XmlNode root = Root();
    // The bytes can be the FORM document of extractParts or the whole template stored by
    // GetFormDefinition. Both hold the parts directly below the root, and only these three names
    // are taken over.
    for (std::string_view name : kCachedParts) {
        const XmlNode cached = parts.root().child(name);
        if (!cached) continue;
        if (XmlNode current = root.child(name)) {
            // The cached node belongs to the parts document, which is freed on return, so the
            // template needs a deep copy made for its own document.
            xmlNode* copy = xmlDocCopyNode(cached.raw(), Document().raw(), 1);
            xmlNode* old = current.raw();
            xmlReplaceNode(old, copy);
            // xmlReplaceNode only unlinks the old node; without this call it would leak.
            xmlFreeNode(old);
        } else {
            AppendClone(cached, root);
        }
    }
}

void TCachedUserFormTemplate::LoadFromStream(std::string_view stream, bool clearLocation) {
    // The base class has to parse first: ParseError and the root attributes read below come from
    // its result.
    TUserFormTemplate::LoadFromStream(stream, clearLocation);
    if (ParseError().ErrorCode != 0)
        throw ETemplateError("Invalid XML, parse Error " + std::to_string(ParseError().ErrorCode) + " " +
                             ParseError().Reason);
    std::string langId, location, lastUpdate, user;
    int32_t solId = 0;
    if (!ReadCacheKey(langId, location, solId, lastUpdate, user)) return;
    TCachedIFMList& list = forms();
    TCachedIFM* item = nullptr;
    // The key finds the form, and last_update decides whether the copy is current. When both
    // agree, the cached parts replace those in the template, even if the server sent some.
    if (list.Find(langId, solId, user, location, item) == TCachedIFMList::kFound && item->LastUpdate == lastUpdate) {
        restoreParts(item->PartsXML);
        return;
    }
    // A new or outdated entry is stored with an empty definition, since it has not been extracted
    // yet; GetFormDefinition puts it in later under the same key.
    list.Put("", extractParts(), solId, lastUpdate, user, location, langId);
}

void TCachedUserFormTemplate::GetFormDefinition(std::string& out) {
    if (!HasRoot()) return;
    const XmlNode main = Root().child("MAIN");
    if (!main) throw ETemplateError("Main part of template is not defined.");
    std::string langId, location, lastUpdate, user;
    int32_t solId = 0;
    // A CDATA section means the definition came with the template. It is extracted from there and,
    // if the template has a cache key, stored for the time when the section is absent.
    if (FindCDATASection(main)) {
        TUserFormTemplate::GetFormDefinition(out);
        if (ReadCacheKey(langId, location, solId, lastUpdate, user)) {
            std::string whole;
            SaveXMLDocumentToStream(Document(), whole);
            forms().Put(out, whole, solId, lastUpdate, user, location, langId);
        }
        return;
    }
    TCachedIFM* item = nullptr;
    // The order matters: ReadCacheKey fills the values that Find searches for. An entry with
    // another last_update is passed over, and the call ends in the error below.
    if (ReadCacheKey(langId, location, solId, lastUpdate, user) &&
        forms().Find(langId, solId, user, location, item) == TCachedIFMList::kFound && item->LastUpdate == lastUpdate) {
        out = item->Definition;
        return;
    }
    throw ETemplateError("Main part of template is not defined.");
}

}  // namespace kx
