#pragma once
// The disk cache of user form templates: per database, the parts that
// rarely change (MAIN, SCRIPTS, EVENTS) of every form the client opened, so
// that the server can leave them out when the client's copy is current.
//
// Files in the user's cache folder: "CLI_IFMDB.DBL3" lists the databases;
// each database's forms are in "<its key>.IFL3" (see the record layouts in
// the .cpp). Keys are Base64 CRC-32 digests; a lookup also compares the
// fields, so a digest collision never restores another form.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "client/core/caches/cached_objects.h"
#include "common/templates/forms/form_template.h"

namespace kx {

struct TConnectionRec;

// Base64 of the little-endian CRC-32 of the text's windows-1250 bytes.
std::string CacheDigest(std::string_view text);

class TCachedIFM : public TCachedKeyObject {
public:
    std::string GetStamp() const override { return stamp_; }
    bool CanSave() const override { return true; }
    int SaveToStream(std::ostream& stream) const override;
    int LoadFromStream(std::istream& stream) override;
    std::string GetKey() const override { return key_; }
    bool Assign(const TCachedKeyObject& from) override;
    static std::string MakeKey(std::string_view langId, std::string_view location, std::string_view user, int32_t solId);

    void SetData(std::string_view definition, std::string_view parts, int32_t solId, std::string_view lastUpdate,
                 std::string_view user, std::string_view location, std::string_view langId);
    // Same form: every field of the key equal, not only the digest.
    bool SameForm(std::string_view langId, int32_t solId, std::string_view user, std::string_view location) const;

    std::string LastUpdate, LangID, Location, User;
    int32_t SolID = -1;
    std::string Definition, PartsXML;

private:
    void refreshKeys();
    std::string key_, stamp_;
};

class TCachedIFMList : public TCachedKeyList {
public:
    enum : int { kFound = 3, kNotFound = 4 };
    int Find(std::string_view langId, int32_t solId, std::string_view user, std::string_view location,
             TCachedIFM*& item) const;
    // 0 added, 2 an existing item replaced, 4 on an error.
    int Put(std::string_view definition, std::string_view parts, int32_t solId, std::string_view lastUpdate,
            std::string_view user, std::string_view location, std::string_view langId);

protected:
    bool WriteHeader(std::ostream& stream) override;
    bool CheckHeader(std::istream& stream) override;
    std::unique_ptr<TObjectClassLoader> CreateLoader() override;
};

class TIFMDBItem : public TCachedKeyObject {
public:
    TIFMDBItem();
    std::string GetStamp() const override { return key_; }
    bool CanSave() const override { return true; }
    // Also writes the database's forms file when the forms changed.
    int SaveToStream(std::ostream& stream) const override;
    int LoadFromStream(std::istream& stream) override;
    std::string GetKey() const override { return key_; }
    bool Assign(const TCachedKeyObject& from) override;
    static std::string MakeKey(std::string_view server, std::string_view port, std::string_view database,
                               std::string_view alias);

    void SetData(std::string_view server, std::string_view port, std::string_view alias, std::string_view database);
    // The forms, read from their file at the first call that finds it; a
    // damaged file is deleted and its forms forgotten.
    TCachedIFMList& GetForms();
    std::string GetFileName() const;

    std::string Server, Port, Database, Alias;
    bool FormsLoaded = false;

private:
    std::string cacheFolder() const;
    std::unique_ptr<TCachedIFMList> forms_;
    std::string key_;
};

class TIFMDBList : public TCachedKeyList {
public:
    // The folder of the cache files; the client's cache folder when empty.
    void SetCacheFolder(std::string folder) { folder_ = std::move(folder); }
    std::string CacheFolder() const;
    // The database of a connection, added when missing.
    TIFMDBItem* FindOrAdd(const TConnectionRec* connection);
    bool LoadFromCache();
    bool SaveToCache();

protected:
    bool WriteHeader(std::ostream& stream) override;
    bool CheckHeader(std::istream& stream) override;
    std::unique_ptr<TObjectClassLoader> CreateLoader() override;

private:
    std::string folder_;
};

// The process's database list.
TIFMDBList& IFMDBList();

// The template the form runtime opens: restores the parts that the server
// left out from the cache, and caches the parts it receives.
class TCachedUserFormTemplate : public TUserFormTemplate {
public:
    explicit TCachedUserFormTemplate(const TConnectionRec* connection, TIFMDBList* databases = nullptr)
        : connection_(connection), databases_(databases ? databases : &IFMDBList()) {}

    // Raises ETemplateError "Invalid XML, parse Error <code> <reason>" and
    // "Invalid XML from IFM cache".
    void LoadFromStream(std::string_view stream, bool clearLocation = true) override;
    void GetFormDefinition(std::string& out) override;
    // False without last_update.
    bool ReadCacheKey(std::string& langId, std::string& location, int32_t& solId, std::string& lastUpdate,
                      std::string& user) const;

private:
    TCachedIFMList& forms();
    std::string extractParts();
    void restoreParts(std::string_view parts);

    const TConnectionRec* connection_;
    TIFMDBList* databases_;
};

}  // namespace kx
