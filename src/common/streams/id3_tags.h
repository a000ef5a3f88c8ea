#pragma once
// ID3 tags of an MPEG audio stream: the 128-byte ID3v1 block at the end and
// the ID3v2 tag (header and frames) at the start. Every reader takes the
// bytes it may look at as a span and never reads past it, a frame or the tag.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

inline constexpr int kId3GenreCount = 148;
// The ID3v1 genre name of a number; empty outside the list.
std::string_view Id3GenreName(int genreId);

class TID3v1Tag {
public:
    static constexpr size_t kSize = 128;

    bool Exists = false;
    bool IsVersion10 = false;  // no track number
    std::string Title, Artist, Album;
    int Track = 0;
    std::string Comment, Year;
    uint8_t GenreID = 0;
    std::string Genre;

    void Clear();
    // Reads the last 128 bytes of data; fewer bytes leave the tag absent.
    void LoadFromBuffer(std::string_view data);
};

class TID3V2Header {
public:
    static constexpr size_t kSize = 10;

    bool Exists = false;
    uint32_t Size = 0;  // without the 10-byte header
    uint8_t MajorVersion = 3;
    uint8_t Revision = 0;
    uint8_t Flags = 0;

    void Clear();
    // Reads the header from the first 10 bytes of data.
    bool LoadFromBuffer(std::string_view data);
};

class TID3Frame {
public:
    static constexpr size_t kHeaderSize = 10;

    std::string FrameID;  // 4 characters
    uint32_t Size = 0;
    uint16_t Flags = 0;

    virtual ~TID3Frame() = default;
    // Both do nothing with fewer than 10 bytes; the data part only when
    // Size + 10 bytes are available. Answer whether the data part was done.
    bool ReadFrom(std::string_view buffer);
    bool WriteTo(std::string& buffer, size_t available) const;
    // Bytes the frame occupies.
    uint64_t TotalSize() const { return uint64_t{Size} + kHeaderSize; }

protected:
    virtual void ReadData(std::string_view data) = 0;
    virtual std::string DataBytes() const = 0;
};

class TTextFrame : public TID3Frame {
public:
    uint8_t Encoding = 0;
    std::string Text;  // raw bytes in the frame's encoding

protected:
    void ReadData(std::string_view data) override;
    std::string DataBytes() const override;
};

class TCommFrame : public TID3Frame {
public:
    uint8_t Encoding = 0;
    std::string Language;  // 3 characters
    std::string Description;
    std::string Text;

protected:
    void ReadData(std::string_view data) override;
    std::string DataBytes() const override;
};

class TUnknownFrame : public TID3Frame {
public:
    std::string Data;

protected:
    void ReadData(std::string_view data) override { Data = std::string(data); }
    std::string DataBytes() const override { return Data; }
};

// A frame object of the class its id asks for.
std::unique_ptr<TID3Frame> CreateId3Frame(std::string_view frameId);

class TID3FrameList {
public:
    void Add(std::unique_ptr<TID3Frame> frame) { Frames.push_back(std::move(frame)); }
    void Clear() { Frames.clear(); }
    size_t Count() const { return Frames.size(); }
    TID3Frame& operator[](size_t i) const { return *Frames[i]; }
    // The first frame with this id, or null.
    const TID3Frame* Find(std::string_view frameId) const;

private:
    std::vector<std::unique_ptr<TID3Frame>> Frames;
};

class TID3v2Tag {
public:
    TID3V2Header Header;
    TID3FrameList Frames;

    bool Exists() const { return Exists_; }
    // False clears the header and frees the frames.
    void SetExists(bool value);
    // Bytes the tag occupies in the stream: 0 unless frames were read.
    uint64_t StreamSize() const { return Exists_ ? uint64_t{Header.Size} + TID3V2Header::kSize : 0; }
    // The text of a text frame (raw bytes), empty when there is none.
    std::string FrameText(std::string_view frameId) const;

    // Reads the header at the start of data and, for a major version up to 4
    // whose body data covers, the frames.
    void LoadFromBuffer(std::string_view data);

private:
    bool Exists_ = false;
};

}  // namespace kx
