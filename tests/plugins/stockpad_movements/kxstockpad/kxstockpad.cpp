// kxstockpad script FILE: prints the saving script of the save FILE
// describes (JSON; see README), with empty report documents. Exit 0, or
// "error: " and the message on stderr and exit 1.
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "plugins/stockpad_movements/kxstockpad/stockpad_script_input.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "error: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "script") return Fail("usage: kxstockpad script FILE");
    std::ifstream file(argv[2], std::ios::binary);
    if (!file) return Fail(std::string("cannot read ") + argv[2]);
    std::ostringstream json;
    json << file.rdbuf();
    try {
        kx::stockpad::test::TScriptInput input = kx::stockpad::test::ReadScriptInput(json.str());
        const std::string script = kx::stockpad::test::ScriptOf(input);
        std::fwrite(script.data(), 1, script.size(), stdout);
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    return 0;
}
