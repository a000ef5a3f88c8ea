#pragma once
// One local script file: its comment header, its procedures and functions,
// and the compiled form the script runner keeps once it has compiled it.
//
// Script files are plain text, written with CR LF line ends; CR, LF and
// CR LF all end a line when they are read. Only regular files are read.
// The header is the leading run of comment lines ("//" or "'"); its
// key=value lines give the header values. Every line that begins, in its
// first column, with "function ", "procedure " or "sub " (any case) declares
// a method.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/plugins/script_cache_kinds.h"
#include "common/logging/errors.h"

namespace kx {

// A script file that exists but cannot be read.
class EScriptFileError : public EKxError {
public:
    using EKxError::EKxError;
};

// The compiled form of a script. The cache knows nothing of it beyond its
// life: the script runner puts it into an item and the item frees it.
class TScriptObject {
public:
    virtual ~TScriptObject() = default;
};

// Called with a compiled script just before it is freed, so the program can
// let the script finish (its "_Finalize").
using TFreeScriptEvent = std::function<void(TScriptObject&)>;

class TScriptItem;

class TScriptMethod {
public:
    TScriptItem* Owner = nullptr;
    std::string Name;
    std::string Description;  // the comment line just above the declaration
    std::string Params;       // parameter names separated by ","
};

class TScriptItem {
public:
    explicit TScriptItem(TFreeScriptEvent onFreeScript = {});
    ~TScriptItem();
    TScriptItem(const TScriptItem&) = delete;
    TScriptItem& operator=(const TScriptItem&) = delete;

    // Frees the methods and the compiled script (calling OnFreeScript first
    // when it is compiled) and clears every value; Kind becomes 2.
    void Reset();
    // Loads the bytes of a file named fileName (only its name is used: the
    // kind from its extension, FileName from its name cut before its first
    // point). The bytes are UTF-8, or windows-1250 when they are not.
    void LoadFromStream(std::string_view bytes, std::string_view fileName);
    // Resets; loads the file when it exists. EScriptFileError when it exists
    // but cannot be read.
    void LoadFromFile(const std::string& path);
    // Resets and loads an in-memory text (UTF-8).
    void LoadFromText(std::string_view text, std::string_view fileName);

    int MethodCount() const { return static_cast<int>(methods_.size()); }
    // nullptr outside the range.
    TScriptMethod* Method(int index) const;
    const std::vector<std::unique_ptr<TScriptMethod>>& Methods() const { return methods_; }

    // The markers "{$AUTOEXEC}" (run after every desktop load) and
    // "{$RECOMPILE}" (compile again on every run) anywhere in the source.
    bool IsAutoExec() const;
    bool NeedsRecompile() const;

    // The compiled script, owned from here on; Compiled tells that it may be
    // called again.
    void SetScript(std::unique_ptr<TScriptObject> script, bool compiled);
    TScriptObject* Script() const { return script_.get(); }
    bool Compiled() const { return compiled_; }

    TScriptKind Kind = 2;
    std::string FileName;  // the lookup key: no folder, no extension
    std::string Cathegory;
    std::string Name;
    std::string SOL_ID;
    std::string Version;
    std::string Description;
    std::string LangID;
    std::string UserName;
    std::string Window;
    std::string EventID;
    std::string Source;
    bool Enabled = true;
    TFreeScriptEvent OnFreeScript;

private:
    void LoadSource(std::string source, std::string_view fileName);
    void Parse();
    void ReadMethods(const std::vector<std::string>& lines);
    void ReadHeader(const std::vector<std::string>& lines);
    void FreeScript() noexcept;

    std::vector<std::unique_ptr<TScriptMethod>> methods_;
    std::unique_ptr<TScriptObject> script_;
    bool compiled_ = false;
};

}  // namespace kx
