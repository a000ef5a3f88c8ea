#pragma once
// TIBBlobStream: a read-only stream over the blob of a result field.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "server/db/ib_xsqlvar.h"

namespace kx {

class TIBBlobStream {
public:
    TIBBlobStream() = default;
    ~TIBBlobStream();  // releases the bound field's blob
    TIBBlobStream(const TIBBlobStream&) = delete;
    TIBBlobStream& operator=(const TIBBlobStream&) = delete;

    // Binds the field and fetches its blob; unbound when no data came.
    void SetField(TIBXSQLVAR* field);
    TIBXSQLVAR* Field() const { return field_; }
    int64_t GetBlobSize() const;
    const char* GetBlobData() const;
    int64_t Position() const { return position_; }

    // origin 0: from the start, 1: from the current position, 2: from the end.
    int64_t Seek(int64_t offset, int origin);
    int64_t Read(void* buffer, int64_t count);
    // Always raises EDatabaseError "TIBBlobStream is read only!".
    int64_t Write(const void* buffer, int64_t count);
    void SaveToStream(std::ostream& stream) const;
    std::string ToString() const;

private:
    TIBXSQLVAR* field_ = nullptr;
    int64_t position_ = 0;
};

// Same behaviour; kept as its own name for the readers that use it.
class TIBDSBlobStream : public TIBBlobStream {};

}  // namespace kx
