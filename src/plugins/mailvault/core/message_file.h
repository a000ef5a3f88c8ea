#pragma once
// Message files: a whole data box message (its published values and its
// attachments) in a file of our own. Two forms differ only in the header
// and whether the body is compressed: DZB (plain) and DZC (the body through
// the -lh5- stream compressor); every file written is DZC, even when its
// name ends in ".dzb". Integers are little-endian; 8-bit texts are
// windows-1250 in the file and UTF-8 in memory.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/logging/errors.h"
#include "plugins/mailvault/core/mailvault_records.h"

namespace mailvault {

// A file that does not read: the message is a code that is also a language
// constant (DZB_EMPTY, DZB_NOT_DZB, DZB_NOT_MESSAGE, DZB_BROKEN_FILE) or
// "Property <name> nacist rucne".
class EMessageFileError : public kx::EKxError {
public:
    using EKxError::EKxError;
};

inline constexpr std::string_view kDzbHeader = "DZB Nordwell systems s.r.o v1.1";
inline constexpr std::string_view kDzcHeader = "DZC Nordwell systems s.r.o v1.1";

// Appends the DZB (mode 0) or DZC (mode 1) form; other modes raise "Not
// Implemented", a text longer than 65,535 bytes a range error.
void WriteMessageFormat(const TVXMessage& message, std::string& out, int mode);
// Writes the DZC form through a temporary file renamed over the target, so
// a failed save keeps the old file. False when the folder does not exist
// or the file cannot be written.
bool SaveMessageFile(const TVXMessage& message, const std::string& fileName);

// "msg_" + dmID + ".dzb", or for a message without an id "mss_" + the
// object's solution id + "_" + its id + ".dzb"; a dmID that is not all
// digits raises (it would name a file elsewhere).
std::string MessageFileName(const TVXMessage& message);
// The same inside folder.
std::string MessageFilePath(const std::string& folder, const TVXMessage& message);

// One attachment entry, written and read at the end / position of a stream.
void VXFileToStream(std::string& out, const TVXFileData& file);
// False when the first tag is not "TVXFile" or the entry does not read.
bool VXFileFromStream(std::string_view bytes, size_t& pos, TVXFileData& file);

// The translated text of a reader's error (its message looked up as a
// language constant, the message itself when there is none).
std::string MessageFileErrorText(const std::exception& error);

}  // namespace mailvault
