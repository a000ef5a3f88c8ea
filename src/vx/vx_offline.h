#pragma once
// Answers from the offline store: a local XML file of sample data
// (PlugIns/Data/Mailvault.xml of the installation), used for training when
// the login is the offline user. Changes stay in memory; the file is never
// written.
#include <string>

#include "common/xml/xml_document.h"
#include "vx/vx_text.h"

namespace vx {

inline constexpr const char* kOfflineLogin = "qzvk";

// The store file: PlugIns/Data/Mailvault.xml below the installation root
// (the parent of the program folder; KX_PROGRAM_DIR moves it).
std::string OfflineStoreFileName();

class TOfflineStore {
public:
    // 2 when the file does not exist; else 0, with the file as the new store
    // (a file that is no well-formed XML gives an empty store).
    int32_t Load(const std::string& fileName);
    bool Loaded() const { return loaded_; }

    void FindMailvault(const TVXFindDBInput* in, TVXFindDBOutput* o, const TOutputContext& c);
    void CheckMailvault(const TVXCheckDBInput* in, TVXCheckDBOutput* o, const TOutputContext& c);
    void VerifyMessage(const char16_t* id, TVXVerifyMessageOutput* o, const TOutputContext& c);
    void MessageEnvelopeDownload(const char16_t* id, TVXMessEnvelDownOutput* o, const TOutputContext& c);
    void MarkMessageAsDownloaded(const char16_t* id, TVXMarkMessOutput* o, const TOutputContext& c);
    void GetDeliveryInfo(const char16_t* id, TVXDeliveryMessageOutput* o, const TOutputContext& c);
    void GetSignedDeliveryInfo(const char16_t* id, TVXSignDelivMessOutput* o, const TOutputContext& c);
    void GetListOfSentMessages(const TVXListOfSentInput* in, TVXListOfMessOutput* o, const TOutputContext& c);
    void GetListOfReceivedMessages(const TVXListOfReceivedInput* in, TVXListOfMessOutput* o,
                                   const TOutputContext& c);
    void ConfirmDelivery(const char16_t* id, TVXConfirmDeliveryOutput* o, const TOutputContext& c);
    void CreateMessage(const TVXMessageCreateInput* in, TVXMessageCreateOutput* o, const TOutputContext& c);
    void CreateMultipleMessage(const TVXMultipleMessageCreateInput* in, TVXMultipleMessageCreateOutput* o,
                               const TOutputContext& c);
    void MessageDownload(const char16_t* id, TVXMessDownOutput* o, const TOutputContext& c);
    void SignedMessageDownload(const char16_t* id, TVXSignedMessDownOutput* o, const TOutputContext& c);
    void SignedSentMessageDownload(const char16_t* id, TVXSignedMessDownOutput* o, const TOutputContext& c);

private:
    enum class TDirection { In, Out, Any };
    kx::XmlNode FindMessage(const char16_t* id, TDirection direction) const;
    void ListMessages(TDirection direction, TVXListOfMessOutput* o, const TOutputContext& c) const;

    kx::XmlDocument doc_;
    bool loaded_ = false;
};

}  // namespace vx
