/*
 * Turns an icon library held in memory into its byte layout and back. The writer appends
 * little-endian fields to one string; the reader walks a view of the bytes with a position and a
 * failure flag that is never cleared again, so a run of reads can be checked once at its end.
 * Nothing in the bytes names a field, so both directions must go through the same fields in the
 * same order, with the same widths.
 */
#include "client/core/caches/icon_library_file.h"

#include <cstring>

namespace kx {

namespace {

class TIlbWriter {
public:
    void Bytes(std::string_view b) { out.append(b); }
    void Int(uint64_t v, size_t width) {
        for (size_t i = 0; i < width; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void Short(std::string_view s) {
        // The cut keeps the length within its two bytes: a text of 70000 bytes is stored as its
        // first 65535.
        s = s.substr(0, kIlbShortStringMax);
        Int(s.size(), 2);
        out.append(s);
    }
    void Double(double d) {
        uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        Int(bits, 8);
    }
    std::string out;
};

// Reads fields; a field past the end marks the reader failed and reads empty.
class TIlbReader {
public:
    explicit TIlbReader(std::string_view bytes) : bytes_(bytes) {}
    bool Ok() const { return ok_; }
    size_t Left() const { return bytes_.size() - pos_; }
    std::string_view Bytes(size_t n) {
        // Testing n against what is left, not pos_ + n against the size, cannot overflow for a
        // large n. A failed read leaves pos_ where it was, so pos_ never passes the end and Left()
        // cannot wrap.
        if (!ok_ || Left() < n) {
            ok_ = false;
            return {};
        }
        pos_ += n;
        return bytes_.substr(pos_ - n, n);
    }
    uint64_t Int(size_t width) {
        // After a failure b is empty, the loop does not run and the value is 0, so callers must
        // ask Ok() before they trust a zero.
        const std::string_view b = Bytes(width);
        uint64_t v = 0;
        for (size_t i = 0; i < b.size(); ++i) v |= uint64_t(uint8_t(b[i])) << (8 * i);
        return v;
    }
    std::string Short() { return std::string(Bytes(Int(2))); }
    double Double() {
        const uint64_t bits = Int(8);
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// The least an entry takes: key, stamp, empty name, three empty slots.
constexpr size_t kMinEntrySize = 4 + 4 + 8 + 2 + 3 * (1 + 1 + 2);

bool ReadEntry(TIlbReader& in, TIlbEntry& e) {
    e.DbID = static_cast<int32_t>(in.Int(4));
    e.ID = static_cast<int32_t>(in.Int(4));
    e.LastUpdate = in.Double();
    e.Name = in.Short();
    for (TIlbSlot& slot : e.Slots) {
        slot.Size = static_cast<uint8_t>(in.Int(1));
        slot.Present = in.Int(1) != 0;
        slot.Text = in.Short();
    }
    return in.Ok();
}

}  // namespace

std::string WriteIlbFile(const TIlbFile& file) {
    TIlbWriter out;
    out.Bytes(kIlbHeader);
    out.Short(file.Lump);
    out.Int(static_cast<uint32_t>(static_cast<int32_t>(file.Entries.size())), 4);
    for (const TIlbEntry& e : file.Entries) {
        out.Int(static_cast<uint32_t>(e.DbID), 4);
        out.Int(static_cast<uint32_t>(e.ID), 4);
        out.Double(e.LastUpdate);
        out.Short(e.Name);
        // The size byte comes from the slot's place in the array; slot.Size itself is not
        // consulted.
        for (size_t size = 0; size < e.Slots.size(); ++size) {
            const TIlbSlot& slot = e.Slots[size];
            // A picture longer than the field holds is left out, never wrapped.
            const bool flag = size != 0 && slot.Present && !slot.Text.empty() && slot.Text.size() <= kIlbShortStringMax;
            out.Int(size, 1);
            out.Int(flag ? 1 : 0, 1);
            // A slot without picture still writes its two length bytes. ReadEntry expects them,
            // and kMinEntrySize counts them: 4 + 4 + 8 + 2 + 3 * 4 = 30 bytes.
            out.Short(flag ? std::string_view(slot.Text) : std::string_view());
        }
    }
    return std::move(out.out);
}

bool ReadIlbFile(std::string_view bytes, TIlbFile& file, bool* damaged) {
    file = {};
    if (damaged) *damaged = false;
    TIlbReader in(bytes);
    if (in.Bytes(kIlbHeader.size()) != kIlbHeader) return false;
    file.Lump = in.Short();
    const int64_t count = static_cast<int32_t>(in.Int(4));
    // A count the bytes cannot hold marks the file as cut but does not stop the reading: with a
    // count of 5 and 100 bytes left, 100 / 30 = 3 is less than 5, yet the loop below still takes
    // the entries that are there. A negative count gives no entries.
    bool cut = !in.Ok() || count < 0 || static_cast<uint64_t>(count) > in.Left() / kMinEntrySize;
    for (int64_t n = 0; n < count && in.Ok(); ++n) {
        TIlbEntry e;
        // The half-read entry is dropped; in has failed by now, which sets cut below.
        if (!ReadEntry(in, e)) break;
        file.Entries.push_back(std::move(e));
    }
    cut = cut || !in.Ok();
    if (damaged) *damaged = cut;
    return true;
}

}  // namespace kx
