#pragma once
// The class a designed form belongs to, by its full name: what the answer
// of getClassFullName (asked with the class picker's ClassFullNameParams)
// sets.
#include <string>

namespace kx {

class TBuffer;

// The answer becomes the form's special title; a form without a name takes
// it as its name, and a form without a caption as its caption too. True
// when the name was set here (the header's name row then takes the focus).
bool ApplyClassFullName(TBuffer& buffer, const std::string& fullName, std::string& formCaption);

}  // namespace kx
