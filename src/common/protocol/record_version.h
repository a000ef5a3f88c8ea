#pragma once
// A write that carries the change stamp its record had when the writer read
// it is refused with this text when the record has changed since: the write
// would overwrite another user's change. Clients tell the refusal by it.
namespace kx {

inline constexpr const char* kStaleRecord = "Record was changed by another user.";

}  // namespace kx
