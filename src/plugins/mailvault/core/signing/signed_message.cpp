/*
 * Takes a signed message apart and hands its content to a TVXMessage. ReadSignedMessage first
 * walks the ASN.1 structure to the content, then has OpenSSL check the signature, and after both
 * succeed passes the content to ReadMessageXml. That function fills a flat record of plain
 * pointers and numbers from the XML and assigns it to the message. The record owns nothing: its
 * texts, file bytes and file list live in a TRecordTexts that must exist until the assignment is
 * done.
 */
#include "plugins/mailvault/core/signing/signed_message.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>

#include <charconv>
#include <cstddef>
#include <cstring>
#include <deque>
#include <libxml/tree.h>

#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "plugins/mailvault/core/signing/asn1_reader.h"

namespace mailvault {
namespace {

constexpr char kSignedData[] = "1.2.840.113549.1.7.2";
constexpr char kData[] = "1.2.840.113549.1.7.1";

// The wide texts and files the flat record points to, kept while it is handed over.
struct TRecordTexts {
    // Deques, because adding to the end leaves earlier elements in place. In a vector, growth
    // would move short strings, whose characters lie inside the string object, and the pointers
    // already in the record would dangle.
    std::deque<std::u16string> texts;
    std::deque<std::string> bytes;
    std::vector<TVXFile> files;
    TVXWideStr Keep(std::string_view utf8) { return texts.emplace_back(kx::UTF8ToWide(utf8)).data(); }
    uint8_t* KeepBytes(std::string value) {
        return reinterpret_cast<uint8_t*>(bytes.emplace_back(std::move(value)).data());
    }
};

// The namespace has to match as well as the local name; an element without a namespace is no
// match.
bool Is(const kx::XmlNode& node, std::string_view local) {
    xmlNodePtr n = node.raw();
    return n && n->type == XML_ELEMENT_NODE && n->ns && n->ns->href &&
           std::string_view(reinterpret_cast<const char*>(n->ns->href)) == kMessageNs && node.name() == local;
}

// The whole text must be a number that fits: 12 gives 12, while 12a, an empty text, a leading
// space or an overflow give 0. A caller cannot tell these from a real 0.
int64_t Number(std::string_view text) {
    int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && p == text.data() + text.size() ? v : 0;
}

void ReadFile(const kx::XmlNode& e, TVXFile& f, TRecordTexts& keep) {
    f.dmMimeType = keep.Keep(e.attr("dmMimeType"));
    // A missing or unknown type counts as the main document.
    const std::string meta = e.attr("dmFileMetaType");
    f.dmFileMetaType = meta == "enclosure" ? vx_enclosure : meta == "signature" ? vx_signature
                       : meta == "meta"    ? vx_meta
                                           : vx_main;
    f.dmFileGuid = keep.Keep(e.attr("dmFileGuid"));
    f.dmUpFileGuid = keep.Keep(e.attr("dmUpFileGuid"));
    f.dmFileDescr = keep.Keep(e.attr("dmFileDescr"));
    f.dmFormat = keep.Keep(e.attr("dmFormat"));
    const kx::XmlNode content = e.child();
    if (!content) return;
    // Content comes in one of two shapes: base64 is decoded to raw bytes, and any other child is
    // taken as text and converted to code page 1250. Each shape fills its own pair of pointer and
    // length.
    if (Is(content, "dmEncodedContent")) {
        std::string bytes = kx::DecodeBase64(content.text());
        // The length is read before the move below empties the string.
        f.dmEncodedContentLen = static_cast<int32_t>(bytes.size());
        f.dmEncodedContent = keep.KeepBytes(std::move(bytes));
    } else {
        std::string bytes = kx::Utf8ToCp1250Lenient(content.text());
        f.dmXMLContentLen = static_cast<int32_t>(bytes.size());
        f.dmXMLContent = keep.KeepBytes(std::move(bytes));
    }
}

void ReadEnvelope(const kx::XmlNode& dm, TVXDmMessage& r, TRecordTexts& keep) {
    // The record is packed: texts go to their fields' offsets, not through member pointers.
    struct TText {
        const char* name;
        size_t offset;
    };
    static const TText kTexts[] = {
        {"dmID", offsetof(TVXDmMessage, dmId)}, {"dbIDSender", offsetof(TVXDmMessage, dbIDSender)}, {"dmSender", offsetof(TVXDmMessage, dmSender)},
        {"dmSenderAddress", offsetof(TVXDmMessage, dmSenderAddress)}, {"dmRecipient", offsetof(TVXDmMessage, dmRecipient)},
        {"dmRecipientAddress", offsetof(TVXDmMessage, dmRecipientAddress)}, {"dmSenderOrgUnit", offsetof(TVXDmMessage, dmSenderOrgUnit)},
        {"dbIDRecipient", offsetof(TVXDmMessage, dbIDRecipient)}, {"dmRecipientOrgUnit", offsetof(TVXDmMessage, dmRecipientOrgUnit)},
        {"dmToHands", offsetof(TVXDmMessage, dmToHands)}, {"dmAnnotation", offsetof(TVXDmMessage, dmAnnotation)},
        {"dmRecipientRefNumber", offsetof(TVXDmMessage, dmRecipientRefNumber)},
        {"dmSenderRefNumber", offsetof(TVXDmMessage, dmSenderRefNumber)}, {"dmRecipientIdent", offsetof(TVXDmMessage, dmRecipientIdent)},
        {"dmSenderIdent", offsetof(TVXDmMessage, dmSenderIdent)}, {"dmLegalTitleSect", offsetof(TVXDmMessage, dmLegalTitleSect)},
        {"dmLegalTitlePar", offsetof(TVXDmMessage, dmLegalTitlePar)}, {"dmLegalTitlePoint", offsetof(TVXDmMessage, dmLegalTitlePoint)},
    };
    for (const kx::XmlNode& e : dm.children()) {
        const std::string text = e.text();
        for (const TText& t : kTexts)
            if (Is(e, t.name)) {
                const TVXWideStr value = keep.Keep(text);
                // Copied bytewise because a field of a packed record may lie at an unaligned
                // address. When an element is repeated, the last one stays.
                std::memcpy(reinterpret_cast<char*>(&r) + t.offset, &value, sizeof value);
            }
        const int32_t number = static_cast<int32_t>(Number(text));
        const TVXBoolean flag = XmlBool(text) ? 1 : 0;
        if (Is(e, "dmSenderOrgUnitNum")) r.dmSenderOrgUnitNum = number;
        if (Is(e, "dmRecipientOrgUnitNum")) r.dmRecipientOrgUnitNum = number;
        if (Is(e, "dmLegalTitleLaw")) r.dmLegalTitleLaw = number;
        if (Is(e, "dmLegalTitleYear")) r.dmLegalTitleYear = number;
        if (Is(e, "dmAmbiguousRecipient")) r.dmAmbiguousRecipient = flag;
        if (Is(e, "dmPersonalDelivery")) r.dmPersonalDelivery = flag;
        if (Is(e, "dmAllowSubstDelivery")) r.dmAllowSubstDelivery = flag;
        if (Is(e, "dmSenderType")) r.dmSenderType = Number(text);
        if (Is(e, "dmFiles")) {
            const std::vector<kx::XmlNode> files = e.children();
            // The count is stored in 16 bits, so 65536 files would become 0. The exception is not
            // caught in ReadMessageXml or ReadSignedMessage and leaves the message unassigned.
            if (files.size() > 0xFFFF) throw kx::EKxError("Range check error: too many files in a message");
            // The list gets its full size before pointers into it are handed out; adding files one
            // by one could move it.
            keep.files.assign(files.size(), TVXFile{});
            for (size_t i = 0; i < files.size(); ++i) ReadFile(files[i], keep.files[i], keep);
            r.dmFiles = keep.files.data();
            r.dmFilesLen = static_cast<uint16_t>(files.size());
        }
    }
}

// The signature over the content checks against the signer's own certificate.
bool SignatureHolds(std::string_view bytes) {
    BIO* in = BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size()));
    CMS_ContentInfo* cms = d2i_CMS_bio(in, nullptr);
    BIO_free(in);
    // No certificates and no store are passed: the signer's certificate comes from the message
    // itself, and the flag that skips its chain check makes the missing store acceptable.
    // CMS_BINARY keeps OpenSSL from translating line ends in the content.
    const bool ok = cms && CMS_verify(cms, nullptr, nullptr, nullptr, nullptr,
                                      CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY | CMS_NOCRL) == 1;
    CMS_ContentInfo_free(cms);
    // A failed parse or check leaves entries in the thread's OpenSSL error queue, where a later
    // call could take them for its own.
    ERR_clear_error();
    return ok;
}

