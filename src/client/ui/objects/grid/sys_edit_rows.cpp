/*
 * Supplies the texts behind the rows of the system edit grid: which value codes the System group
 * lists, the captions of codes and groups, and the value an object shows for a code. The numeric
 * code ties these functions together, so a code added to a group also needs a caption case and a
 * value case, or its row shows blanks. Times and yes/no flags go through shared helpers to look
 * alike in every row. The last function stands apart and builds the detail text for a malformed
 * answer.
 */
#include "client/ui/objects/grid/sys_edit_rows.h"

#include <algorithm>

#include "client/core/options/kartex_conf.h"
#include "common/language/language_manager.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"

namespace kx {

std::vector<uint8_t> SystemGroupCodes(int dbVersion) {
    // The order here is the order of the rows. Generation 3 gives these six codes and generation 4
    // gives ten; 16 is in neither list, and SysEditObjectValue returns an empty text for it.
    std::vector<uint8_t> codes = {11, 12, 13, 8, 9, 10};
    if (dbVersion >= 4) codes.insert(codes.end(), {14, 15, 17, 18});
    return codes;
}

std::string SysEditCodeCaption(uint8_t code) {
    switch (code) {
    case 0: return LangConst("STR_SEOBJATTR_0");
    case 1: return LangConst("STR_SEOBJATTR_1");
    case 2: return LangConst("STR_SEOBJATTR_2");
    case 3: return LangConst("STR_SEOBJATTR_3");
    case 4: return LangConst("STR_SEOBJATTR_4");
    case 5: return LangConst("STR_SEOBJATTR_5");
    case 6: return LangConst("STR_SEOBJATTR_6");
    case 7: return LangConst("STR_SEOBJATTR_7");
    case 8: return LangConst("STR_SEOBJATTR_8");
    case 9: return LangConst("STR_SEOBJATTR_9");
    case 10: return LangConst("STR_SEOBJATTR_10");
    case 11: return LangConst("STR_RPL_GUID_DB");
    case 12: return LangConst("STR_RPL_GUID_ID");
    case 13: return LangConst("STR_RPL_LAST_UPDATE");
    case 14: return LangConst("STR_SEOBJATTR_14");
    case 15: return LangConst("STR_SEOBJATTR_15");
    case 16: return LangConst("STR_SEOBJATTR_16");
    case 17: return LangConst("STR_SEOBJATTR_17");
    case 18: return LangConst("STR_SEOBJATTR_18");
    case 19: return LangConst("STR_SEOBJATTR_19");
    default: return {};
    }
}

std::string SysEditCategoryCaption(uint8_t category) {
    switch (category) {
    case secObject: return LangConst("STR_SECATHEGORY_0");
    case secTimes: return LangConst("STR_SECATHEGORY_1");
    case secSystem: return LangConst("STR_SECATHEGORY_2");
    case secProperties: return LangConst("STR_SECATHEGORY_3");
    case secRelations: return LangConst("STR_SECATHEGORY_4");
    default: return {};
    }
}

std::string SysEditTimeText(TDateTime value, const std::string& dateFormat) {
    // 0 stands for no time and has to leave here, since formatting it would print a real-looking
    // date.
    if (value == 0) return {};
    const auto settings = RegionalSettings();
    const std::string date = dateFormat.empty() ? settings->shortDateFormat : dateFormat;
    // The system's long time, with seconds: the options' time format (which
    // the regional settings take over) shows a time of day, not a stamp.
    const std::string longTime = LocaleSettings().longTimeFormat;
    return FormatDateTime(date + " " + longTime, value, *settings);
}

namespace {

std::string SysEditYesNo(bool value) { return value ? LangConst("STR_YES") : LangConst("STR_NO"); }

}  // namespace

std::string SysEditObjectValue(const TObjectData& o, uint8_t code, const std::string& classPath,
                               const std::string& dateFormat) {
    switch (code) {
    case 0: return o.ClassName.empty() ? classPath : o.ClassName;
    case 2: return o.Name;
    case 3: {
        std::string note = o.Note;
        // Replaces a CR LF pair by one blank, while a lone CR or LF stays. The search goes on
        // behind the blank just written, so two pairs in a row become two blanks.
        for (size_t at = note.find("\r\n"); at != std::string::npos; at = note.find("\r\n", at + 1))
            note.replace(at, 2, " ");
        return note;
    }
    case 4: return SysEditTimeText(o.Located, dateFormat);
    case 5: return o.LocatedBy;
    case 6: return SysEditTimeText(o.Updated, dateFormat);
    case 7: return o.UpdatedBy;
    case 8: return SysEditYesNo(o.StateFlag != 0);
    case 9: return SysEditYesNo(o.SystemFlag != 0);
    case 10: return o.LockedBy;
    case 11: return std::to_string(o.Key.DbID);
    case 12: return std::to_string(o.Key.ID);
    case 13: return SysEditTimeText(o.LastUpdate, dateFormat);
    case 14: return SysEditYesNo(o.IsJoined != 0);
    case 15: return SysEditYesNo(o.RightSecured);
    case 17: return SysEditYesNo(o.RightUpdate);
    case 18: return SysEditYesNo(o.RightMove);
    default: return {};
    }
}

std::string FormatErrorDetails(std::string_view stream, const std::string& reason, int64_t position) {
    const int64_t size = static_cast<int64_t>(stream.size());
    // The clamped value is for reading only; the FilePos line still prints the position as it was
    // given.
    const int64_t at = std::clamp<int64_t>(position, 0, size);
    std::string text = reason + "\r\nFilePos: " + std::to_string(position) + "\r\n#";
    // At the end of the stream there is no byte to read, so a dash is shown. The cast keeps bytes
    // above 127 from printing as negative numbers.
    text += at < size ? std::to_string(static_cast<unsigned char>(stream[static_cast<size_t>(at)])) : std::string("-");
    // For 200 bytes and position 150 the excerpt starts at 130 and has 70 bytes; for 10 bytes and
    // position 50 it is the whole stream. As from never exceeds size, substr cannot throw.
    const int64_t from = std::max<int64_t>(0, at - 20);
    const int64_t count = std::min<int64_t>(100, size - from);
    text += "\r\n";
    text += std::string(stream.substr(static_cast<size_t>(from), static_cast<size_t>(count)));
    return text;
}

}  // namespace kx
