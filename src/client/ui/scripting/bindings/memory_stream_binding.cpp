#include "client/ui/scripting/bindings/memory_stream_binding.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "common/language/language_manager.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;

TScriptMemoryStream& Self(TScriptCall& c) { return ScriptStream(c, 0); }

}  // namespace

void StreamWrite(TScriptMemoryStream& s, const std::string& bytes) {
    s.Position = std::min(s.Position, s.Bytes.size());
    s.Bytes.replace(s.Position, std::min(bytes.size(), s.Bytes.size() - s.Position), bytes);
    s.Position += bytes.size();
}

TScriptMemoryStream& ScriptStream(TScriptCall& c, size_t arg) {
    auto* s = ScriptHostAs<TScriptMemoryStream>(c.Arg(arg));
    if (!s) ScriptNotA(c, "TMemoryStream");
    return *s;
}

void DeclareMemoryStreams(TScriptBinding& unit) {
    unit.Class("TStream");
    unit.Property("TStream", "Size", "Integer", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(static_cast<int64_t>(Self(c).Bytes.size())); });
    unit.Property(
        "TStream", "Position", "Integer", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = TScriptValue::Int(static_cast<int64_t>(Self(c).Position)); },
        [](TScriptCall& c) {
            TScriptMemoryStream& s = Self(c);
            s.Position = static_cast<size_t>(std::clamp<int64_t>(c.Arg(1).i, 0, static_cast<int64_t>(s.Bytes.size())));
        });
    unit.Class("TMemoryStream", "TStream");
    unit.Method("TMemoryStream", "constructor Create;", [](TScriptCall& c) {
        auto* s = new TScriptMemoryStream;
        c.Result() = c.Run().objects->ValueOf(s, {}, [s] { delete s; });
    });
    unit.Method("TMemoryStream", "procedure Clear;", [](TScriptCall& c) { Self(c) = TScriptMemoryStream{}; });
    unit.Method("TMemoryStream", "procedure SaveToFile(const FileName: string);", [](TScriptCall& c) {
        std::ofstream out(c.Arg(1).s, std::ios::binary | std::ios::trunc);
        out << Self(c).Bytes;
        if (!out.good()) c.Run().Fail(LangFormat("ERR_SCRIPT_FILEWRITE", {c.Arg(1).s}, "Do souboru %s nelze zapsat."));
    });
    unit.Method("TMemoryStream", "procedure LoadFromFile(const FileName: string);", [](TScriptCall& c) {
        std::ifstream in(c.Arg(1).s, std::ios::binary);
        if (!in) c.Run().Fail(LangFormat("ERR_SCRIPT_FILEREAD", {c.Arg(1).s}, "Soubor %s nelze přečíst."));
        Self(c) = TScriptMemoryStream{std::string(std::istreambuf_iterator<char>(in), {}), 0};
    });
}

}  // namespace kx
