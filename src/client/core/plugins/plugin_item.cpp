#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <ctime>

#include "client/core/plugins/plugin_cache.h"
#include "client/core/plugins/plugin_guard.h"
#include "common/files/version_info.h"
#include "common/text/format_text.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

constexpr std::string_view kPrototypeNames[] = {"tpeProc",       "tpeProcSender",       "tpeProcResult",
                                                "tpeProcParams", "tpeProcParamsResult", "tpeFuncParamsInteger"};

// dd.mm.yyyy of the file's last write, local time; empty when unreadable.
std::string FileDateText(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    std::tm local{};
    localtime_r(&st.st_mtime, &local);
    char text[16];
    std::strftime(text, sizeof text, "%d.%m.%Y", &local);
    return text;
}

// A length-prefixed text of an event record.
std::string ShortString(const unsigned char* field) { return std::string(reinterpret_cast<const char*>(field + 1), field[0]); }

}  // namespace

std::string PlugInAbiKey() { return KX_PLUGIN_ABI; }

int PlugInPrototypeOf(std::string_view name) {
    for (int i = 0; i < 6; ++i)
        if (SameTextAscii(name, kPrototypeNames[i])) return i;
    return -1;
}

std::string_view PlugInPrototypeName(int prototype) {
    return prototype >= 0 && prototype < 6 ? kPrototypeNames[prototype] : std::string_view();
}

// The text a plug-in handed back, copied and released.
std::string TakePlugInText(char*& text) {
    std::string copy = text ? text : "";
    std::free(text);
    text = nullptr;
    return copy;
}

TPlugInItem::TPlugInItem(TPlugInCache* cache, std::string path) : Owner(cache), Path(std::move(path)) { Recognise(); }

TPlugInItem::~TPlugInItem() { Unload(); }

