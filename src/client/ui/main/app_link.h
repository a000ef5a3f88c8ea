#pragma once
// "app:" links of the pages the client shows in its browsers: the word after
// "app:" is the command, the rest its parameter text. The generic form
// "app:OMSCommand_Execute <command> <parameters>" names the command after it.
#include <string>

namespace kx {

struct TAppLink {
    std::string Command;
    std::string Params;
};

// The link percent-decoded and split; an empty command when the text is no
// "app:" link or names nothing.
TAppLink ParseAppLink(const std::string& link);

}  // namespace kx
