#pragma once
// Input records filled from path=value texts and output records printed as
// path=value lines, by the field tables of the records.
#include <deque>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "vx/vx_fields.h"

namespace vxcall {

// Owns what it puts into input records: texts, byte blocks and arrays.
class TInputBuilder {
public:
    TInputBuilder() = default;
    ~TInputBuilder();
    TInputBuilder(const TInputBuilder&) = delete;
    TInputBuilder& operator=(const TInputBuilder&) = delete;

    // "dbOwnerInfo.firmName=abc", "dmFiles[0].dmFileDescr=a.pdf"; raises
    // vx::EVXError for an unknown path or a value of the wrong form.
    void Set(const vx::TRecordDef& def, void* record, std::string_view assignment);
    char16_t* Text(std::string_view utf8);

private:
    std::deque<std::u16string> texts_;
    std::vector<void*> blocks_;
};

// Texts when set, numbers always, arrays with their length, bytes as Base64.
void Print(std::ostream& out, const vx::TRecordDef& def, const void* record, const std::string& prefix = {});
// Frees the arrays of an output record, nested ones first.
void FreeArrays(const vx::TRecordDef& def, void* record);

}  // namespace vxcall