void TPlugInItem::Recognise() {
    struct stat st {};
    if (::stat(Path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    const TVersionInfo info(Path);
    const auto value = [&](std::string_view key) { return TrimWhiteSpace(info.GetStringValue(key)); };
    if (AsciiLowerCase(value("IMPORT_PLUGIN")) == "yes") return;  // a data import plug-in: not ours
    const std::string file = Path.substr(Path.find_last_of('/') + 1);
    // A library built as no plug-in (the data box service's, which a plug-in
    // loads from beside itself) carries no memory-manager key: not ours.
    if (value("MM_VER").empty()) return;
    if (AsciiLowerCase(value("MM_VER")) != AsciiLowerCase(PlugInAbiKey())) {
        VersionError = "Invalid memory management (" + file + ")";
        return;
    }
    Name = file.substr(0, file.find('.'));
    DisplayName = value("ProductName");
    if (DisplayName.empty()) DisplayName = Name;
    FileVersion = value("FileVersion");
    VersionText = "v" + FileVersion + " (" + FileDateText(Path) + ")";
    Category = value("Comments");
    Description = value("FileDescription");
    DbPlatform = value("DBPLATFORM");
    LangId = AsciiUpperCase(value("LANGID"));
    IsPassPlugIn = AsciiUpperCase(value("PASS_PLUGIN")) == "YES";
    const std::string master = value("MasterVersion");
    const std::string client =
        Owner && !Owner->ClientVersion.empty() ? Owner->ClientVersion : ProgramVersionInfo().GetFileVersion();
    if (SameMajorMinorVersion(master, client)) return;
    VersionError = master.empty()
                       ? FormatText("Zásuvný modul \"%s\" nemá určenou kompatibilní verzi programu, aktuální je %s.",
                                    {FormatArg(Name), FormatArg(client)})
                       : FormatText("Zásuvný modul \"%s\" je pro verzi programu %s, nikoliv pro verzi %s.",
                                    {FormatArg(Name), FormatArg(master), FormatArg(client)});
    Name.clear();
}

void* TPlugInItem::Export(const std::string& name) const { return Handle ? ::dlsym(Handle, name.c_str()) : nullptr; }

void TPlugInItem::BindExports() {
    const auto bind = [&](auto& field, const char* name) {
        field = reinterpret_cast<std::remove_reference_t<decltype(field)>>(Export(name));
    };
    bind(PlugInInfo_, "PlugInInfo");
    bind(SetupConnection_, "SetupConnection");
    bind(InitForm_, "InitForm");
    bind(AssignFormEvents_, "AssignFormEvents");
    bind(DeInitForm_, "DeInitForm");
    bind(LanguageChanged_, "LanguageChanged");
    bind(PlugInConfig_, "PlugInConfig");
    bind(GetPlugInEvents2_, "GetPlugInEvents2");
    if (!IsPassPlugIn) return;
    bind(PassExecImport_, "PASS_ExecImport");
    bind(PassCompImport_, "PASS_CompImport");
    bind(PassCompile_, "PASS_Compile");
    bind(PassExecute_, "PASS_Execute");
}

bool TPlugInItem::Load() {
    if (!Enabled) return false;
    Unload();
    LoadError.clear();
    Handle = ::dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!Handle) return false;
    TPlugInFailure failure;
    const bool ok = GuardPlugInCall(
        [&] {
            const auto init = reinterpret_cast<TInitPlugInProc>(Export("InitPlugIn"));
            if (!init) throw EPlugInError("Library has no proper interface. " + Path);
            std::string host;
            if (Owner && Owner->HostInterfaceProvider) Owner->HostInterfaceProvider(this, host);
            init(Owner ? Owner->Application : nullptr, Owner ? Owner->Screen : nullptr,
                 Owner ? Owner->MainWindow : nullptr, host.c_str());
            BindExports();
            ReadInfo();
        },
        failure);
    if (ok) return true;
    LoadError = failure.Message;
    Unload();
    return false;
}

void TPlugInItem::Unload() {
    HookedForms.clear();
    PlugInInfo_ = nullptr;
    GetPlugInEvents2_ = nullptr;
    SetupConnection_ = nullptr;
    InitForm_ = nullptr;
    AssignFormEvents_ = nullptr;
    DeInitForm_ = nullptr;
    LanguageChanged_ = nullptr;
    PlugInConfig_ = nullptr;
    PassExecImport_ = PassCompImport_ = PassCompile_ = PassExecute_ = nullptr;
    for (auto& event : Events) event->Address = nullptr;
    if (!Handle) return;
    void* handle = Handle;
    Handle = nullptr;
    if (::dlclose(handle) != 0 && Owner) Owner->ReportError(DisplayName + ": " + ::dlerror());
}

void TPlugInItem::SetEnabled(bool value) {
    Enabled = value;
    if (!Enabled) Unload();
}

void TPlugInItem::ReadInfo() {
    ReadEvents();
    ReadMethods();
}

void TPlugInItem::ReadEvents() {
    Events.clear();
    if (!GetPlugInEvents2_) return;
    TPlugInEventInfo* records = nullptr;
    int32_t count = 0;
    GetPlugInEvents2_(&records, &count);
    if (count <= 0) return;
    std::vector<TPlugInEventInfo> buffer(static_cast<size_t>(count));
    std::memset(buffer.data(), 0, buffer.size() * sizeof(TPlugInEventInfo));
    records = buffer.data();
    GetPlugInEvents2_(&records, &count);
    for (const TPlugInEventInfo& record : buffer) {
        auto event = std::make_unique<TPlugInEvent>();
        event->Owner = this;
        event->Name = ShortString(record.Name);
        event->Hint = ShortString(record.Hint);
        event->Caption = ShortString(record.Caption);
        event->Address = Export(event->Name);
        Events.push_back(std::move(event));
    }
}

TPlugInMethod& TPlugInItem::MethodNamed(const std::string& name) {
    for (auto& method : Methods)
        if (method->Name == name) return *method;
    Methods.push_back(std::make_unique<TPlugInMethod>());
    Methods.back()->Owner = this;
    Methods.back()->Name = name;
    return *Methods.back();
}

void TPlugInItem::ReadMethods() {
    Methods.clear();
    if (!PlugInInfo_) return;
    char* raw = nullptr;
    PlugInInfo_(&raw);
    const std::string text = TakePlugInText(raw);
    for (std::string line : SplitStr(text, "\n", false)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        const std::string name = line.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : TrimWhiteSpace(line.substr(eq + 1));
        const size_t point = name.find('.');
        if (point == std::string::npos) continue;
        if (SameTextAscii(name.substr(0, point), "_Info")) {
            if (value.empty()) continue;
            const std::string what = name.substr(point + 1);
            if (SameTextAscii(what, "Description")) Description = value;
            else if (SameTextAscii(what, "Name")) DisplayName = value;
            else if (SameTextAscii(what, "Cathegory")) Category = value;
            continue;
        }
        TPlugInMethod& method = MethodNamed(name.substr(0, point));
        const std::string attribute = AsciiLowerCase(name.substr(point + 1));
        if (attribute == "alias") method.Alias = value;
        else if (attribute == "params") method.Params = value;
        else if (attribute == "prototype" && PlugInPrototypeOf(value) >= 0) method.Prototype = PlugInPrototypeOf(value);
    }
}

}  // namespace kx
