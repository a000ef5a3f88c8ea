#pragma once
// The display texts of the message view window: empty values, numbers,
// dates, sizes, sender types, delivery states, attachment kinds and names
// that are safe as file names.
#include <cstdint>
#include <string>
#include <string_view>

namespace mailvault {

// The texts of an empty value, of yes and of no (read again on each show).
struct TViewTexts {
    std::string Null, Yes, No;
    static TViewTexts Load();
};

std::string TextOrNull(const TViewTexts& t, std::string_view text);
std::string NumberOrNull(const TViewTexts& t, int64_t number);
std::string DateTimeOrNull(const TViewTexts& t, double dateTime);
std::string WideToDisplayText(const TViewTexts& t, const std::u16string& text);
// 1536 "1.5 kB", 1024 "1024 B", 1048577 "1.00 MB": four characters of the
// number, with the user's decimal separator.
std::string SizeToText(int64_t bytes);
std::string SenderTypeText(const TViewTexts& t, int64_t value);
std::string MessageStatusText(const TViewTexts& t, int64_t value);
std::string FileTypeText(int metaType);
// Slashes, colons and the other characters a file name cannot hold become "_".
std::string SafeFileName(std::string_view text);
// Documents the window opens with their program; anything else is only saved.
bool OpensAsDocument(std::string_view fileName);

}  // namespace mailvault
