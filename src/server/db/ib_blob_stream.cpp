/*
 * Reads a fetched blob field as a seekable, read-only stream. SetField fetches the blob and
 * rewinds; the stream keeps only a pointer, so the field must outlive it. Without a field it acts
 * as empty.
 */
#include "server/db/ib_blob_stream.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "server/db/db_errors.h"

namespace kx {

TIBBlobStream::~TIBBlobStream() {
    if (field_) field_->Clear();
}

void TIBBlobStream::SetField(TIBXSQLVAR* field) {
    field_ = field;
    position_ = 0;
    // A failed fetch drops the field, so later reads return 0.
    if (field_ && !field_->FetchBlob()) field_ = nullptr;
}

int64_t TIBBlobStream::GetBlobSize() const { return field_ ? field_->GetSize() : 0; }

const char* TIBBlobStream::GetBlobData() const { return field_ ? field_->GetData() : nullptr; }

int64_t TIBBlobStream::Seek(int64_t offset, int origin) {
    // Positions are not clamped here; Read returns 0 for one that is negative or past the end.
    if (!field_) return position_;
    switch (origin) {
        case 0: position_ = offset; break;
        case 1: position_ += offset; break;
        case 2: position_ = GetBlobSize() + offset; break;
        default: break;
    }
    return position_;
}

int64_t TIBBlobStream::Read(void* buffer, int64_t count) {
    if (!field_ || !GetBlobData() || position_ < 0 || count < 0) return 0;
    int64_t size = GetBlobSize();
    if (position_ >= size) return 0;
    // Size 10, position 8, count 5: two bytes are copied and the next read returns 0.
    int64_t n = std::min(count, size - position_);
    std::memcpy(buffer, GetBlobData() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int64_t TIBBlobStream::Write(const void*, int64_t) {
    // Throws, so the return is not reached.
    CheckDBResult(false, nullptr, "TIBBlobStream is read only!");
    return 0;
}

void TIBBlobStream::SaveToStream(std::ostream& stream) const {
    if (GetBlobSize() > 0) stream.write(GetBlobData(), GetBlobSize());
}

std::string TIBBlobStream::ToString() const {
    return GetBlobSize() > 0 ? std::string(GetBlobData(), static_cast<size_t>(GetBlobSize()))
                             : std::string();
}

}  // namespace kx
