// INI files for scripts: TIniFile writes the file at every change,
// TMemIniFile keeps the changes until UpdateFile.
#include <memory>

#include "client/ui/scripting/bindings/script_bindings.h"
#include "common/files/ini_file.h"
#include "common/script/script_binding.h"
#include "common/script_ui/script_strings.h"
#include "common/text/time_utils.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;

struct TScriptIniFile {
    std::string FileName;
    TIniDocument Doc;
    bool InMemory = false;
    void Changed() {
        if (!InMemory) Doc.Save(FileName);
    }
};

TScriptIniFile& Ini(TScriptCall& c) {
    auto* ini = ScriptHostAs<TScriptIniFile>(c.Arg(0));
    if (!ini) ScriptNotA(c, "TCustomIniFile");
    return *ini;
}

TScriptHostFunction Creator(bool inMemory) {
    return [inMemory](TScriptCall& c) {
        auto* ini = new TScriptIniFile;
        ini->FileName = c.Arg(c.Count() - 1).s;
        ini->InMemory = inMemory;
        try {
            ini->Doc = TIniDocument::Load(ini->FileName);
        } catch (const std::exception&) {
            ini->Doc = TIniDocument::FromText({});
        }
        c.Result() = c.Run().objects->ValueOf(ini, {}, [ini] { delete ini; });
    };
}

void FillList(TScriptCall& c, size_t n, std::vector<std::string> lines) {
    if (auto* s = ScriptHostAs<TScriptStrings>(c.Arg(n))) s->SetLines(std::move(lines));
}

double Number(const TScriptValue& v) { return v.kind == TScriptValueKind::Float ? v.f : static_cast<double>(v.i); }

}  // namespace

