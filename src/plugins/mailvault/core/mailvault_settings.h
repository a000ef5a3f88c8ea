#pragma once
// The data box settings of one database: the folders that receive incoming
// and outgoing messages and contacts, the class mappings of their fields,
// the message file folder, the download limit, the trusted certification
// authorities and the groups kept away from stored messages. They live in
// the solution's shared configuration (section "Mailvault.Setting", a row
// per setting); the older form, one Base64 INI value "SETTING" of section
// "MAILVAULT", is still read when the current one is missing or incomplete,
// and never written.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/mailvault/core/object_model.h"

namespace mailvault {

// The section of the current form.
inline constexpr std::string_view kSettingSection = "Mailvault.Setting";

// One reference whose name is still to be read from the database.
struct TNameQuery {
    TObjectDB* Object = nullptr;
    TClassDB* Class = nullptr;
    TPropertyDB* Property = nullptr;
    // The select that reads the name.
    std::string Sql() const;
};

class TKX_SettingMailvault {
public:
    using TErrorEvent = std::function<void(TKX_SettingMailvault&, const std::string&)>;
    using TNotifyEvent = std::function<void(TKX_SettingMailvault&)>;

    TKX_SettingMailvault() = default;
    ~TKX_SettingMailvault();
    TKX_SettingMailvault(const TKX_SettingMailvault&) = delete;
    TKX_SettingMailvault& operator=(const TKX_SettingMailvault&) = delete;

    std::unique_ptr<TObjectMessageIn> InboxLocation;
    std::vector<std::unique_ptr<TObjectMessageOut>> OutboxLocations;
    std::vector<std::unique_ptr<TObjectContact>> ContactLocations;
    std::vector<std::unique_ptr<TClassMessageIn>> MessageInTypes;
    std::vector<std::unique_ptr<TClassMessageOut>> MessageOutTypes;
    std::vector<std::unique_ptr<TClassContact>> ContactTypes;
    bool SavingPlace = true;
    std::string SavingPath;
    int32_t MaxDownMess = 1000;
    bool AutoCreateNewContact = true;
    std::vector<std::string> AuthorizedCA;
    std::vector<std::string> SecureGroups;
    std::deque<TNameQuery> NameQueue;
    bool QueueBusy = false;
    bool Loaded = false;
    // After loading, read the names of every reference.
    bool ResolveNamesAfterLoad = false;

    TErrorEvent OnError;
    TNotifyEvent OnLoaded;
    TNotifyEvent OnSaved;

    // Frees the references, empties the lists, restores the defaults.
    void Clear();
    // Clears and loads; the synchronous form returns after the whole load,
    // the asynchronous one ends with OnError or OnLoaded.
    void Load(bool synchronous, bool resolveNames);
    // Sends the current form; ends with OnError or OnSaved.
    void Save();
    // The lines of what is missing (translated, CR LF ends); true for none.
    bool Validate(std::string& errorText) const;
    // Queues the names of one reference (or, with none, of all of them) and
    // reads them one query at a time.
    void ResolveNames(const TNameQuery* reference = nullptr);

    // The DATASET document of the current form (rows 1 to 12).
    std::string SaveToDataSet() const;
    // Appends what the rows of a current-form document hold; an error
    // while reading raises with the text "Chyba".
    void LoadFromDataSet(std::string_view document);
    // Appends what an older form's stored value (Base64 of an INI text) holds.
    void LoadFromOldForm(std::string_view stored);

    // The mappings of a class key, or none.
    TClassMessageIn* FindMessageInType(int32_t solID, int32_t classID) const;
    TClassMessageOut* FindMessageOutType(int32_t solID, int32_t classID) const;
    TClassContact* FindContactType(int32_t solID, int32_t classID) const;

    // The configuration request texts (sol_id of the data box solution).
    static std::string CurrentFormParams();
    static std::string OldFormParams();

private:
    void LoadCurrentReply(const std::string& name, const std::string& text, const std::string& stream,
                          bool synchronous);
    void LoadOldReply(const std::string& name, const std::string& text, const std::string& stream);
    void FinishLoad();
    void SendNextNameQuery();
    void NameReply(const std::string& name, const std::string& text, const std::string& stream);
    void QueueAll();
    void QueueOne(const TNameQuery& query);
    // Fires OnError when set; true when it was.
    bool Fail(const std::string& errorText);
};

// The settings' list access (folders and mappings): Add appends an object
// not yet in the list (true when it did; the list then owns it), Get gives
// none out of range, Remove frees an object of the list.
template <typename T>
bool ListAdd(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> item) {
    for (const auto& i : list)
        if (i == item) return false;
    if (!item) return false;
    list.push_back(std::move(item));
    return true;
}
template <typename T>
T* ListGet(const std::vector<std::unique_ptr<T>>& list, size_t index) {
    return index < list.size() ? list[index].get() : nullptr;
}
template <typename T>
bool ListRemove(std::vector<std::unique_ptr<T>>& list, const T* item) {
    return std::erase_if(list, [item](const auto& i) { return i.get() == item; }) > 0;
}

// The library's settings object (created on first use, emptied whenever
// the client's connection changes).
std::unique_ptr<TKX_SettingMailvault>& MailvaultSettings();
// Creates the settings when none exist, loads them synchronously unless
// loaded, and answers Validate's result.
bool LoadMailvaultSettings(std::string* errorText = nullptr);
// What a change of the client's connection does to the settings.
void ResetMailvaultSettings();
// Whether a load's error text says no more than that the database holds no
// settings yet: the server's failure reply to the older form without a message.
bool SettingsNotStored(const std::string& errorText);

}  // namespace mailvault
