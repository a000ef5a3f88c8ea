#pragma once
// The language manager: every text a user sees is looked up here, either as a
// named constant (LangConst("MT_ERROR", "Chyba")) or as a window property
// stored under "form.component.property". Texts come from the language
// sources (XML, see lang_source.h) or, much faster, from the compiled files
// (lang_file.h) that each process builds in a per-user folder and rebuilds
// when a source changes.
//
// Start-up:
//   LanguageManager().Initialize("KARTEX", root + "Langs/", "*.xml",
//                                root + "Langs/", userData + "Langs/");
//   LanguageManager().SetLanguage(settings "Misc"/"Language", default "czech.xml");
//
// Lookups ignore case (ASCII rules: identifiers and keys are ASCII) and never
// raise for a missing text. Within one language the first definition of a
// name wins: the project's main source, then the base product's main source,
// then the extra sources. One manager per program or plug-in library, used
// from one thread.
#include <atomic>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/logging/errors.h"
#include "common/text/format_text.h"
#include "common/language/lang_file.h"

namespace kx {

// Raised by GetConst for a missing identifier; the message is the identifier.
class ELangConstNotFound : public EKxError {
public:
    using EKxError::EKxError;
};

// While false, no manager looks for compiled files and a stored language
// name must match a source name exactly. One per program or library.
inline std::atomic<bool> UseCompiledFiles{true};

// One registered language.
struct TLangHeader {
    std::string LangID;    // "CZ"
    std::string Name;      // display name for the language menu
    std::string FileName;  // main file, no folder: source name or compiled name
    // The base product's main file loaded after the project's own; empty
    // when it equals FileName.
    std::string BaseFile;
    // Full paths of the extra sources found at the last load from sources.
    std::vector<std::string> SourceFiles;
    // Form tree, present after the language was loaded from a compiled file.
    std::unique_ptr<TLT_LANGUAGE> Tree;
};

// Texts under upper-case names, in the order they were first defined.
class LangTextTable {
public:
    // False (and no change) when the name already holds a text.
    bool add(std::string upperName, std::string text);
    const std::string* find(const std::string& upperName) const;
    size_t size() const { return entries_.size(); }
    const std::pair<std::string, std::string>& at(size_t i) const { return entries_[i]; }
    void clear();

private:
    std::vector<std::pair<std::string, std::string>> entries_;
    std::unordered_map<std::string, size_t> index_;
};

class TLanguageManager {
public:
    TLanguageManager();
    virtual ~TLanguageManager();
    TLanguageManager(const TLanguageManager&) = delete;
    TLanguageManager& operator=(const TLanguageManager&) = delete;

    // Start-up entry: remembers the folders (compiledFolder is created when
    // missing; empty or impossible means no compiled files), then
    // LoadLanguages. Folders are joined with names by plain concatenation; a
    // trailing "/" is added.
    void Initialize(std::string_view projectName, std::string_view sourceFolder,
                    std::string_view sourceMask, std::string_view installFolder,
                    std::string_view compiledFolder);
    // Registers the languages: from the compiled files when they are all
    // current, else compiles them from the sources (and registers the new
    // files), else from the sources.
    void LoadLanguages(std::string_view projectName, std::string_view sourceFolder,
                       std::string_view sourceMask);
    // Selects and loads a language by its source or compiled file name.
    // Unknown names fall back to CZ, else EN, else the first language (see
    // LastError). False when nothing could be loaded.
    bool SetLanguage(std::string_view fileName);

    // Lookups. GetConst raises ELangConstNotFound (after noting the name in
    // MissingConsts); FindConst notes it too but returns nullopt.
    std::string GetConst(std::string_view name);
    std::optional<std::string> FindConst(std::string_view name);
    std::string GetProperty(std::string_view key) const;  // empty when missing

    // The two tables by position (order not defined); out of range gives "".
    int GetConstCount() const { return static_cast<int>(constants_.size()); }
    std::string GetConstName(int index) const;
    std::string GetConstValue(int index) const;
    int GetPropertyCount() const { return static_cast<int>(properties_.size()); }
    std::string GetPropertyKey(int index) const;
    std::string GetPropertyValue(int index) const;

    // The current language.
    std::string GetLangID() const { return langID_; }
    std::string GetLangName() const { return GetCurrentHeader().Name; }
    std::string GetLangFileName() const { return GetCurrentHeader().FileName; }
    const TLangHeader& GetCurrentHeader() const { return FindLanguage(langID_); }

    // Registered languages, in registration order; DefaultHeader (empty) for
    // a position or identifier that is not registered.
    int GetLanguageCount() const { return static_cast<int>(languages_.size()); }
    const TLangHeader& GetLanguage(int index) const;
    const TLangHeader& FindLanguage(std::string_view langID) const;
    int IndexOfLanguage(std::string_view langID) const;  // ignoring case
    int IndexOfLanguageName(std::string_view name) const;

    void ClearTexts();

