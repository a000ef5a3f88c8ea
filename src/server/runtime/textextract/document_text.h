#pragma once
// The converters of the text extraction for PDF and Word documents, and the
// file stamp of linked files. Word documents are read without Word: docx by
// our own reader, doc by antiword (a program of the system), through a
// temporary file.
#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

// The pages' text lines as UTF-16LE: FF FE, then each line and CR LF. False
// with the error text when the document cannot be read or has no text.
bool PdfToText(std::string_view input, std::string& output, bool lowerCase, std::string& error);

class TWordComConverter {
public:
    TWordComConverter() = default;
    ~TWordComConverter() { Done(); }
    TWordComConverter(const TWordComConverter&) = delete;
    TWordComConverter& operator=(const TWordComConverter&) = delete;

    // Keeps the folder (created when missing) and checks that doc files can
    // be read; false with "Cannot initialize MS Word Application. (...)".
    bool Init(const std::string& tempFolder, bool initCom, std::string& error);
    void Done();
    bool Initialized() const { return initialized_; }

    // UTF-8 text with CR LF line ends appended to output.
    bool ConvertFile(const std::string& fileName, std::string& output, std::string& error, bool lowerCase);
    bool ConvertStream(std::string_view input, std::string& output, std::string& error, bool lowerCase);

private:
    bool Convert(std::string_view bytes, const std::string& fileName, std::string& output, std::string& error,
                 bool lowerCase);
    std::string TempFileName(std::string& error);

    std::string tempFolder_;
    bool initialized_ = false;
};

// Deletes the file (true when it is gone) and the numbered copies
// <name><separator>*<extension> beside it.
bool DeleteTempFiles(const std::string& fileName, const std::string& separator);

// The DOS date-time of a file's last change (local time), as existing text
// rows keep it; -1 when the file cannot be read.
int64_t FileAgeStamp(const std::string& fileName);

}  // namespace kx
