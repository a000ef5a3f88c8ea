#include "client/core/plugins/script_cache_item.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "common/text/code_pages.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

constexpr std::array<std::string_view, 3> kDeclarationWords{"function ", "procedure ", "sub "};

// The text after a comment mark ("//" or "'") at the start of the line,
// trimmed; false when the line does not start with one.
bool CommentText(std::string_view line, std::string& text) {
    if (line.starts_with("//")) {
        text = TrimWhiteSpace(line.substr(2));
    } else if (line.starts_with("'")) {
        text = TrimWhiteSpace(line.substr(1));
    } else {
        return false;
    }
    return true;
}

// The rest of a declaration line after its keyword; false for other lines.
bool DeclarationRest(std::string_view line, std::string_view& rest) {
    const std::string lower = AsciiLowerCase(line.substr(0, 10));
    for (std::string_view word : kDeclarationWords) {
        if (std::string_view(lower).starts_with(word)) {
            rest = line.substr(word.size());
            return true;
        }
    }
    return false;
}

// "Doc: String; Count: Integer" -> "Doc,Count".
std::string ParamNames(std::string_view text) {
    std::string list(text);
    for (char& c : list) {
        if (c == ';') c = ',';
    }
    std::string names;
    const StringList parts = SplitStr(list, ",", true);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) names += ',';
        names += TrimWhiteSpace(std::string_view(parts[i]).substr(0, parts[i].find(':')));
    }
    return names;
}

// The bytes of a script file as UTF-8: files written on Windows are in the
// ANSI code page, files written here in UTF-8 (a byte order mark is dropped,
// so the header is still found).
std::string SourceFromBytes(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return IsValidUtf8(bytes) ? std::string(bytes) : Cp1250ToUtf8(bytes);
}

std::string_view NamePart(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

TScriptItem::TScriptItem(TFreeScriptEvent onFreeScript) : OnFreeScript(std::move(onFreeScript)) {}

TScriptItem::~TScriptItem() { FreeScript(); }

void TScriptItem::FreeScript() noexcept {
    if (!script_) return;
    // The script's own clean-up may fail; the script is freed all the same.
    try {
        if (compiled_ && OnFreeScript) OnFreeScript(*script_);
    } catch (...) {
    }
    script_.reset();
    compiled_ = false;
}

void TScriptItem::Reset() {
    methods_.clear();
    for (std::string* value : {&Cathegory, &Name, &SOL_ID, &Version, &Description, &LangID, &UserName, &Window,
                               &EventID, &FileName, &Source}) {
        value->clear();
    }
    Kind = 2;
    Enabled = true;
    FreeScript();
}

void TScriptItem::SetScript(std::unique_ptr<TScriptObject> script, bool compiled) {
    if (script_ != script) FreeScript();
    script_ = std::move(script);
    compiled_ = script_ && compiled;
}

TScriptMethod* TScriptItem::Method(int index) const {
    if (index < 0 || index >= MethodCount()) return nullptr;
    return methods_[static_cast<size_t>(index)].get();
}

bool TScriptItem::IsAutoExec() const { return Source.find("{$AUTOEXEC}") != std::string::npos; }

bool TScriptItem::NeedsRecompile() const { return Source.find("{$RECOMPILE}") != std::string::npos; }

void TScriptItem::LoadFromStream(std::string_view bytes, std::string_view fileName) {
    LoadSource(SourceFromBytes(bytes), fileName);
}

void TScriptItem::LoadFromText(std::string_view text, std::string_view fileName) {
    LoadSource(std::string(text), fileName);
}

void TScriptItem::LoadFromFile(const std::string& path) {
    Reset();
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return;
    const auto fail = [&path](const std::string& reason) {
        throw EScriptFileError("Cannot open file \"" + path + "\". " + reason);
    };
    if (ec) fail(ec.message());
    if (std::filesystem::is_directory(status)) fail("It is a folder.");
    // A FIFO or a device named like a script would hold the reader up for good.
    if (!std::filesystem::is_regular_file(status)) fail("It is not a regular file.");
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(std::strerror(errno));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) fail("Read error.");
    LoadFromStream(bytes.str(), path);
}

void TScriptItem::LoadSource(std::string source, std::string_view fileName) {
    Reset();
    Source = std::move(source);
    Kind = ScriptKindFromExtension(fileName);
    const std::string_view name = NamePart(fileName);
    FileName = std::string(name.substr(0, name.find('.')));
    // A text that cannot be parsed keeps what was read up to the fault.
    try {
        Parse();
    } catch (const std::exception&) {
    }
}

void TScriptItem::Parse() {
    const StringList lines = TextLines(Source);
    ReadMethods(lines);
    ReadHeader(lines);
    if (FileName.empty()) FileName = Name.empty() ? "_" : SafeScriptFileName(Name);
    if (Name.empty()) Name = FileName;
}

void TScriptItem::ReadMethods(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view rest;
        if (!DeclarationRest(lines[i], rest)) continue;
        auto method = std::make_unique<TScriptMethod>();
        method->Owner = this;
        const size_t open = rest.find('(');
        if (open == std::string_view::npos) {
            method->Name = TrimWhiteSpace(rest.substr(0, rest.find(';')));
        } else {
            method->Name = TrimWhiteSpace(rest.substr(0, open));
            const size_t close = rest.find(')', open);
            const size_t end = close == std::string_view::npos ? rest.size() : close;
            method->Params = ParamNames(rest.substr(open + 1, end - open - 1));
        }
        if (i > 0) CommentText(lines[i - 1], method->Description);
        methods_.push_back(std::move(method));
    }
}

void TScriptItem::ReadHeader(const std::vector<std::string>& lines) {
    const std::array<std::pair<std::string_view, std::string*>, 9> keys{{
        {"Name", &Name},
        {"SOL_ID", &SOL_ID},
        {"Cathegory", &Cathegory},
        {"Description", &Description},
        {"LangID", &LangID},
        {"Version", &Version},
        {"UserName", &UserName},
        {"Window", &Window},
        {"EventID", &EventID},
    }};
    for (const std::string& line : lines) {
        std::string text;
        if (line.empty() || !CommentText(line, text)) break;
        const size_t eq = text.find('=');
        if (eq == std::string::npos) continue;
        // The key is taken as written: "Name =" names no key.
        const std::string_view key = std::string_view(text).substr(0, eq);
        for (const auto& [name, value] : keys) {
            if (SameTextAscii(key, name)) *value = TrimWhiteSpace(std::string_view(text).substr(eq + 1));
        }
    }
}

}  // namespace kx
