#include "plugins/mailvault/core/mailvault_records.h"

#include <cstring>

#include "common/files/password_form.h"
#include "common/text/code_pages.h"
#include "plugins/mailvault/core/vx_binding.h"

namespace mailvault {
namespace {

std::string Utf8(const char16_t* text) {
    return text == nullptr ? std::string() : kx::WideStringToString(std::u16string_view(text), kx::kCodePageUtf8);
}
std::u16string Wide(const char16_t* text) { return text == nullptr ? std::u16string() : std::u16string(text); }

int32_t RowInt(const std::string& text) {
    try {
        size_t used = 0;
        long long v = std::stoll(text, &used);
        return used == text.size() ? static_cast<int32_t>(v) : 0;
    } catch (...) {
        return 0;
    }
}

TPropertyValue TextValue(const std::string& s) { return s; }
std::string AsText(const TPropertyValue& v) {
    if (const std::string* s = std::get_if<std::string>(&v))
        return *s;
    return {};
}
int64_t AsInt(const TPropertyValue& v) {
    if (const int64_t* i = std::get_if<int64_t>(&v))
        return *i;
    if (const bool* b = std::get_if<bool>(&v))
        return *b ? 1 : 0;
    return 0;
}
bool AsBool(const TPropertyValue& v) { return AsInt(v) != 0; }
double AsDouble(const TPropertyValue& v) {
    if (const double* d = std::get_if<double>(&v))
        return *d;
    return static_cast<double>(AsInt(v));
}

void CopyBlock(uint8_t*& target, int32_t& length, const std::string& bytes) {
    void* block = nullptr;
    AllocResultArray(&block, 0, static_cast<int32_t>(bytes.size()), 1);
    if (!bytes.empty())
        std::memcpy(block, bytes.data(), bytes.size());
    target = static_cast<uint8_t*>(block);
    length = static_cast<int32_t>(bytes.size());
}

TSendErrorsHandler gSendErrorsHandler = nullptr;

void CheckListSize(size_t count, const char* what) {
    if (count > 0xFFFF)
        throw kx::EKxError(std::string("Range check error: ") + std::to_string(count) + " " + what +
                           " do not fit a data box list.");
}

}  // namespace

void SetSendErrorsHandler(TSendErrorsHandler handler) { gSendErrorsHandler = handler; }

char16_t* NewWideText(const std::u16string& text) {
    auto* copy = new char16_t[text.size() + 1];
    std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
    copy[text.size()] = 0;
    return copy;
}
char16_t* NewWideText(std::string_view utf8) { return NewWideText(kx::UTF8ToWide(utf8)); }
void ReleaseWideText(char16_t*& text) {
    delete[] text;
    text = nullptr;
}

// ---- Account ----

std::string TDBMailvault::PasswordCrypt() const { return kx::ScrambleText(Password); }

void TDBMailvault::ReadFromRow(const kx::XmlNode& row) {
    for (const kx::XmlNode& c : row.children()) {
        std::string name = c.name();
        std::string text = c.text();
        if (name == "SOL_ID")
            ObjectKey.SolID = RowInt(text);
        else if (name == "OBJECT_ID")
            ObjectKey.ID = RowInt(text);
        else if (name == "NAME")
            ObjectName = text;
        else if (name == "MAILVAULT")
            dbID = text;
        else if (name == "UNAME")
            UserName = text;
        else if (name == "PASS")
            Password = text;
        else if (name == "PASS_CRYPT")
            Password = text.empty() ? text : kx::UnscrambleText(text);
    }
}

// ---- Contact ----

#define MV_PROP_TEXT(T, prop) \
    {#prop, TPropertyKind::Text, [](const T& r) -> TPropertyValue { return TextValue(r.prop()); }, \
     [](T& r, const TPropertyValue& v) { r.Set_##prop(AsText(v)); }}
#define MV_PROP_INT(T, prop, kind, CT) \
    {#prop, TPropertyKind::kind, [](const T& r) -> TPropertyValue { return static_cast<int64_t>(r.prop()); }, \
     [](T& r, const TPropertyValue& v) { r.Set_##prop(static_cast<CT>(AsInt(v))); }}
#define MV_PROP_BOOL(T, prop) \
    {#prop, TPropertyKind::Boolean, [](const T& r) -> TPropertyValue { return r.prop(); }, \
     [](T& r, const TPropertyValue& v) { r.Set_##prop(AsBool(v)); }}
#define MV_PROP_DATE(T, prop) \
    {#prop, TPropertyKind::DateTime, [](const T& r) -> TPropertyValue { return r.prop(); }, \
     [](T& r, const TPropertyValue& v) { r.Set_##prop(AsDouble(v)); }}

const std::vector<TPublishedProperty<TVXContact>>& TVXContact::Properties() {
    using C = TVXContact;
    static const std::vector<TPublishedProperty<C>> table = {
        MV_PROP_TEXT(C, dbID), MV_PROP_INT(C, dbType, DbType, TVXDbType), MV_PROP_TEXT(C, ic),
        MV_PROP_TEXT(C, pnFirstName), MV_PROP_TEXT(C, pnMiddleName), MV_PROP_TEXT(C, pnLastName),
        MV_PROP_TEXT(C, pnLastNameAtBirth), MV_PROP_TEXT(C, firmName), MV_PROP_DATE(C, biDate),
        MV_PROP_TEXT(C, biCity), MV_PROP_TEXT(C, biCounty), MV_PROP_TEXT(C, biState), MV_PROP_TEXT(C, adCity),
        MV_PROP_TEXT(C, adStreet), MV_PROP_TEXT(C, adNumberInStreet), MV_PROP_TEXT(C, adNumberInMunicipality),
        MV_PROP_TEXT(C, adZipCode), MV_PROP_TEXT(C, adState), MV_PROP_TEXT(C, nationality), MV_PROP_TEXT(C, email),
        MV_PROP_TEXT(C, telNumber), MV_PROP_TEXT(C, identifier), MV_PROP_TEXT(C, registryCode),
        MV_PROP_INT(C, dbState, Int32, int32_t), MV_PROP_BOOL(C, dbEffectiveOVM), MV_PROP_BOOL(C, dbOpenAddressing),
        MV_PROP_BOOL(C, IsSearchMailvault),
    };
    return table;
}

void TVXContact::AssignFromOwnerInfo(const TVXOwnerInfo& i) {
    Set_dbID(Utf8(i.dbId));
    Set_dbType(i.dbType);
    Set_ic(Utf8(i.ic));
    Set_pnFirstName(Utf8(i.pnFirstName));
    Set_pnMiddleName(Utf8(i.pnMiddleName));
    Set_pnLastName(Utf8(i.pnLastName));
    Set_pnLastNameAtBirth(Utf8(i.pnLastNameAtBirth));
    Set_firmName(Utf8(i.firmName));
    Set_biDate(i.biDate);
    Set_biCity(Utf8(i.biCity));
    Set_biCounty(Utf8(i.biCounty));
    Set_biState(Utf8(i.biState));
    Set_adCity(Utf8(i.adCity));
    Set_adStreet(Utf8(i.adStreet));
    Set_adNumberInStreet(Utf8(i.adNumberInStreet));
    Set_adNumberInMunicipality(Utf8(i.adNumberInMunicipality));
    Set_adZipCode(Utf8(i.adZipCode));
    Set_adState(Utf8(i.adState));
    Set_nationality(Utf8(i.nationality));
    Set_email(Utf8(i.email));
    Set_telNumber(Utf8(i.telNumber));
    Set_identifier(Utf8(i.identifier));
    Set_registryCode(Utf8(i.registryCode));
    Set_dbState(i.dbState);
    Set_dbEffectiveOVM(i.dbEffectiveOVM != 0);
    Set_dbOpenAddressing(i.dbOpenAddressing != 0);
}

void TVXContact::AssignToOwnerInfo(TVXOwnerInfo& i) const {
    i.dbId = NewWideText(dbID());
    i.dbType = dbType();
    i.ic = NewWideText(ic());
    i.pnFirstName = NewWideText(pnFirstName());
    i.pnMiddleName = NewWideText(pnMiddleName());
    i.pnLastName = NewWideText(pnLastName());
    i.pnLastNameAtBirth = NewWideText(pnLastNameAtBirth());
    i.firmName = NewWideText(firmName());
    i.biDate = biDate();
    i.biCity = NewWideText(biCity());
    i.biCounty = NewWideText(biCounty());
    i.biState = NewWideText(biState());
    i.adCity = NewWideText(adCity());
    i.adStreet = NewWideText(adStreet());
    i.adNumberInStreet = NewWideText(adNumberInStreet());
    i.adNumberInMunicipality = NewWideText(adNumberInMunicipality());
    i.adZipCode = NewWideText(adZipCode());
    i.adState = NewWideText(adState());
    i.nationality = NewWideText(nationality());
    i.email = NewWideText(email());
    i.telNumber = NewWideText(telNumber());
    i.identifier = NewWideText(identifier());
    i.registryCode = NewWideText(registryCode());
    i.dbState = dbState();
    i.dbEffectiveOVM = dbEffectiveOVM() ? 1 : 0;
    i.dbOpenAddressing = dbOpenAddressing() ? 1 : 0;
}

void ReleaseOwnerInfoTexts(TVXOwnerInfo& i) {
    for (char16_t** t : {&i.dbId, &i.ic, &i.pnFirstName, &i.pnMiddleName, &i.pnLastName, &i.pnLastNameAtBirth,
                         &i.firmName, &i.biCity, &i.biCounty, &i.biState, &i.adCity, &i.adStreet,
                         &i.adNumberInStreet, &i.adNumberInMunicipality, &i.adZipCode, &i.adState, &i.nationality,
                         &i.email, &i.telNumber, &i.identifier, &i.registryCode})
        ReleaseWideText(*t);
}

// ---- Message ----

TVXFileData TVXFileData::FromRecord(const TVXFile& f) {
    TVXFileData d;
    if (f.dmXMLContent != nullptr && f.dmXMLContentLen > 0)
        d.XMLContent.assign(reinterpret_cast<const char*>(f.dmXMLContent), static_cast<size_t>(f.dmXMLContentLen));
    if (f.dmEncodedContent != nullptr && f.dmEncodedContentLen > 0)
        d.EncodedContent.assign(reinterpret_cast<const char*>(f.dmEncodedContent),
                                static_cast<size_t>(f.dmEncodedContentLen));
    d.MimeType = Wide(f.dmMimeType);
    d.FileMetaType = f.dmFileMetaType;
    d.FileGuid = Wide(f.dmFileGuid);
    d.UpFileGuid = Wide(f.dmUpFileGuid);
    d.FileDescr = Wide(f.dmFileDescr);
    d.Format = Wide(f.dmFormat);
    return d;
}

const std::vector<TPublishedProperty<TVXMessage>>& TVXMessage::Properties() {
    using M = TVXMessage;
    static const std::vector<TPublishedProperty<M>> table = {
        MV_PROP_TEXT(M, dmID), MV_PROP_TEXT(M, dbIDSender), MV_PROP_TEXT(M, dmSender),
        MV_PROP_TEXT(M, dmSenderAddress), MV_PROP_INT(M, dmSenderType, Int64, int64_t), MV_PROP_TEXT(M, dmRecipient),
        MV_PROP_TEXT(M, dmRecipientAddress), MV_PROP_BOOL(M, dmAmbiguousRecipient), MV_PROP_TEXT(M, dmSenderOrgUnit),
        MV_PROP_INT(M, dmSenderOrgUnitNum, Int32, int32_t), MV_PROP_TEXT(M, dbIDRecipient),
        MV_PROP_TEXT(M, dmRecipientOrgUnit), MV_PROP_INT(M, dmRecipientOrgUnitNum, Int32, int32_t),
        MV_PROP_TEXT(M, dmToHands), MV_PROP_TEXT(M, dmAnnotation), MV_PROP_TEXT(M, dmRecipientRefNumber),
        MV_PROP_TEXT(M, dmSenderRefNumber), MV_PROP_TEXT(M, dmRecipientIdent), MV_PROP_TEXT(M, dmSenderIdent),
        MV_PROP_INT(M, dmLegalTitleLaw, Int32, int32_t), MV_PROP_INT(M, dmLegalTitleYear, Int32, int32_t),
        MV_PROP_TEXT(M, dmLegalTitleSect), MV_PROP_TEXT(M, dmLegalTitlePar), MV_PROP_TEXT(M, dmLegalTitlePoint),
        MV_PROP_BOOL(M, dmPersonalDelivery), MV_PROP_BOOL(M, dmAllowSubstDelivery),
        MV_PROP_INT(M, dmMessageStatus, Int64, int64_t), MV_PROP_INT(M, dmAttachmentSize, Int64, int64_t),
        MV_PROP_DATE(M, dmDeliveryTime), MV_PROP_DATE(M, dmAcceptanceTime), MV_PROP_TEXT(M, dmType),
    };
    return table;
}

#undef MV_PROP_TEXT
#undef MV_PROP_INT
#undef MV_PROP_BOOL
#undef MV_PROP_DATE

template <typename Env>
void TVXMessage::AssignEnvelopeFields(const Env& e) {
    Set_dmID(Utf8(e.dmId));
    Set_dbIDSender(Utf8(e.dbIDSender));
    Set_dmSender(Utf8(e.dmSender));
    Set_dmSenderAddress(Utf8(e.dmSenderAddress));
    Set_dmSenderType(e.dmSenderType);
    Set_dmRecipient(Utf8(e.dmRecipient));
    Set_dmRecipientAddress(Utf8(e.dmRecipientAddress));
    Set_dmAmbiguousRecipient(e.dmAmbiguousRecipient != 0);
    Set_dmSenderOrgUnit(Utf8(e.dmSenderOrgUnit));
    Set_dmSenderOrgUnitNum(e.dmSenderOrgUnitNum);
    Set_dbIDRecipient(Utf8(e.dbIDRecipient));
    Set_dmRecipientOrgUnit(Utf8(e.dmRecipientOrgUnit));
    Set_dmRecipientOrgUnitNum(e.dmRecipientOrgUnitNum);
    Set_dmToHands(Utf8(e.dmToHands));
    Set_dmAnnotation(Utf8(e.dmAnnotation));
    Set_dmRecipientRefNumber(Utf8(e.dmRecipientRefNumber));
    Set_dmSenderRefNumber(Utf8(e.dmSenderRefNumber));
    Set_dmRecipientIdent(Utf8(e.dmRecipientIdent));
    Set_dmSenderIdent(Utf8(e.dmSenderIdent));
    Set_dmLegalTitleLaw(e.dmLegalTitleLaw);
    Set_dmLegalTitleYear(e.dmLegalTitleYear);
    Set_dmLegalTitleSect(Utf8(e.dmLegalTitleSect));
    Set_dmLegalTitlePar(Utf8(e.dmLegalTitlePar));
    Set_dmLegalTitlePoint(Utf8(e.dmLegalTitlePoint));
    Set_dmPersonalDelivery(e.dmPersonalDelivery != 0);
    Set_dmAllowSubstDelivery(e.dmAllowSubstDelivery != 0);
}

void TVXMessage::AssignFromEnvelope(const TVXDmEnvelope& e) { AssignEnvelopeFields(e); }

void TVXMessage::AssignFromReturnedEnvelope(const TVXReturnedMessageEnvelope& e) {
    AssignFromEnvelope(e.dmDm);
    Set_dmDeliveryTime(e.dmDeliveryTime);
    Set_dmAcceptanceTime(e.dmAcceptanceTime);
    Set_dmMessageStatus(e.dmMessageStatus);
    Set_dmAttachmentSize(e.dmAttachmentSize);
    Set_dmType(Utf8(e.dmType));
}

void TVXMessage::AssignFromDelivery(const TVXDelivery& d) {
    AssignFromEnvelope(d.dmDm);
    Set_dmDeliveryTime(d.dmDeliveryTime);
    Set_dmAcceptanceTime(d.dmAcceptanceTime);
    Set_dmMessageStatus(d.dmMessageStatus);
    size_t count = d.dmEvents != nullptr ? d.dmEventsLen : 0;
    bool changed = Events.size() != count;
    Events.resize(count);
    for (size_t i = 0; i < count; ++i) {
        TVXEventData e{d.dmEvents[i].dmEventTime, Utf8(d.dmEvents[i].dmEventDescr)};
        if (!(Events[i] == e)) {
            Events[i] = e;
            changed = true;
        }
    }
    if (changed) {
        Changed[kEventsFlag] = true;
        Modified = true;
    }
}

void TVXMessage::AssignFromRecord(const TVXRecord& r) {
    AssignEnvelopeFields(r);
    Set_dmMessageStatus(r.dmMessageStatus);
    Set_dmAttachmentSize(r.dmAttachmentSize);
    Set_dmDeliveryTime(r.dmDeliveryTime);
    Set_dmAcceptanceTime(r.dmAcceptanceTime);
    Set_dmType(Utf8(r.dmType));
}

void TVXMessage::AssignFiles(const TVXFile* files, uint16_t count) {
    size_t n = files != nullptr ? count : 0;
    Files.resize(n);
    for (size_t i = 0; i < n; ++i) {
        TVXFileData d = TVXFileData::FromRecord(files[i]);
        if (!(Files[i] == d))
            Files[i] = std::move(d);
    }
    MarkFilesChanged();
}

void TVXMessage::AssignFromDmMessage(const TVXDmMessage& m) {
    AssignEnvelopeFields(m);
    AssignFiles(m.dmFiles, m.dmFilesLen);
}

void TVXMessage::AssignFromReturnMessage(const TVXReturnMessage& m) {
    AssignFromDmMessage(m.dmDm);
    Set_dmMessageStatus(m.dmMessageStatus);
    Set_dmAttachmentSize(m.dmAttachmentSize);
    Set_dmDeliveryTime(m.dmDeliveryTime);
    Set_dmAcceptanceTime(m.dmAcceptanceTime);
    Set_dmType(Utf8(m.dmType));
}

void TVXMessage::AssignMultipleStatus(const TVXMultipleStatus* items, uint16_t count) {
    MultipleStatus.clear();
    for (uint16_t i = 0; items != nullptr && i < count; ++i)
        MultipleStatus.push_back({Utf8(items[i].dmID), Utf8(items[i].dmStatus.dmStatusCode),
                                  Utf8(items[i].dmStatus.dmStatusMessage)});
}

#define MV_SUB_COMMON(e)                                             \
    e.dmSenderOrgUnit = NewWideText(dmSenderOrgUnit());              \
    e.dmSenderOrgUnitNum = dmSenderOrgUnitNum();                     \
    e.dmAnnotation = NewWideText(dmAnnotation());                    \
    e.dmRecipientRefNumber = NewWideText(dmRecipientRefNumber());    \
    e.dmSenderRefNumber = NewWideText(dmSenderRefNumber());          \
    e.dmRecipientIdent = NewWideText(dmRecipientIdent());            \
    e.dmSenderIdent = NewWideText(dmSenderIdent());                  \
    e.dmLegalTitleLaw = dmLegalTitleLaw();                           \
    e.dmLegalTitleYear = dmLegalTitleYear();                         \
    e.dmLegalTitleSect = NewWideText(dmLegalTitleSect());            \
    e.dmLegalTitlePar = NewWideText(dmLegalTitlePar());              \
    e.dmLegalTitlePoint = NewWideText(dmLegalTitlePoint());          \
    e.dmPersonalDelivery = dmPersonalDelivery() ? 1 : 0;             \
    e.dmAllowSubstDelivery = dmAllowSubstDelivery() ? 1 : 0;

void TVXMessage::AssignToEnvelopeSub(TVXMessageEnvelopeSub& e) const {
    MV_SUB_COMMON(e)
    e.dbIDRecipient = NewWideText(dbIDRecipient());
    e.dmRecipientOrgUnit = NewWideText(dmRecipientOrgUnit());
    e.dmRecipientOrgUnitNum = dmRecipientOrgUnitNum();
    e.dmToHands = NewWideText(dmToHands());
}

void TVXMessage::AssignToMultipleEnvelopeSub(TVXMultipleMessageEnvelopeSub& e) const { MV_SUB_COMMON(e) }
#undef MV_SUB_COMMON

void ReleaseMultipleEnvelopeSubTexts(TVXMultipleMessageEnvelopeSub& e) {
    for (char16_t** t : {&e.dmSenderOrgUnit, &e.dmAnnotation, &e.dmRecipientRefNumber, &e.dmSenderRefNumber,
                         &e.dmRecipientIdent, &e.dmSenderIdent, &e.dmLegalTitleSect, &e.dmLegalTitlePar,
                         &e.dmLegalTitlePoint})
        ReleaseWideText(*t);
}

void ReleaseEnvelopeSubTexts(TVXMessageEnvelopeSub& e) {
    for (char16_t** t : {&e.dmSenderOrgUnit, &e.dbIDRecipient, &e.dmRecipientOrgUnit, &e.dmToHands, &e.dmAnnotation,
                         &e.dmRecipientRefNumber, &e.dmSenderRefNumber, &e.dmRecipientIdent, &e.dmSenderIdent,
                         &e.dmLegalTitleSect, &e.dmLegalTitlePar, &e.dmLegalTitlePoint})
        ReleaseWideText(*t);
}

void TVXMessage::ExportFiles(TVXFile*& files, uint16_t& count) const {
    CheckListSize(Files.size(), "attachments");
    void* block = nullptr;
    AllocResultArray(&block, 0, static_cast<int32_t>(Files.size()), sizeof(TVXFile));
    files = static_cast<TVXFile*>(block);
    count = static_cast<uint16_t>(Files.size());
    for (size_t i = 0; i < Files.size(); ++i) {
        const TVXFileData& d = Files[i];
        TVXFile& f = files[i];
        CopyBlock(f.dmXMLContent, f.dmXMLContentLen, d.XMLContent);
        CopyBlock(f.dmEncodedContent, f.dmEncodedContentLen, d.EncodedContent);
        f.dmMimeType = NewWideText(d.MimeType);
        f.dmFileMetaType = d.FileMetaType;
        f.dmFileGuid = NewWideText(d.FileGuid);
        f.dmUpFileGuid = NewWideText(d.UpFileGuid);
        f.dmFileDescr = NewWideText(d.FileDescr);
        f.dmFormat = NewWideText(d.Format);
    }
}

void ReleaseExportedFiles(TVXFile*& files, uint16_t& count) {
    for (uint16_t i = 0; files != nullptr && i < count; ++i) {
        TVXFile& f = files[i];
        FreeResultArray(f.dmXMLContent);
        FreeResultArray(f.dmEncodedContent);
        for (char16_t** t : {&f.dmMimeType, &f.dmFileGuid, &f.dmUpFileGuid, &f.dmFileDescr, &f.dmFormat})
            ReleaseWideText(*t);
    }
    FreeResultArray(files);
    files = nullptr;
    count = 0;
}

void TVXMessage::ExportRecipients(TVXRecipient*& recipients, uint16_t& count) const {
    CheckListSize(Recipients.size(), "recipients");
    void* block = nullptr;
    AllocResultArray(&block, 0, static_cast<int32_t>(Recipients.size()), sizeof(TVXRecipient));
    recipients = static_cast<TVXRecipient*>(block);
    count = static_cast<uint16_t>(Recipients.size());
    for (size_t i = 0; i < Recipients.size(); ++i) {
        recipients[i].dbIDRecipient = NewWideText(Recipients[i].dbIDRecipient);
        recipients[i].dmRecipientOrgUnit = NewWideText(Recipients[i].dmRecipientOrgUnit);
        recipients[i].dmRecipientOrgUnitNum = Recipients[i].dmRecipientOrgUnitNum;
        recipients[i].dmToHands = NewWideText(Recipients[i].dmToHands);
    }
}

void ReleaseExportedRecipients(TVXRecipient*& recipients, uint16_t& count) {
    for (uint16_t i = 0; recipients != nullptr && i < count; ++i)
        for (char16_t** t : {&recipients[i].dbIDRecipient, &recipients[i].dmRecipientOrgUnit, &recipients[i].dmToHands})
            ReleaseWideText(*t);
    FreeResultArray(recipients);
    recipients = nullptr;
    count = 0;
}

size_t TVXMessage::AddFile(const TVXFile& file) {
    Files.push_back(TVXFileData::FromRecord(file));
    MarkFilesChanged();
    return Files.size() - 1;
}

void TVXMessage::ReplaceFile(size_t index, const TVXFile& file) {
    if (index >= Files.size())
        throw kx::EKxError("List index out of bounds (" + std::to_string(index) + ")");
    Files[index] = TVXFileData::FromRecord(file);
    MarkFilesChanged();
}

bool TVXMessage::RemoveFile(size_t index) {
    if (index >= Files.size())
        throw kx::EKxError("List index out of bounds (" + std::to_string(index) + ")");
    Files.erase(Files.begin() + static_cast<std::ptrdiff_t>(index));
    MarkFilesChanged();
    return true;
}

void TVXMessage::MarkFilesChanged() {
    Changed[kFilesFlag] = true;
    Modified = true;
}

void TVXMessage::CopyFrom(const TVXMessage& s) {
    // Values directly, without change flags.
    bool modified = Modified;
    std::array<bool, kFlagCount> changed = Changed;
    for (const auto& p : Properties())
        p.set(*this, p.get(s));
    Changed = changed;
    Modified = modified;
    Files = s.Files;
    Events = s.Events;
    ObjectKey = s.ObjectKey;
    ClassKey = s.ClassKey;
    Name = s.Name;
    Checked = s.Checked;
    Account = s.Account;
    Multiple = s.Multiple;
}

bool TVXMessage::CheckBeforeSend(std::vector<std::string>* lines) const {
    std::vector<std::string> errors;
    if (dbIDRecipient().empty())
        errors.emplace_back("Není vyplněno ID příjemce.");
    if (Files.empty())
        errors.emplace_back("Datová zpráva neobsahuje alespoň jednu přílohu.");
    for (size_t i = 0; i < Files.size(); ++i) {
        const TVXFileData& f = Files[i];
        if (f.FileDescr.empty())
            errors.push_back("Příloha č." + std::to_string(i) + " nemá jméno souboru.");
        else if (f.XMLContent.empty() && f.EncodedContent.empty())
            errors.push_back("Příloha '" + Utf8(f.FileDescr.c_str()) + "' je prázdná.");
    }
    if (lines != nullptr)
        *lines = errors;
    else if (!errors.empty() && gSendErrorsHandler != nullptr)
        gSendErrorsHandler(errors);
    return errors.empty();
}

}  // namespace mailvault
