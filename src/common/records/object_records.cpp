#include "common/records/object_records.h"

namespace kx {

size_t TObjPropData::ChainLength() const {
    size_t n = 0;
    for (const TObjPropData* p = this; p; p = p->Next.get()) ++n;
    return n;
}

}  // namespace kx
