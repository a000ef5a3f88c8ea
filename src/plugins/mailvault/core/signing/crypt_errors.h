#pragma once
// Names and texts of the cryptography error codes the signature library
// records (the codes of the Windows SDK, which the settings and messages of
// the plug-in have always shown), and the one report of such a code.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace mailvault {

inline constexpr uint32_t CRYPT_E_NOT_FOUND = 0x80092004;
inline constexpr uint32_t CRYPT_E_NO_TRUSTED_SIGNER = 0x8009202B;
inline constexpr uint32_t CRYPT_E_SELF_SIGNED = 0x80092007;

struct TCryptErrorName {
    uint32_t Code;
    const char* Name;
    const char* Text;
};
// The 96 known codes, in code order.
const TCryptErrorName* CryptErrorTable(size_t& count);

// The text of a code: the table's, one of the four fixed texts, or
// "Unknown error:  0x" and the code in 32 hexadecimal digits.
std::string CryptErrorText(uint32_t code, std::string* name = nullptr);

// Shows a message (error icon) with a caption: the plug-in's message box.
using TCryptMessageHandler = std::function<void(const std::string& text, const std::string& caption, bool error)>;
void SetCryptMessageHandler(TCryptMessageHandler handler);
void ShowCryptMessage(const std::string& text, const std::string& caption, bool error);

// With useLastError the code is the library's last error (then cleared).
// Code 0 shows nothing; otherwise, with show, the text under caption (or
// under the code's name). Returns the code.
uint32_t ReportCryptError(bool useLastError, uint32_t code, const std::string& caption, bool show,
                          std::string* text = nullptr);

}  // namespace mailvault
