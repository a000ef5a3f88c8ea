/*
 * Holds the fixed list of code pages offered by name, and answers questions about it by list
 * position or by Windows code page number. The two must not be mixed up: IndexOfCodePage turns a
 * number into a position, and the entry and Unicode queries take positions. FillCodePageNames
 * gives the names in table order, so a position in its result can go straight back into those
 * queries. The data is constant, so no call depends on an earlier one.
 */
#include "common/text/code_page_list.h"

#include <array>

namespace kx {

namespace {

// The row order is part of the contract, because positions are handed out to callers: inserting a
// row shifts the positions behind it. The first three rows have no charset name and carry the
// Windows placeholder numbers 0, 1 and 2, which stand for the system's ANSI, OEM and Mac code
// pages and not for fixed ones. Numbers are unique in the table, charset names are not:
// "iso-2022-jp" stands for both 50220 and 50222. A row too many fails to compile, while a row too
// few leaves a default entry at the end, so kCodePageListCount has to change with the table.
constexpr std::array<TCodePageEntry, kCodePageListCount> kCodePageEntries{{
    {"", "ascii ANSI", 0},
    {"", "OEM", 1},
    {"", "MAC", 2},
    {"ASMO-708", "Arabic (ASMO 708)", 708},
    {"DOS-720", "Arabic (DOS)", 720},
    {"iso-8859-6", "Arabic (ISO)", 28596},
    {"x-mac-arabic", "Arabic (Mac)", 10004},
    {"windows-1256", "Arabic (Windows)", 1256},
    {"ibm775", "Baltic (DOS)", 775},
    {"iso-8859-4", "Baltic (ISO)", 28594},
    {"windows-1257", "Baltic (Windows)", 1257},
    {"ibm852", "Central European (DOS)", 852},
    {"iso-8859-2", "Central European (ISO)", 28592},
    {"x-mac-ce", "Central European (Mac)", 10029},
    {"windows-1250", "Central European (Windows)", 1250},
    {"gb2312", "Chinese Simplified (GB2312)", 936},
    {"hz-gb-2312", "Chinese Simplified (HZ)", 52936},
    {"x-mac-chinesesimp", "Chinese Simplified (Mac)", 10008},
    {"big5", "Chinese Traditional (Big5)", 950},
    {"x-Chinese-CNS", "Chinese Traditional (CNS)", 20000},
    {"x-Chinese-Eten", "Chinese Traditional (Eten)", 20002},
    {"x-mac-chinesetrad", "Chinese Traditional (Mac)", 10002},
    {"x-mac-croatian", "Croatian (Mac)", 10082},
    {"cp866", "Cyrillic (DOS)", 866},
    {"iso-8859-5", "Cyrillic (ISO)", 28595},
    {"koi8-r", "Cyrillic (KOI8-R)", 20866},
    {"koi8-u", "Cyrillic (KOI8-U)", 21866},
    {"x-mac-cyrillic", "Cyrillic (Mac)", 10007},
    {"windows-1251", "Cyrillic (Windows)", 1251},
    {"x-Europa", "Europa", 29001},
    {"x-IA5-German", "German (IA5)", 20106},
    {"ibm737", "Greek (DOS)", 737},
    {"iso-8859-7", "Greek (ISO)", 28597},
    {"x-mac-greek", "Greek (Mac)", 10006},
    {"windows-1253", "Greek (Windows)", 1253},
    {"ibm869", "Greek, Modern (DOS)", 869},
    {"DOS-862", "Hebrew (DOS)", 862},
    {"iso-8859-8-i", "Hebrew (ISO-Logical)", 38598},
    {"iso-8859-8", "Hebrew (ISO-Visual)", 28598},
    {"x-mac-hebrew", "Hebrew (Mac)", 10005},
    {"windows-1255", "Hebrew (Windows)", 1255},
    {"IBM420", "IBM EBCDIC (Arabic)", 20420},
    {"IBM880", "IBM EBCDIC (Cyrillic Russian)", 20880},
    {"cp1025", "IBM EBCDIC (Cyrillic Serbian-Bulgarian)", 21025},
    {"IBM277", "IBM EBCDIC (Denmark-Norway)", 20277},
    {"IBM01142", "IBM EBCDIC (Denmark-Norway-Euro)", 1142},
    {"IBM278", "IBM EBCDIC (Finland-Sweden)", 20278},
    {"IBM01143", "IBM EBCDIC (Finland-Sweden-Euro)", 1143},
    {"IBM297", "IBM EBCDIC (France)", 20297},
    {"IBM01147", "IBM EBCDIC (France-Euro)", 1147},
    {"IBM273", "IBM EBCDIC (Germany)", 20273},
    {"IBM01141", "IBM EBCDIC (Germany-Euro)", 1141},
    {"cp875", "IBM EBCDIC (Greek Modern)", 875},
    {"IBM423", "IBM EBCDIC (Greek)", 20423},
    {"IBM424", "IBM EBCDIC (Hebrew)", 20424},
    {"IBM871", "IBM EBCDIC (Icelandic)", 20871},
    {"IBM01149", "IBM EBCDIC (Icelandic-Euro)", 1149},
    {"IBM500", "IBM EBCDIC (International)", 500},
    {"IBM01148", "IBM EBCDIC (International-Euro)", 1148},
    {"IBM280", "IBM EBCDIC (Italy)", 20280},
    {"IBM01144", "IBM EBCDIC (Italy-Euro)", 1144},
    {"IBM290", "IBM EBCDIC (Japanese katakana)", 20290},
    {"x-EBCDIC-KoreanExtended", "IBM EBCDIC (Korean Extended)", 20833},
    {"IBM870", "IBM EBCDIC (Multilingual Latin-2)", 870},
    {"IBM284", "IBM EBCDIC (Spain)", 20284},
    {"IBM01145", "IBM EBCDIC (Spain-Euro)", 1145},
    {"IBM-Thai", "IBM EBCDIC (Thai)", 20838},
    {"IBM1026", "IBM EBCDIC (Turkish Latin-5)", 1026},
    {"IBM905", "IBM EBCDIC (Turkish)", 20905},
    {"IBM285", "IBM EBCDIC (UK)", 20285},
    {"IBM01146", "IBM EBCDIC (UK-Euro)", 1146},
    {"IBM037", "IBM EBCDIC (US-Canada)", 37},
    {"IBM01140", "IBM EBCDIC (US-Canada-Euro)", 1140},
    {"IBM00924", "IBM Latin-1", 20924},
    {"IBM01047", "IBM Latin-1", 1047},
    {"ibm861", "Icelandic (DOS)", 861},
    {"x-mac-icelandic", "Icelandic (Mac)", 10079},
    {"x-iscii-as", "ISCII Assamese", 57006},
    {"x-iscii-be", "ISCII Bengali", 57003},
    {"x-iscii-de", "ISCII Devanagari", 57002},
    {"x-iscii-gu", "ISCII Gujarati", 57010},
    {"x-iscii-ka", "ISCII Kannada", 57008},
    {"x-iscii-ma", "ISCII Malayalam", 57009},
    {"x-iscii-or", "ISCII Oriya", 57007},
    {"x-iscii-pa", "ISCII Punjabi", 57011},
    {"x-iscii-ta", "ISCII Tamil", 57004},
    {"x-iscii-te", "ISCII Telugu", 57005},
    {"euc-jp", "Japanese (EUC)", 51932},
    {"iso-2022-jp", "Japanese (JIS)", 50220},
    {"iso-2022-jp", "Japanese (JIS-Allow 1 byte Kana - SO/SI)", 50222},
    {"csISO2022JP", "Japanese (JIS-Allow 1 byte Kana)", 50221},
    {"x-mac-japanese", "Japanese (Mac)", 10001},
    {"shift_jis", "Japanese (Shift-JIS)", 932},
    {"ks_c_5601-1987", "Korean", 949},
    {"euc-kr", "Korean (EUC)", 51949},
    {"iso-2022-kr", "Korean (ISO)", 50225},
    {"Johab", "Korean (Johab)", 1361},
    {"x-mac-korean", "Korean (Mac)", 10003},
    {"iso-8859-3", "Latin 3 (ISO)", 28593},
    {"iso-8859-15", "Latin 9 (ISO)", 28605},
    {"x-IA5-Norwegian", "Norwegian (IA5)", 20108},
    {"IBM437", "OEM United States", 437},
    {"IBM860", "Portuguese (DOS)", 860},
    {"x-mac-romanian", "Romanian (Mac)", 10010},
    {"x-IA5-Swedish", "Swedish (IA5)", 20107},
    {"windows-874", "Thai (Windows)", 874},
    {"ibm857", "Turkish (DOS)", 857},
    {"iso-8859-9", "Turkish (ISO)", 28599},
    {"x-mac-turkish", "Turkish (Mac)", 10081},
    {"windows-1254", "Turkish (Windows)", 1254},
    {"x-mac-ukrainian", "Ukrainian (Mac)", 10017},
    {"unicode", "Unicode", 1200},
    {"unicodeFFFE", "Unicode (Big-Endian)", 1201},
    {"utf-7", "Unicode (UTF-7)", 65000},
    {"utf-8", "Unicode (UTF-8)", 65001},
    {"us-ascii", "US-ASCII", 20127},
    {"windows-1258", "Vietnamese (Windows)", 1258},
    {"ibm850", "Western European (DOS)", 850},
    {"x-IA5", "Western European (IA5)", 20105},
    {"iso-8859-1", "Western European (ISO)", 28591},
    {"macintosh", "Western European (Mac)", 10000},
    {"Windows-1252", "Western European (Windows)", 1252},
}};

// The display name steps in where the charset is empty, which is so for the first three rows:
// number 1 is named "OEM", number 1250 "windows-1250". The result may therefore be a text that is
// no charset name at all, which matters to a caller writing it into a document.
std::string EntryName(const TCodePageEntry& entry) {
    return std::string(entry.Charset.empty() ? entry.DisplayName : entry.Charset);
}

}  // namespace

// A position out of range, such as the -1 of IndexOfCodePage, gives the first entry, the ANSI one,
// and not an error. A caller that must tell an unknown page from ANSI has to test the index first.
// The reference is to constant static data and stays valid.
const TCodePageEntry& CodePageListEntry(int index) {
    if (index < 0 || index >= kCodePageListCount) return kCodePageEntries[0];
    return kCodePageEntries[size_t(index)];
}

// One name per row, nothing sorted or merged. Since "iso-2022-jp" occurs twice, a choice must be
// carried back by its position; searching for the text would find 50220 even when 50222 was
// chosen.
std::vector<std::string> FillCodePageNames() {
    std::vector<std::string> names;
    names.reserve(kCodePageEntries.size());
    for (const TCodePageEntry& entry : kCodePageEntries) names.push_back(EntryName(entry));
    return names;
}

// A linear search over the numbers: 0 gives position 0, 1250 gives 14, and a number not in the
// table gives -1.
int IndexOfCodePage(unsigned number) {
    for (size_t i = 0; i < kCodePageEntries.size(); ++i)
        if (kCodePageEntries[i].Number == number) return int(i);
    return -1;
}

// An empty result means the number is not listed; listed pages have a non-empty name through the
// fallback of EntryName.
std::string CodePageCharsetName(unsigned number) {
    int index = IndexOfCodePage(number);
    return index < 0 ? std::string() : EntryName(kCodePageEntries[size_t(index)]);
}

// Takes a list position, not a code page number. True for the two UTF-16 pages, little-endian 1200
// and big-endian 1201; UTF-7 and UTF-8 (65000 and 65001) give false although their display names
// begin with "Unicode". Out of range is false here, without the fallback to the first entry that
// CodePageListEntry has.
bool IsUnicodeCodePageIndex(int index) {
    if (index < 0 || index >= kCodePageListCount) return false;
    unsigned number = kCodePageEntries[size_t(index)].Number;
    return number == 1200 || number == 1201;
}

}  // namespace kx
