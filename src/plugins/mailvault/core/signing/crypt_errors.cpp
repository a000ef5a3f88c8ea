/*
 * Turns a 32-bit cryptography error code into a symbolic name and an English text, and passes
 * messages on to whatever handler the program has installed. CryptErrorText searches the constant
 * table first, then a few fixed codes, and falls back to a text that holds the number itself, so a
 * code never yields an empty message. ReportCryptError sits on top: it takes a code from its
 * caller or from OpenSSL's error queue, has it translated and sends it through ShowCryptMessage.
 * The handler is the one piece of shared mutable state, and until SetCryptMessageHandler has run,
 * messages go nowhere.
 */
#include "plugins/mailvault/core/signing/crypt_errors.h"

#include <openssl/err.h>

#include <cstdio>

namespace mailvault {
namespace {

// CryptErrorText compares Code for equality from the top and stops at the first match, so a code
// entered twice would only show its first row. Gaps in the numbers, as between 0x80092014 and
// 0x80092020, do no harm because a code is never used as an index. The header states the order and
// the number of rows, so a new row belongs at its numeric place and changes that number.
constexpr TCryptErrorName kErrors[] = {
    {0x80090001, "NTE_BAD_UID", "Bad UID."},
    {0x80090002, "NTE_BAD_HASH", "Bad Hash."},
    {0x80090003, "NTE_BAD_KEY", "Bad Key."},
    {0x80090004, "NTE_BAD_LEN", "Bad Length."},
    {0x80090005, "NTE_BAD_DATA", "Bad Data."},
    {0x80090006, "NTE_BAD_SIGNATURE", "Invalid signature."},
    {0x80090007, "NTE_BAD_VER", "Bad Version of provider."},
    {0x80090008, "NTE_BAD_ALGID", "Invalid algorithm specified."},
    {0x80090009, "NTE_BAD_FLAGS", "Invalid flags specified."},
    {0x8009000A, "NTE_BAD_TYPE", "Invalid type specified."},
    {0x8009000B, "NTE_BAD_KEY_STATE", "Key not valid for use in specified state."},
    {0x8009000C, "NTE_BAD_HASH_STATE", "Hash not valid for use in specified state."},
    {0x8009000D, "NTE_NO_KEY", "Key does not exist."},
    {0x8009000E, "NTE_NO_MEMORY", "Insufficient memory available for the operation."},
    {0x8009000F, "NTE_EXISTS", "Object already exists."},
    {0x80090010, "NTE_PERM", "Access denied."},
    {0x80090011, "NTE_NOT_FOUND", "Object was not found."},
    {0x80090012, "NTE_DOUBLE_ENCRYPT", "Data already encrypted."},
    {0x80090013, "NTE_BAD_PROVIDER", "Invalid provider specified."},
    {0x80090014, "NTE_BAD_PROV_TYPE", "Invalid provider type specified."},
    {0x80090015, "NTE_BAD_PUBLIC_KEY", "Provider's public key is invalid."},
    {0x80090016, "NTE_BAD_KEYSET", "Keyset does not exist."},
    {0x80090017, "NTE_PROV_TYPE_NOT_DEF", "Provider type not defined."},
    {0x80090018, "NTE_PROV_TYPE_ENTRY_BAD", "Provider type as registered is invalid."},
    {0x80090019, "NTE_KEYSET_NOT_DEF", "The keyset is not defined."},
    {0x8009001A, "NTE_KEYSET_ENTRY_BAD", "Keyset as registered is invalid."},
    {0x8009001B, "NTE_PROV_TYPE_NO_MATCH", "Provider type does not match registered value."},
    {0x8009001C, "NTE_SIGNATURE_FILE_BAD", "The digital signature file is corrupt."},
    {0x8009001D, "NTE_PROVIDER_DLL_FAIL", "Provider DLL failed to initialize correctly."},
    {0x8009001E, "NTE_PROV_DLL_NOT_FOUND", "Provider DLL could not be found."},
    {0x8009001F, "NTE_BAD_KEYSET_PARAM", "The Keyset parameter is invalid."},
    {0x80090020, "NTE_FAIL", "An internal error occurred."},
    {0x80090021, "NTE_SYS_ERR", "A base error occurred."},
    {0x80091001, "CRYPT_E_MSG_ERROR", "An error occurred while performing an operation on a cryptographic message."},
    {0x80091002, "CRYPT_E_UNKNOWN_ALGO", "Unknown cryptographic algorithm."},
    {0x80091003, "CRYPT_E_OID_FORMAT", "The object identifier is poorly formatted."},
    {0x80091004, "CRYPT_E_INVALID_MSG_TYPE", "Invalid cryptographic message type."},
    {0x80091005, "CRYPT_E_UNEXPECTED_ENCODING", "Unexpected cryptographic message encoding."},
    {0x80091006, "CRYPT_E_AUTH_ATTR_MISSING", "The cryptographic message does not contain an expected authenticated attribute."},
    {0x80091007, "CRYPT_E_HASH_VALUE", "Incorrect hash value."},
    {0x80091008, "CRYPT_E_INVALID_INDEX", "The index value is not valid."},
    {0x80091009, "CRYPT_E_ALREADY_DECRYPTED", "The content of the cryptographic message has already been decrypted."},
    {0x8009100A, "CRYPT_E_NOT_DECRYPTED", "The content of the cryptographic message has not been decrypted yet."},
    {0x8009100B, "CRYPT_E_RECIPIENT_NOT_FOUND", "The enveloped-data message does not contain the specified recipient."},
    {0x8009100C, "CRYPT_E_CONTROL_TYPE", "Invalid control type."},
    {0x8009100D, "CRYPT_E_ISSUER_SERIALNUMBER", "Invalid issuer and/or serial number."},
    {0x8009100E, "CRYPT_E_SIGNER_NOT_FOUND", "Cannot find the original signer."},
    {0x8009100F, "CRYPT_E_ATTRIBUTES_MISSING", "The cryptographic message does not contain all of the requested attributes."},
    {0x80091010, "CRYPT_E_STREAM_MSG_NOT_READY", "The streamed cryptographic message is not ready to return data."},
    {0x80091011, "CRYPT_E_STREAM_INSUFFICIENT_ DATA", "The streamed cryptographic message requires more data to complete the decode operation."},
    {0x80092001, "CRYPT_E_BAD_LEN", "The length specified for the output data was insufficient."},
    {0x80092002, "CRYPT_E_BAD_ENCODE", "An error occurred during encode or decode operation."},
    {0x80092003, "CRYPT_E_FILE_ERROR", "An error occurred while reading or writing to a file."},
    {0x80092004, "CRYPT_E_NOT_FOUND", "Object or property not found."},
    {0x80092005, "CRYPT_E_EXISTS", "The object or property already exists."},
    {0x80092006, "CRYPT_E_NO_PROVIDER", "No provider was specified for the store or object."},
    {0x80092007, "CRYPT_E_SELF_SIGNED", "The specified certificate is self signed."},
    {0x80092008, "CRYPT_E_DELETED_PREV", "The previous certificate or CRL context was deleted."},
    {0x80092009, "CRYPT_E_NO_MATCH", "Cannot find the requested object."},
    {0x8009200A, "CRYPT_E_UNEXPECTED_MSG_TYPE", "The cryptographic message type is not expected."},
    {0x8009200B, "CRYPT_E_NO_KEY_PROPERTY", "The certificate does not have a property that references a private key."},
    {0x8009200C, "CRYPT_E_NO_DECRYPT_CERT", "Cannot find the certificate and private key to use for decryption."},
    {0x8009200D, "CRYPT_E_BAD_MSG", "Not a cryptographic message or the cryptographic message is not formatted correctly."},
    {0x8009200E, "CRYPT_E_NO_SIGNER", "The signed cryptographic message does not have a signer for the specified signer index."},
    {0x8009200F, "CRYPT_E_PENDING_CLOSE", "Final closure is pending until additional frees or closes."},
    {0x80092010, "CRYPT_E_REVOKED", "The certificate or signature has been revoked."},
    {0x80092011, "CRYPT_E_NO_REVOCATION_DLL", "No Dll or exported function was found to verify revocation."},
    {0x80092012, "CRYPT_E_NO_REVOCATION_CHECK", "The revocation function was unable to check revocation for the certificate."},
    {0x80092013, "CRYPT_E_REVOCATION_OFFLINE", "The revocation function was unable to check revocation because the revocation server was offline."},
    {0x80092014, "CRYPT_E_NOT_IN_REVOCATION_ DATABASE", "The certificate is not in the revocation server's database."},
    {0x80092020, "CRYPT_E_INVALID_NUMERIC_ STRING", "The string contains a non-numeric character."},
    {0x80092021, "CRYPT_E_INVALID_PRINTABLE_ STRING", "The string contains a non-printable character."},
    {0x80092022, "CRYPT_E_INVALID_IA5_STRING", "The string contains a character not in the 7 bit ASCII character set."},
    {0x80092023, "CRYPT_E_INVALID_X500_STRING", "The string contains an invalid X500 name attribute key, oid, value or delimiter."},
    {0x80092024, "CRYPT_E_NOT_CHAR_STRING", "The dwValueType for the CERT_NAME_VALUE is not one of the character strings."},
    {0x80092025, "CRYPT_E_FILERESIZED", "The Put operation cannot continue. The file needs to be resized."},
    {0x80092026, "CRYPT_E_SECURITY_SETTINGS", "The cryptographic operation failed due to a local security option setting."},
    {0x80092027, "CRYPT_E_NO_VERIFY_USAGE_DLL", "No DLL or exported function was found to verify subject usage."},
    {0x80092028, "CRYPT_E_NO_VERIFY_USAGE_CHECK", "The called function was unable to do a usage check on the subject."},
    {0x80092029, "CRYPT_E_VERIFY_USAGE_OFFLINE", "Since the server was offline, the called function was unable to complete the usage check."},
    {0x8009202A, "CRYPT_E_NOT_IN_CTL", "The subject was not found in a Certificate Trust List (CTL)."},
    {0x8009202B, "CRYPT_E_NO_TRUSTED_SIGNER", "No trusted signer found."},
    {0x80093000, "CRYPT_E_OSS_ERROR", "OSS Certificate encode/decode error code base."},
    {0x80094001, "CERTSRV_E_BAD_REQUESTSUBJECT", "The request subject name is invalid or too long."},
    {0x80094002, "CERTSRV_E_NO_REQUEST", "The request does not exist."},
    {0x80094003, "CERTSRV_E_BAD_REQUESTSTATUS", "The request's current status does not allow this operation."},
    {0x80094004, "CERTSRV_E_PROPERTY_EMPTY", "The requested property value is empty."},
    {0x80095000, "CERTDB_E_JET_ERROR", "The certificate database error code base."},
    {0x80096001, "TRUST_E_SYSTEM_ERROR", "A system-level error occurred while verifying trust."},
    {0x80096002, "TRUST_E_NO_SIGNER_CERT", "The certificate for the signer of the message is invalid or not found."},
    {0x80096003, "TRUST_E_COUNTER_SIGNER", "One of the counter signatures was invalid."},
    {0x80096004, "TRUST_E_CERT_SIGNATURE", "The signature of the certificate cannot be verified."},
    {0x80096005, "TRUST_E_TIME_STAMP", "The timestamp signature and/or certificate could not be verified or is malformed."},
    {0x80096010, "TRUST_E_BAD_DIGEST", "The digital signature of the object did not verify."},
    {0x80096019, "TRUST_E_BASIC_CONSTRAINTS", "A certificate's basic constraint extension has not been observed."},
    {0x8009601E, "TRUST_E_FINANCIAL_CRITERIA", "The certificate does not meet or contain the Authenticode financial extensions."},
};

// A static inside a function is built on the first call, so a handler can be set even while static
// objects of other files are still being initialised. It starts as an empty std::function, which
// ShowCryptMessage tests for. No lock guards it, so a handler must not be replaced while another
// thread shows a message.
TCryptMessageHandler& MessageHandler() {
    static TCryptMessageHandler handler;
    return handler;
}

}  // namespace

// Hands out the table itself, not a copy. The array lives as long as the program, so the caller
// must not free it, and the last valid index is count - 1.
const TCryptErrorName* CryptErrorTable(size_t& count) {
    count = std::size(kErrors);
    return kErrors;
}

// A table hit gives the text and, when asked for, the name. For example 0x80090016 gives "Keyset
// does not exist." and the name NTE_BAD_KEYSET, while 87 matches no row, takes its text from the
// switch and leaves the name empty. An empty name therefore means that the code is not in the
// table, not that it has no text of its own.
std::string CryptErrorText(uint32_t code, std::string* name) {
    // Cleared before the search, so that a string the caller uses again cannot keep the name of an
    // earlier code.
    if (name) name->clear();
    for (const TCryptErrorName& e : kErrors)
        if (e.Code == code) {
            if (name) *name = e.Name;
            return e.Text;
        }
    // Reached only by codes that no row holds. The certificate store passes 0x80070057 here when
    // it is opened without a name or refuses an added certificate.
    switch (code) {
        case 0x80070057: return "E_INVALIDARG: Bad parameter was passed to a routine.";
        case 0xC0000005: return "Access Violation.";
        case 8: return "The operating system ran out of memory during the operation.";
        case 87: return "One of the parameters contains an invalid value. This is most often an illegal cPointer.";
        default: break;
    }
    // The 32 digits and the closing zero take 33 of the 40 bytes. The format pads with zeros on
    // the left, so code 0x1F prints as 30 zeros followed by 1F.
    char hex[40];
    std::snprintf(hex, sizeof hex, "%032X", code);
    return std::string("Unknown error:  0x") + hex + ".";
}

// Replaces the earlier handler for the whole program. An empty function is allowed and turns
// messages off.
void SetCryptMessageHandler(TCryptMessageHandler handler) { MessageHandler() = std::move(handler); }

void ShowCryptMessage(const std::string& text, const std::string& caption, bool error) {
    // Calling an empty std::function throws std::bad_function_call, so the test lets code report
    // errors where no handler is set. The message is then dropped, not kept for later.
    if (MessageHandler()) MessageHandler()(text, caption, error);
}

// With show false this is a plain lookup: the text still goes to the caller and the code is still
// returned. With show true, code 0x8009202B and an empty caption show "No trusted signer found."
// under the caption CRYPT_E_NO_TRUSTED_SIGNER.
uint32_t ReportCryptError(bool useLastError, uint32_t code, const std::string& caption, bool show, std::string* text) {
    if (useLastError) {
        // The code passed in is overwritten here. Peeking reads the newest entry of the calling
        // thread's OpenSSL queue and the next line empties the whole queue, so older entries
        // cannot turn up as the cause of a later failure. In the other order the code would read
        // as 0.
        code = static_cast<uint32_t>(ERR_peek_last_error());
        ERR_clear_error();
    }
    // Done before the return for code 0, so that success hands back an empty text and not what the
    // string held before.
    if (text) text->clear();
    if (code == 0) return 0;
    std::string name;
    const std::string message = CryptErrorText(code, &name);
    if (text) *text = message;
    // The caller's caption wins and the name stands in only for an empty one. A code outside the
    // table has no name, so 87 without a caption reaches the handler with an empty one.
    if (show) ShowCryptMessage(message, caption.empty() ? name : caption, true);
    return code;
}

}  // namespace mailvault
