#pragma once
// Property values by value kind: stored texts turned into display texts,
// what users type checked and converted to the stored form, values compared
// for sorting, intervals checked and fixed values looked up. Stored forms:
// dates "yyyy-mm-dd", times "hh:nn:ss", date-times "yyyy-mm-dd hh:nn:ss",
// numbers with "." as the decimal point, booleans "1" and "0".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/records/client_records.h"
#include "common/text/format_settings.h"

namespace kx {

enum TValueKind : int {
    vkString = 0,
    vkInteger = 1,
    vkReal = 2,
    vkDate = 3,
    vkTime = 4,
    vkDateTime = 5,
    vkLogic = 6,
    vkImage = 7,
    vkAudio = 8,
    vkMultimedia = 9,
    vkDocument = 10,
    vkLinkLabel = 11,
    vkFileLink = 12,
    vkBarCode = 13,
    vkEmail = 14,
    vk3DDoc = 15,
    vkLongString = 16,
};

enum TSpecialKind : int {
    skNone = 0,
    skStoreCard = 1,
    skInterval = 2,
    skLabeledList = 3,
    skRegList = 4,
};

// Value parts of an operation.
inline constexpr int kPartData = 1;
inline constexpr int kPartDataTo = 2;
inline constexpr int kPartExtension = 3;

inline constexpr size_t kStoredTextCapacity = 255;

// The client options the routines read (set by the main window from its
// options and on every language change).
struct TValueFormatOptions {
    std::string FloatFormat = "#0.00";
    std::string DateFormat;  // empty: the regional short date format
    std::string TimeFormat = "h:nn";
    bool CheckIntervals = true;
    bool AllowOpenedIntervals = true;
    std::string YesText;  // empty: the language text STR_YES
    std::string NoText;   // empty: the language text STR_NO
    // The user's locale for reading and showing values; nullptr: the regional settings.
    std::shared_ptr<const FormatSettings> Locale;
};
TValueFormatOptions& ValueFormatOptions();

// The kind's name ("string", "integer", ...); kind 0's name outside 0..16.
std::string_view ValueKindName(int kind);

bool IsEmptyValue(std::string_view data, std::string_view dataTo, std::string_view dataBinary, int kind,
                  int specialKind);
bool IsValidValueText(std::string_view text, int kind, int specialKind, bool required, int valuePart);
std::string FormatInvalidValueMessage(std::string_view text, std::string_view propertyName, int kind);

// Raises EConvertError for a text that is none of 0, 1, the yes and no texts, "true", "false".
bool StrToBoolean(std::string_view text);
bool StrToBoolDef(std::string_view text, bool defaultValue);
std::string_view BoolTo01(bool value);

bool ValueKindHidesExtension(int kind);
std::string FormatValueText(std::string_view stored, int kind, int specialKind, bool force);
std::string FormatValueRange(std::string_view data, std::string_view dataTo, std::string_view extension, int kind,
                             int specialKind);
std::string FormatObjPropValue(const TObjPropData& value);
void FillPropertyValueStrings(std::vector<std::string>& list, const TObjPropData& value, int valuePart,
                              bool includeEmpty);
int CompareValues(std::string_view data1, std::string_view dataTo1, std::string_view data2,
                  std::string_view dataTo2, int kind, int specialKind, int position1 = 0, int position2 = 0);
std::string ValueTextToStorage(std::string_view text, int kind, int specialKind, bool dataToPart);
int FindFixedValue(std::string_view text, const TPropValues& values, bool byDataTo);
bool IsValueRangeValid(std::string_view fromText, std::string_view toText, int kind);

}  // namespace kx