// The signed content of a signedData ContentInfo with data inside; false
// when the structure is another.
bool SignedContent(const TASN1Object& root, std::string& content) {
    if (root.ChildCount() != 2 || root.GetChild(0)->AsText() != kSignedData) return false;
    // The content sits in an explicit tag, so one more level is stepped through. In the SignedData
    // below it, child 0 is the version, 1 the digest algorithms and 2 the content info.
    const TASN1Object* signedData = root.GetChild(1)->GetChild(0);
    if (!signedData || signedData->ChildCount() < 3) return false;
    const TASN1Object* info = signedData->GetChild(2);
    // A detached signature carries just the type here, so its child count is 1 and it is refused.
    if (info->ChildCount() != 2 || info->GetChild(0)->AsText() != kData) return false;
    const TASN1Object* octets = info->GetChild(1)->GetChild(0);
    if (!octets) return false;
    octets->WriteContent(content);
    return true;
}

}  // namespace

// The text is not trimmed, so a value with spaces around it counts as false.
bool XmlBool(std::string_view text) { return kx::AsciiUpperCase(text) == "TRUE" || text == "1"; }

bool ReadMessageXml(std::string_view xml, TVXMessage& target) {
    TVXReturnMessage record{};
    TRecordTexts keep;
    kx::XmlDocument doc;
    try {
        doc = kx::XmlDocument::LoadMemory(xml, "signed message");
    } catch (const std::exception&) {
        // The message is overwritten in this case too, so its earlier envelope does not survive a
        // failed read.
        target.AssignFromReturnMessage(record);  // content that is no XML: an empty record
        return false;
    }
    const kx::XmlNode root = doc.root();
    if (root && Is(root, "MessageDownloadResponse"))
        if (const kx::XmlNode returned = root.child())
            for (const kx::XmlNode& e : returned.children()) {
                const std::string text = e.text();
                if (Is(e, "dmDeliveryTime")) record.dmDeliveryTime = kx::IsoStrToDateTime(text);
                else if (Is(e, "dmAcceptanceTime")) record.dmAcceptanceTime = kx::IsoStrToDateTime(text);
                else if (Is(e, "dmMessageStatus")) record.dmMessageStatus = Number(text);
                else if (Is(e, "dmAttachmentSize")) record.dmAttachmentSize = Number(text);
                else if (Is(e, "dmDm")) ReadEnvelope(e, record.dmDm, keep);
            }
    // Must run while keep is alive, since the record's pointers lead into it. XML with another
    // root arrives here with the record still zeroed, and the result is true all the same.
    target.AssignFromReturnMessage(record);
    return true;
}

// On false the target is untouched. Once the signature holds the result is true, even when the
// content turns out not to be XML and the message gets an empty record.
bool ReadSignedMessage(std::string_view bytes, TVXMessage& target) {
    std::string content;
    try {
        const std::unique_ptr<TASN1Object> root = ParseASN1(bytes);
        if (!SignedContent(*root, content)) return false;
    } catch (const EASN1Error&) {
        return false;
    }
    if (!SignatureHolds(bytes)) return false;
    ReadMessageXml(content, target);
    return true;
}

}  // namespace mailvault
