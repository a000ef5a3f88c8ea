#pragma once
// What the platform asks of the server plug-ins of its connection: the data
// commands of user forms (root attribute data_cmd).
#include <string>

namespace kx {

class TPlatformPlugins {
public:
    virtual ~TPlatformPlugins() = default;
    virtual bool HasCommand(const std::string& command) = 0;
    // The plug-in's result stream into result; false with its reply text.
    virtual bool RunCommand(const std::string& command, const std::string& params, std::string& result,
                            std::string& errorText) = 0;
};

}  // namespace kx
