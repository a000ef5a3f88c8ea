#pragma once
// The plug-in's data box records: an account (TDBMailvault), a contact, the
// owner of one data box (TVXContact), and a message (TVXMessage). Setters
// raise a property's change flag and Modified only when the value changes;
// nothing clears a flag. The published properties of each class are a
// static table (name, kind, getter, setter), which the message files walk.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/xml/xml_document.h"
#include "vx/vx_types.h"

namespace mailvault {

class TKX_SettingMailvault;

using TDateTime = double;

enum class TPropertyKind { Text, Int32, Int64, Boolean, DateTime, DbType };
using TPropertyValue = std::variant<std::string, int64_t, bool, double>;

template <typename T>
struct TPublishedProperty {
    const char* name;
    TPropertyKind kind;
    TPropertyValue (*get)(const T&);
    void (*set)(T&, const TPropertyValue&);
};

struct TRecordKey {
    int32_t SolID = 0;
    int32_t ID = 0;
    bool operator==(const TRecordKey&) const = default;
};

// ---- Account ----

class TDBMailvault {
public:
    TRecordKey ObjectKey;
    std::string ObjectName;
    std::string dbID;
    std::string UserName;
    std::string Password;  // plain, in memory only

    // Password in the stored form.
    std::string PasswordCrypt() const;
    // Fills the account from one row R of a DATASET document; of PASS and
    // PASS_CRYPT the later one wins.
    void ReadFromRow(const kx::XmlNode& row);
};

// ---- Contact ----

class TVXContact {
public:
    static constexpr size_t kFlagCount = 27;

    bool Modified = false;
    std::array<bool, kFlagCount> Changed{};