    // Compiled files.
    std::string GetBinaryFileName(std::string_view fileName) const;
    // Loads one file into the tables: a compiled file (name "*_*.LNB" while
    // compiled files are in use) or a source. Texts already present stay.
    virtual bool LoadFile(const std::string& fileName, TLangHeader& header);
    // Adds the texts of one more source (a file outside the project's own
    // set, the file name matched ignoring case) to the current language;
    // texts already present stay and the current language does not change.
    // The texts go at the next SetLanguage. False, changing nothing, when
    // the file is missing.
    bool LoadExtraFile(const std::string& fileName);
    // Writes the compiled file of the current language (whole or not at all).
    bool SaveBinary();
    // True when CompiledFolder + fileName is current for its sources.
    bool CheckBinaryFile(std::string_view fileName);
    // The source files that make up one language of the project (full paths).
    bool GetSourceFiles(std::string_view langID, std::vector<std::string>& list) const;
    // Identifier and display name of a compiled file or a source; false when
    // it has none. Never raises (a broken source is noted in Messages).
    bool ReadBinaryHeader(const std::string& fileName, std::string& langID, std::string& name);

    // State read by others.
    const std::string& ProjectName() const { return projectName_; }
    const std::string& ProductID() const { return productID_; }
    const std::string& SourceFolder() const { return sourceFolder_; }
    const std::string& CompiledFolder() const { return compiledFolder_; }
    const std::string& InstallFolder() const { return installFolder_; }
    bool UseCompiled() const { return useCompiled_; }
    bool IsCompiler() const { return isCompiler_; }
    bool Recompiled() const { return recompiled_; }
    // Timings and problems (skipped entries, broken files), for diagnostics.
    const std::vector<std::string>& Messages() const { return messages_; }
    // Adds a line to Messages (window translation reports its problems here).
    void AddMessage(std::string text) { messages_.push_back(std::move(text)); }
    // Identifiers looked up and not found, upper-case, each once, sorted.
    const std::set<std::string>& MissingConsts() const { return missingConsts_; }
    void ClearMessages();  // empties Messages and MissingConsts
    const std::string& LastError() const { return lastError_; }

    static const TLangHeader DefaultHeader;

protected:
    // The manager that compiles the sources; a subclass returns its own kind.
    virtual std::unique_ptr<TLanguageManager> CreateCompiler() const;

private:
    bool compiledOn() const;
    void loadLanguages(std::string_view projectName, std::string_view sourceFolder,
                       std::string_view sourceMask, bool mayCompile, bool checkStale);
    bool registerCompiledLanguages(bool checkStale);
    void RegisterSourceLanguages();
    bool compileAll();
    void deleteCompiledFiles(const std::vector<std::string>& keep);
    void registerLanguage(std::string langID, std::string name, std::string fileName,
                          std::string baseFile);
    TLangHeader* matchLanguage(std::string_view fileName);
    TLangHeader* fallbackLanguage();
    bool loadSelected(TLangHeader& lang, const std::string& path, bool matched);
    void loadBaseFile(TLangHeader& lang);
    bool loadSource(const std::string& fileName);
    bool loadCompiled(const std::string& fileName, TLangHeader& header);
    uint64_t sourcesStamp(std::string_view langID) const;
    std::vector<std::string> sourceLines(std::string_view langID) const;
    void addError(const std::string& text);
    void note(const std::string& text) { messages_.push_back(text); }

    bool isCompiler_ = false;
    bool recompiled_ = false;
    bool useCompiled_ = false;
    bool loadingMain_ = true;
    std::string currentFile_;
    LangTextTable properties_;
    LangTextTable constants_;
    std::string sourceFolder_;
    std::string sourceMask_;
    std::string compiledFolder_;
    std::string installFolder_;
    std::string langID_;
    std::string projectName_;
    std::string productID_;
    std::vector<std::unique_ptr<TLangHeader>> languages_;
    std::vector<std::string> messages_;
    std::set<std::string> missingConsts_;
    std::string lastError_;
};

// The manager of this program or library.
TLanguageManager& LanguageManager();

// The constant named name; when missing: def, or name itself when def is empty.
std::string LangConst(std::string_view name, std::string_view def = {});
std::string LangConst(TLanguageManager& manager, std::string_view name, std::string_view def = {});
// LangConst, then FormatText with args; the unformatted text when they do not fit.
std::string LangFormat(std::string_view name, std::span<const FormatArg> args, std::string_view def = {});
std::string LangFormat(std::string_view name, std::initializer_list<FormatArg> args,
                       std::string_view def = {});
std::string LangFormat(TLanguageManager& manager, std::string_view name,
                       std::span<const FormatArg> args, std::string_view def = {});
// The property text under key ("form.component.property"); when empty or
// missing: def, or key itself when def is empty.
std::string LangProperty(std::string_view key, std::string_view def = {});
std::string LangProperty(TLanguageManager& manager, std::string_view key, std::string_view def = {});
// The property text of form.component.property; when empty or missing: def
// (which may be empty).
std::string LangComponentProperty(std::string_view form, std::string_view component,
                                  std::string_view property, std::string_view def = {});
std::string LangComponentProperty(TLanguageManager& manager, std::string_view form,
                                  std::string_view component, std::string_view property,
                                  std::string_view def = {});

}  // namespace kx