void IniFilesCompImport(TScriptEngine& engine) {
    TScriptBinding unit(engine, "uPSI_IniFiles", TScriptBindingMode::Generated);
    unit.Class("TCustomIniFile");
    const char* cls = "TCustomIniFile";
    unit.Method(cls, "constructor Create(const FileName: string);", Creator(false));
    unit.Method(cls, "function SectionExists(const Section: string): Boolean;",
                [](TScriptCall& c) { c.Result() = TScriptValue::Bool(Ini(c).Doc.SectionExists(c.Arg(1).s)); });
    unit.Method(cls, "function ValueExists(const Section, Ident: string): Boolean;",
                [](TScriptCall& c) { c.Result() = TScriptValue::Bool(Ini(c).Doc.ValueExists(c.Arg(1).s, c.Arg(2).s)); });
    unit.Method(cls, "function ReadString(const Section, Ident, Default: string): string;", [](TScriptCall& c) {
        c.Result() = TScriptValue::Str(Ini(c).Doc.ReadString(c.Arg(1).s, c.Arg(2).s, c.Arg(3).s));
    });
    unit.Method(cls, "procedure WriteString(const Section, Ident, Value: String);", [](TScriptCall& c) {
        Ini(c).Doc.WriteString(c.Arg(1).s, c.Arg(2).s, c.Arg(3).s);
        Ini(c).Changed();
    });
    unit.Method(cls, "function ReadInteger(const Section, Ident: string; Default: Longint): Longint;", [](TScriptCall& c) {
        c.Result() = TScriptValue::Int(Ini(c).Doc.ReadInteger(c.Arg(1).s, c.Arg(2).s, static_cast<int32_t>(c.Arg(3).i)));
    });
    unit.Method(cls, "procedure WriteInteger(const Section, Ident: string; Value: Longint);", [](TScriptCall& c) {
        Ini(c).Doc.WriteInteger(c.Arg(1).s, c.Arg(2).s, static_cast<int32_t>(c.Arg(3).i));
        Ini(c).Changed();
    });
    unit.Method(cls, "function ReadBool(const Section, Ident: string; Default: Boolean): Boolean;", [](TScriptCall& c) {
        c.Result() = TScriptValue::Bool(Ini(c).Doc.ReadBool(c.Arg(1).s, c.Arg(2).s, c.Arg(3).i != 0));
    });
    unit.Method(cls, "procedure WriteBool(const Section, Ident: string; Value: Boolean);", [](TScriptCall& c) {
        Ini(c).Doc.WriteBool(c.Arg(1).s, c.Arg(2).s, c.Arg(3).i != 0);
        Ini(c).Changed();
    });
    unit.Method(cls, "function ReadFloat(const Section, Name: string; Default: Double): Double;", [](TScriptCall& c) {
        const std::optional<std::string> v = Ini(c).Doc.Find(c.Arg(1).s, c.Arg(2).s);
        c.Result() = TScriptValue::Float(v ? DotStrToFloat(*v) : Number(c.Arg(3)));
    });
    unit.Method(cls, "procedure WriteFloat(const Section, Name: string; Value: Double);", [](TScriptCall& c) {
        Ini(c).Doc.WriteString(c.Arg(1).s, c.Arg(2).s, FloatToDotStr(Number(c.Arg(3))));
        Ini(c).Changed();
    });
    unit.Method(cls, "function ReadDateTime(const Section, Name: string; Default: TDateTime): TDateTime;",
                [](TScriptCall& c) {
                    const std::optional<std::string> v = Ini(c).Doc.Find(c.Arg(1).s, c.Arg(2).s);
                    c.Result() = TScriptValue::Float(v ? IsoStrToDateTime(*v) : Number(c.Arg(3)));
                });
    unit.Method(cls, "procedure WriteDateTime(const Section, Name: string; Value: TDateTime);", [](TScriptCall& c) {
        Ini(c).Doc.WriteString(c.Arg(1).s, c.Arg(2).s, DateTimeToDEF_DateTimeFormat(Number(c.Arg(3))));
        Ini(c).Changed();
    });
    unit.Method(cls, "procedure ReadSection(const Section: string; Strings: TStrings);", [](TScriptCall& c) {
        std::vector<std::string> keys;
        for (const auto& [k, v] : Ini(c).Doc.ReadSectionValues(c.Arg(1).s)) keys.push_back(k);
        FillList(c, 2, keys);
    });
    unit.Method(cls, "procedure ReadSections(Strings: TStrings);",
                [](TScriptCall& c) { FillList(c, 1, Ini(c).Doc.ReadSections()); });
    unit.Method(cls, "procedure ReadSectionValues(const Section: string; Strings: TStrings);", [](TScriptCall& c) {
        std::vector<std::string> lines;
        for (const auto& [k, v] : Ini(c).Doc.ReadSectionValues(c.Arg(1).s)) lines.push_back(k + "=" + v);
        FillList(c, 2, lines);
    });
    unit.Method(cls, "procedure EraseSection(const Section: string);", [](TScriptCall& c) {
        Ini(c).Doc.EraseSection(c.Arg(1).s);
        Ini(c).Changed();
    });
    unit.Method(cls, "procedure DeleteKey(const Section, Ident: String);", [](TScriptCall& c) {
        Ini(c).Doc.DeleteKey(c.Arg(1).s, c.Arg(2).s);
        Ini(c).Changed();
    });
    unit.Method(cls, "procedure UpdateFile;", [](TScriptCall& c) {
        try {
            Ini(c).Doc.Save(Ini(c).FileName);
        } catch (const std::exception& e) {
            c.Run().Fail(e.what());
        }
    });
    unit.Property(cls, "FileName", "string", A::ReadOnly, [](TScriptCall& c) { c.Result() = TScriptValue::Str(Ini(c).FileName); });
    unit.Class("TIniFile", "TCustomIniFile");
    unit.Method("TIniFile", "constructor Create(const FileName: string);", Creator(false));
    unit.Class("TMemIniFile", "TCustomIniFile");
    unit.Method("TMemIniFile", "constructor Create(const FileName: string);", Creator(true));
    unit.Method("TMemIniFile", "procedure Clear;", [](TScriptCall& c) { Ini(c).Doc = TIniDocument::FromText({}); });
    unit.Method("TMemIniFile", "procedure Rename(const FileName: string; Reload: Boolean);", [](TScriptCall& c) {
        Ini(c).FileName = c.Arg(1).s;
        if (c.Arg(2).i != 0) Ini(c).Doc = TIniDocument::Load(c.Arg(1).s);
    });
}

}  // namespace kx