    TRecordKey ObjectKey;  // (0, 0): not stored yet
    TRecordKey ClassKey;
    std::string Name;
    bool Checked = false;

#define MV_CONTACT_TEXT(idx, prop)                                      \
    const std::string& prop() const { return prop##_; }                 \
    void Set_##prop(std::string_view v) { SetValue(idx, prop##_, std::string(v)); }
#define MV_CONTACT_VALUE(idx, prop, T)                                  \
    T prop() const { return prop##_; }                                  \
    void Set_##prop(T v) { SetValue(idx, prop##_, v); }
    MV_CONTACT_TEXT(0, dbID)
    MV_CONTACT_VALUE(1, dbType, TVXDbType)
    MV_CONTACT_TEXT(2, ic)
    MV_CONTACT_TEXT(3, pnFirstName)
    MV_CONTACT_TEXT(4, pnMiddleName)
    MV_CONTACT_TEXT(5, pnLastName)
    MV_CONTACT_TEXT(6, pnLastNameAtBirth)
    MV_CONTACT_TEXT(7, firmName)
    MV_CONTACT_VALUE(8, biDate, TDateTime)
    MV_CONTACT_TEXT(9, biCity)
    MV_CONTACT_TEXT(10, biCounty)
    MV_CONTACT_TEXT(11, biState)
    MV_CONTACT_TEXT(12, adCity)
    MV_CONTACT_TEXT(13, adStreet)
    MV_CONTACT_TEXT(14, adNumberInStreet)
    MV_CONTACT_TEXT(15, adNumberInMunicipality)
    MV_CONTACT_TEXT(16, adZipCode)
    MV_CONTACT_TEXT(17, adState)
    MV_CONTACT_TEXT(18, nationality)
    MV_CONTACT_TEXT(19, email)
    MV_CONTACT_TEXT(20, telNumber)
    MV_CONTACT_TEXT(21, identifier)
    MV_CONTACT_TEXT(22, registryCode)
    MV_CONTACT_VALUE(23, dbState, int32_t)
    MV_CONTACT_VALUE(24, dbEffectiveOVM, bool)
    MV_CONTACT_VALUE(25, dbOpenAddressing, bool)
    MV_CONTACT_VALUE(26, IsSearchMailvault, bool)
#undef MV_CONTACT_TEXT
#undef MV_CONTACT_VALUE

    static const std::vector<TPublishedProperty<TVXContact>>& Properties();

    virtual ~TVXContact() = default;
    virtual void AssignFromOwnerInfo(const TVXOwnerInfo& info);

    // Storage in the system database (record_storage.cpp): the fields from
    // a DATASET of the object's property rows, without change flags; the
    // DBSETUP script of the changes, empty when nothing is to be stored.
    // A save whose settings lack the class or the folder raises with the
    // settings check's text and gives nothing.
    void LoadFromProperties(std::string_view rows, const TKX_SettingMailvault& settings);
    std::string SaveScript(const TKX_SettingMailvault& settings);
    // Every text as a new copy; release them with ReleaseOwnerInfoTexts.
    virtual void AssignToOwnerInfo(TVXOwnerInfo& info) const;

private:
    template <typename T>
    void SetValue(size_t flag, T& field, const T& value) {
        if (field == value)
            return;
        field = value;
        Changed[flag] = true;
        Modified = true;
    }

    std::string dbID_, ic_, pnFirstName_, pnMiddleName_, pnLastName_, pnLastNameAtBirth_, firmName_;
    TVXDbType dbType_ = vxFO;
    TDateTime biDate_ = 0;
    std::string biCity_, biCounty_, biState_, adCity_, adStreet_, adNumberInStreet_, adNumberInMunicipality_,
        adZipCode_, adState_, nationality_, email_, telNumber_, identifier_, registryCode_;
    int32_t dbState_ = 0;
    bool dbEffectiveOVM_ = false, dbOpenAddressing_ = false, IsSearchMailvault_ = false;
};

void ReleaseOwnerInfoTexts(TVXOwnerInfo& info);

// ---- Message ----

// An attachment as the message owns it.
struct TVXFileData {
    std::string XMLContent;
    std::string EncodedContent;
    std::u16string MimeType;
    TVXFileMetaType FileMetaType = vx_main;
    std::u16string FileGuid, UpFileGuid, FileDescr, Format;

    static TVXFileData FromRecord(const TVXFile& file);
    bool operator==(const TVXFileData&) const = default;
};

struct TVXEventData {
    TDateTime Time = 0;
    std::string Descr;
    bool operator==(const TVXEventData&) const = default;
};

struct TVXRecipientData {
    std::string dbIDRecipient, dmRecipientOrgUnit;
    int32_t dmRecipientOrgUnitNum = 0;
    std::string dmToHands;
};

struct TVXMultipleStatusData {
    std::string dmID, StatusCode, StatusMessage;
};

class TVXMessage {
public:
    static constexpr size_t kFlagCount = 33;
    static constexpr size_t kFilesFlag = 30, kEventsFlag = 31, kTypeFlag = 32;

    bool Modified = false;
    std::array<bool, kFlagCount> Changed{};

    std::vector<TVXFileData> Files;
    std::vector<TVXEventData> Events;
    std::vector<TVXRecipientData> Recipients;
    std::vector<TVXMultipleStatusData> MultipleStatus;
    TRecordKey ObjectKey;
    TRecordKey ClassKey;
    std::string Name;
    bool Checked = false;
    bool Sent = false;
    const TDBMailvault* Account = nullptr;  // not owned
    bool Multiple = false;

#define MV_MSG_TEXT(idx, prop)                                          \
    const std::string& prop() const { return prop##_; }                 \
    void Set_##prop(std::string_view v) { SetValue(idx, prop##_, std::string(v)); }
#define MV_MSG_VALUE(idx, prop, T)                                      \
    T prop() const { return prop##_; }                                  \
    void Set_##prop(T v) { SetValue(idx, prop##_, v); }
    MV_MSG_TEXT(0, dmID)
    MV_MSG_TEXT(1, dbIDSender)
    MV_MSG_TEXT(2, dmSender)
    MV_MSG_TEXT(3, dmSenderAddress)
    MV_MSG_VALUE(4, dmSenderType, int64_t)
    MV_MSG_TEXT(5, dmRecipient)
    MV_MSG_TEXT(6, dmRecipientAddress)
    MV_MSG_VALUE(7, dmAmbiguousRecipient, bool)
    MV_MSG_TEXT(8, dmSenderOrgUnit)
    MV_MSG_VALUE(9, dmSenderOrgUnitNum, int32_t)
    MV_MSG_TEXT(10, dbIDRecipient)
    MV_MSG_TEXT(11, dmRecipientOrgUnit)
    MV_MSG_VALUE(12, dmRecipientOrgUnitNum, int32_t)
    MV_MSG_TEXT(13, dmToHands)
    MV_MSG_TEXT(14, dmAnnotation)
    MV_MSG_TEXT(15, dmRecipientRefNumber)
    MV_MSG_TEXT(16, dmSenderRefNumber)
    MV_MSG_TEXT(17, dmRecipientIdent)
    MV_MSG_TEXT(18, dmSenderIdent)
    MV_MSG_VALUE(19, dmLegalTitleLaw, int32_t)
    MV_MSG_VALUE(20, dmLegalTitleYear, int32_t)
    MV_MSG_TEXT(21, dmLegalTitleSect)
    MV_MSG_TEXT(22, dmLegalTitlePar)
    MV_MSG_TEXT(23, dmLegalTitlePoint)
    MV_MSG_VALUE(24, dmPersonalDelivery, bool)
    MV_MSG_VALUE(25, dmAllowSubstDelivery, bool)
    MV_MSG_VALUE(26, dmMessageStatus, int64_t)
    MV_MSG_VALUE(27, dmAttachmentSize, int64_t)
    MV_MSG_VALUE(28, dmDeliveryTime, TDateTime)
    MV_MSG_VALUE(29, dmAcceptanceTime, TDateTime)
    MV_MSG_TEXT(32, dmType)
#undef MV_MSG_TEXT
#undef MV_MSG_VALUE

    static const std::vector<TPublishedProperty<TVXMessage>>& Properties();

    virtual ~TVXMessage() = default;

    // Storage in the system database (record_storage.cpp), as for contacts;
    // loadBinaries takes the attachments' contents from DATA_BINARY,
    // saveBinaries writes them.
    void LoadFromProperties(std::string_view rows, bool loadBinaries, const TKX_SettingMailvault& settings);
    std::string SaveScript(bool saveBinaries, const TKX_SettingMailvault& settings);

    // Message files (message_file.cpp): reads a DZB or DZC file; with
    // mergeAttachOnly the values stay and the file's attachments merge into
    // the list. False when the file cannot be opened; a broken file raises
    // EMessageFileError (DZB_EMPTY, DZB_NOT_DZB, DZB_NOT_MESSAGE, DZB_BROKEN_FILE, ...).
    bool LoadFromFile(const std::string& fileName, bool mergeAttachOnly);
    void LoadFromFileFormat(std::string_view bytes, bool mergeAttachOnly);

    virtual void AssignFromEnvelope(const TVXDmEnvelope& e);
    virtual void AssignFromReturnedEnvelope(const TVXReturnedMessageEnvelope& e);
    virtual void AssignFromDelivery(const TVXDelivery& d);
    virtual void AssignFromRecord(const TVXRecord& r);
    virtual void AssignFromDmMessage(const TVXDmMessage& m);
    virtual void AssignFromReturnMessage(const TVXReturnMessage& m);
    virtual void AssignMultipleStatus(const TVXMultipleStatus* items, uint16_t count);
    // New text copies (ReleaseEnvelopeSubTexts); dmOVM stays as the caller set it.
    virtual void AssignToEnvelopeSub(TVXMessageEnvelopeSub& e) const;
    virtual void AssignToMultipleEnvelopeSub(TVXMultipleMessageEnvelopeSub& e) const;
    // Deep copies in arrays from AllocResultArray (ReleaseExportedFiles,
    // ReleaseExportedRecipients); more than 65,535 entries raise.
    virtual void ExportFiles(TVXFile*& files, uint16_t& count) const;
    virtual void ExportRecipients(TVXRecipient*& recipients, uint16_t& count) const;

    size_t AddFile(const TVXFile& file);
    void ReplaceFile(size_t index, const TVXFile& file);
    bool RemoveFile(size_t index);
    void MarkFilesChanged();
    void CopyFrom(const TVXMessage& source);
    // Error lines in order; with lines == nullptr and errors the lines go to
    // the handler of SetSendErrorsHandler (the plug-in's message box).
    bool CheckBeforeSend(std::vector<std::string>* lines) const;

private:
    template <typename T>
    void SetValue(size_t flag, T& field, const T& value) {
        if (field == value)
            return;
        field = value;
        Changed[flag] = true;
        Modified = true;
    }
    template <typename Env>
    void AssignEnvelopeFields(const Env& e);
    void AssignFiles(const TVXFile* files, uint16_t count);

    std::string dmID_, dbIDSender_, dmSender_, dmSenderAddress_;
    int64_t dmSenderType_ = 0;
    std::string dmRecipient_, dmRecipientAddress_;
    bool dmAmbiguousRecipient_ = false;
    std::string dmSenderOrgUnit_;
    int32_t dmSenderOrgUnitNum_ = 0;
    std::string dbIDRecipient_, dmRecipientOrgUnit_;
    int32_t dmRecipientOrgUnitNum_ = 0;
    std::string dmToHands_, dmAnnotation_, dmRecipientRefNumber_, dmSenderRefNumber_, dmRecipientIdent_,
        dmSenderIdent_;
    int32_t dmLegalTitleLaw_ = 0, dmLegalTitleYear_ = 0;
    std::string dmLegalTitleSect_, dmLegalTitlePar_, dmLegalTitlePoint_;
    bool dmPersonalDelivery_ = false, dmAllowSubstDelivery_ = false;
    int64_t dmMessageStatus_ = 0, dmAttachmentSize_ = 0;
    TDateTime dmDeliveryTime_ = 0, dmAcceptanceTime_ = 0;
    std::string dmType_;
};

// Shows the lines of a failed CheckBeforeSend that had no list to fill.
using TSendErrorsHandler = void (*)(const std::vector<std::string>& lines);
void SetSendErrorsHandler(TSendErrorsHandler handler);

void ReleaseEnvelopeSubTexts(TVXMessageEnvelopeSub& e);
void ReleaseMultipleEnvelopeSubTexts(TVXMultipleMessageEnvelopeSub& e);
void ReleaseExportedFiles(TVXFile*& files, uint16_t& count);
void ReleaseExportedRecipients(TVXRecipient*& recipients, uint16_t& count);

// A new zero-terminated copy of a text (ReleaseWideText), null for none.
char16_t* NewWideText(std::string_view utf8);
char16_t* NewWideText(const std::u16string& text);
void ReleaseWideText(char16_t*& text);

}  // namespace mailvault
