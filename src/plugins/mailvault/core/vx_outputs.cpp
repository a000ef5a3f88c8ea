/*
 * Reads the library's texts and status codes, and frees the blocks in its output records. The
 * release functions null the pointers they free, so a record can be released twice; whatever is
 * still needed must be copied out first.
 */
#include "plugins/mailvault/core/vx_outputs.h"

#include "common/text/code_pages.h"
#include "plugins/mailvault/core/vx_binding.h"

namespace mailvault {
namespace {

// Takes the pointer by reference so that the record's own field becomes null.
template <typename T>
void Release(T*& block) {
    FreeResultArray(block);
    block = nullptr;
}

void ReleaseHash(TVXHash& hash) {
    Release(hash.text);
    hash.textLen = 0;
}

}  // namespace

std::string VXText(const char16_t* text) {
    return text ? kx::WideStringToString(std::u16string_view(text), kx::kCodePageUtf8) : std::string();
}

// A null status code reads as an empty text and so counts as a failure.
bool StatusOk(const TVXStatus& status) { return VXText(status.dmStatusCode) == "0000"; }
bool StatusOk(const TVXDbStatus& status) { return VXText(status.dbStatusCode) == "0000"; }

void ReleaseOutputFiles(TVXFile*& files, uint16_t& count) {
    // The contents go before the array, since their pointers are stored in it. The null test
    // covers a count without an array.
    for (uint16_t i = 0; files != nullptr && i < count; ++i) {
        Release(files[i].dmXMLContent);
        Release(files[i].dmEncodedContent);
    }
    Release(files);
    count = 0;
}

void ReleaseOutput(TVXListOfMessOutput& out) {
    Release(out.dmRecords);
    out.dmRecordsLen = 0;
}

void ReleaseOutput(TVXMessDownOutput& out) {
    ReleaseOutputFiles(out.dmReturnedMessage.dmDm.dmFiles, out.dmReturnedMessage.dmDm.dmFilesLen);
    ReleaseHash(out.dmReturnedMessage.dmHash);
    Release(out.dmReturnedMessage.dmQTimestamp);
}

void ReleaseOutput(TVXDeliveryMessageOutput& out) {
    ReleaseHash(out.dmDelivery.dmHash);
    Release(out.dmDelivery.dmQTimestamp);
    Release(out.dmDelivery.dmEvents);
    out.dmDelivery.dmEventsLen = 0;
}

void ReleaseOutput(TVXSignedMessDownOutput& out) {
    Release(out.dmSignature);
    out.dmSignatureLen = 0;
}

void ReleaseOutput(TVXMultipleMessageCreateOutput& out) {
    Release(out.dmMultipleStatus);
    out.dmMultipleStatusLen = 0;
}

void ReleaseOutput(TVXFindDBOutput& out) {
    Release(out.dbResults);
    out.dbResultsLen = 0;
}

}  // namespace mailvault
