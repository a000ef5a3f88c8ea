/*
 * Keeps the registered languages and the text tables of the current one, and answers lookups from
 * them. Registration picks one mode for the whole project: the compiled files when all are
 * readable and current, else the sources, from which a second manager first tries to build the
 * compiled set. SetLanguage then maps a stored name to a registered header, empties the tables and
 * loads that language's file or files. The first text stored under a name stays, so the load order
 * is the order of priority. The free functions at the end wrap the lookups with default texts.
 */
#include "common/language/language_manager.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

#include "common/files/atomic_file.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/language/lang_paths.h"
#include "common/language/lang_source.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"

namespace kx {

const TLangHeader TLanguageManager::DefaultHeader{};

// ---- LangTextTable ----------------------------------------------------------

bool LangTextTable::add(std::string upperName, std::string text) {
    if (index_.contains(upperName)) return false;
    // The index takes the position the entry is about to get, so this line must come before the
    // push. The name is copied here because the next line moves it away.
    index_.emplace(upperName, entries_.size());
    entries_.emplace_back(std::move(upperName), std::move(text));
    return true;
}

// The pointer leads into entries_ and holds until the next add or clear, since a growing vector
// moves its elements.
const std::string* LangTextTable::find(const std::string& upperName) const {
    const auto it = index_.find(upperName);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

void LangTextTable::clear() {
    entries_.clear();
    index_.clear();
}

// ---- construction and registration -------------------------------------------

TLanguageManager::TLanguageManager() = default;
TLanguageManager::~TLanguageManager() = default;

std::unique_ptr<TLanguageManager> TLanguageManager::CreateCompiler() const {
    return std::make_unique<TLanguageManager>();
}

// A compiler manager answers false here. Otherwise its own Initialize would look for compiled
// files and start compiling in turn.
bool TLanguageManager::compiledOn() const { return UseCompiledFiles.load() && !isCompiler_; }

void TLanguageManager::addError(const std::string& text) {
    // Errors gather as lines: "A" followed by "B" gives "A\r\nB", with no line break before the
    // first.
    lastError_ += lastError_.empty() ? text : "\r\n" + text;
}

void TLanguageManager::Initialize(std::string_view projectName, std::string_view sourceFolder,
                                  std::string_view sourceMask, std::string_view installFolder,
                                  std::string_view compiledFolder) {
    installFolder_ = lang_detail::WithSlash(installFolder);
    compiledFolder_ = lang_detail::WithSlash(compiledFolder);
    if (!compiledFolder_.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(compiledFolder_, ec);
        // The error of create_directories is not looked at; what counts is whether the folder is
        // there now. An empty compiledFolder_ makes loadLanguages work from the sources.
        if (!std::filesystem::is_directory(compiledFolder_, ec)) compiledFolder_.clear();
    }
    LoadLanguages(projectName, sourceFolder, sourceMask);
}

void TLanguageManager::LoadLanguages(std::string_view projectName, std::string_view sourceFolder,
                                     std::string_view sourceMask) {
    loadLanguages(projectName, sourceFolder, sourceMask, true, true);
}

// Tries the compiled files, then registers the sources, compiles them and calls itself once to
// register the result. That inner call has mayCompile false, so it cannot compile again and the
// recursion ends after one level.
void TLanguageManager::loadLanguages(std::string_view projectName, std::string_view sourceFolder,
                                     std::string_view sourceMask, bool mayCompile, bool checkStale) {
    lastError_.clear();
    // This destroys the headers, so references got earlier from GetLanguage or FindLanguage end
    // here.
    languages_.clear();
    projectName_ = AsciiUpperCase(projectName);
    sourceFolder_ = lang_detail::WithSlash(sourceFolder);
    sourceMask_ = std::string(sourceMask);
    // Covers a call of LoadLanguages without Initialize before it; a folder that is already set
    // stays.
    if (installFolder_.empty())
        installFolder_ = GetAppRootFolder() + "Langs/";

    useCompiled_ = compiledOn() && !compiledFolder_.empty() && registerCompiledLanguages(checkStale);
    if (useCompiled_) return;

    lastError_.clear();
    RegisterSourceLanguages();
    if (!mayCompile || !compiledOn() || compiledFolder_.empty()) return;
    if (compileAll()) {
        recompiled_ = true;
        // The files were just written from these very sources: no second check.
        loadLanguages(projectName, sourceFolder, sourceMask, false, false);
        if (useCompiled_) return;
    }
    // With an empty keep list every compiled file of the project goes, so a partly written set is
    // not picked up at the next start.
    deleteCompiledFiles({});
    RegisterSourceLanguages();
}

// True when the project has compiled files, all readable and (if asked)
// current. An unreadable one makes the set stale too: passing it over would
// drop its language until some source changed.
bool TLanguageManager::registerCompiledLanguages(bool checkStale) {
    const auto files = lang_detail::ListFiles(compiledFolder_, projectName_ + "_*.LNB");
    bool readable = true;
    for (const std::string& file : files) {
        std::string id, name;
        if (!ReadBinaryHeader(file, id, name)) {
            readable = false;
            continue;
        }
        // The list is sorted, so of two files with the same identifier the first by name is
        // registered.
        if (IndexOfLanguage(id) >= 0) continue;
        const bool known = id == "CZ" || id == "EN";
        registerLanguage(id, name, lang_detail::FileNameOf(file),
                         known ? "KARTEX" + std::string(LangDefExt(id).CompiledSuffix) : "czech.xml");
    }
    if (files.empty() || !readable) return false;
    // One mode serves all languages, so a single stale file rejects the whole set.
    if (checkStale)
        for (const auto& lang : languages_)
            if (!CheckBinaryFile(GetBinaryFileName(lang->FileName))) return false;
    return true;
}

void TLanguageManager::RegisterSourceLanguages() {
    auto files = lang_detail::ListFiles(sourceFolder_, sourceMask_);
    // The second mask takes over when the first finds nothing: for project KARTEX it is
    // "KARTEX.*", and the extension check below narrows it to XML, CZ and EN.
    if (files.empty()) files = lang_detail::ListFiles(sourceFolder_, projectName_ + ".*");
    // Entries left from an attempt with compiled files would make IndexOfLanguage find their
    // identifiers and keep the sources out.
    languages_.clear();
    for (const std::string& file : files) {
        const std::string ext = AsciiUpperCase(std::filesystem::path(file).extension().string());
        if (ext != ".XML" && ext != ".CZ" && ext != ".EN") continue;
        std::string id, name;
        if (!ReadBinaryHeader(file, id, name) || IndexOfLanguage(id) >= 0) continue;
        registerLanguage(id, name, lang_detail::FileNameOf(file), std::string(LangDefExt(id).MainSource));
    }
}

void TLanguageManager::registerLanguage(std::string langID, std::string name, std::string fileName,
                                        std::string baseFile) {
    auto header = std::make_unique<TLangHeader>();
    header->LangID = std::move(langID);
    header->Name = std::move(name);
    header->FileName = std::move(fileName);
    // fileName was moved from above, so the comparison reads the header. A main file that is its
    // own base, such as "CZECH.XML" with base "czech.xml", leaves BaseFile empty, and loadSelected
    // then loads no base file.
    if (!SameTextAscii(baseFile, header->FileName)) header->BaseFile = std::move(baseFile);
    languages_.push_back(std::move(header));
}

// Builds every language's compiled file with a separate manager that works
// from the sources only; all or nothing.
bool TLanguageManager::compileAll() {
    if (languages_.empty()) return false;
    auto compiler = CreateCompiler();
    // Must be set before Initialize, which already registers languages and asks compiledOn.
    compiler->isCompiler_ = true;
    compiler->Initialize(projectName_, sourceFolder_, sourceMask_, installFolder_, compiledFolder_);
    std::vector<std::string> written;
    bool ok = true;
    for (const auto& lang : languages_) {
        // A source that did not load cleanly is not frozen into a compiled
        // file: the process keeps working from the sources, where the
        // problem stays visible.
        if (!compiler->SetLanguage(lang->FileName) || !compiler->LastError().empty() ||
            !compiler->SaveBinary()) {
            note("Compiling \"" + lang->FileName + "\" failed" +
                 (compiler->LastError().empty() ? "" : ": " + compiler->LastError()));
            ok = false;
            // One failure ends the whole run. The files written so far are removed by
            // loadLanguages when it gets false.
            break;
        }
        written.push_back(compiler->GetBinaryFileName(compiler->GetLangFileName()));
    }
    // Takes over the compiler's problems but not the timing line and the row of 40 stars that
    // SetLanguage writes after each language.
    for (const std::string& line : compiler->Messages())
        if (line.find(" nastaven za ") == std::string::npos && line != std::string(40, '*')) note(line);
    if (ok) deleteCompiledFiles(written);  // leftovers of languages no longer present
    return ok;
}

// keep holds bare file names, compared without regard to case. A file that cannot be removed is
// passed over, because the error code form of remove does not raise for it.
void TLanguageManager::deleteCompiledFiles(const std::vector<std::string>& keep) {
    for (const std::string& file : lang_detail::ListFiles(compiledFolder_, projectName_ + "_*.LNB")) {
        bool kept = false;
        for (const std::string& k : keep) kept = kept || SameTextAscii(lang_detail::FileNameOf(file), k);
        std::error_code ec;
        if (!kept) std::filesystem::remove(file, ec);
    }
}

// ---- selection ---------------------------------------------------------------

TLangHeader* TLanguageManager::matchLanguage(std::string_view fileName) {
    const bool compiled = compiledOn();
    const std::string binary = compiled ? GetBinaryFileName(fileName) : std::string();
    for (const auto& lang : languages_) {
        if (SameTextAscii(lang->FileName, fileName)) return lang.get();
        if (!compiled) continue;
        if ((!binary.empty() && SameTextAscii(lang->FileName, binary)) ||
            SameTextAscii(GetBinaryFileName(lang->FileName), fileName))
            return lang.get();
    }
    return nullptr;
}

// Null only when no language is registered at all.
TLangHeader* TLanguageManager::fallbackLanguage() {
    for (const char* id : {"CZ", "EN"})
        if (const int i = IndexOfLanguage(id); i >= 0) return languages_[static_cast<size_t>(i)].get();
    return languages_.empty() ? nullptr : languages_.front().get();
}

bool TLanguageManager::SetLanguage(std::string_view fileNameIn) {
    lastError_.clear();
    const auto start = std::chrono::steady_clock::now();
    std::string fileName(fileNameIn);
    TLangHeader* lang = matchLanguage(fileName);
    // Kept apart because lang may be replaced by the fallback below; later steps need to know
    // whether the wanted name itself was found.
    const bool matched = lang != nullptr;
    if (!lang) {
        // An empty name means no choice was stored: the fallback is taken without an error text.
        if (!fileName.empty()) lastError_ = "Language set for \"" + fileName + "\" was not found.";
        lang = fallbackLanguage();
        if (lang && !fileName.empty())
            lastError_ += "\r\nSetting " + lang->LangID + " as default lang.";
        if (lang) fileName = lang->FileName;
    }
    bool result = false;
    std::string path;
    if (lang) {
        // A matched name may still be a source name, so it is turned into the compiled one. After
        // a fallback, fileName is already the registered name and is used as it stands.
        path = useCompiled_ ? compiledFolder_ + (matched ? GetBinaryFileName(fileName) : fileName)
                            : lang_detail::ResolveIgnoringCase(sourceFolder_, lang->FileName);
        result = loadSelected(*lang, path, matched);
    }
    // Also needed after a load that ended early with the flag still set: a source loaded later
    // through LoadFile would otherwise replace the current language's identifier.
    loadingMain_ = false;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start).count();
    // compileAll recognises this line by the words " nastaven za " and the next one by its 40
    // stars; change them in both places.
    note("Jazyk \"" + path + "\" nastaven za " + std::to_string(ms) + "msec.");
    note(std::string(40, '*'));
    return result;
}

bool TLanguageManager::loadSelected(TLangHeader& lang, const std::string& path, bool matched) {
    // Must come before any load: add keeps the first text of a name, so texts of the previous
    // language would win over the new ones.
    ClearTexts();
    loadingMain_ = true;
    try {
        if (useCompiled_) return LoadFile(path, lang);
        // A main source that cannot be loaded still counts as success for a matched name, and as
        // failure for a fallback.
        if (!LoadFile(path, lang)) return matched;
        // langID_ was just set by the main file's LANGUAGE element, so this lookup has to follow
        // that load. For "CZ" the mask is "*.CZ".
        lang.SourceFiles = lang_detail::ListFiles(sourceFolder_, "*." + langID_);
        // From here on LANGUAGE elements in the base and extra files leave langID_ and productID_
        // alone.
        loadingMain_ = false;
        if (!lang.BaseFile.empty()) loadBaseFile(lang);
        // The main file can match the mask itself and is not read twice. Results of base and extra
        // files are not checked; their errors show up in LastError.
        for (const std::string& extra : lang.SourceFiles)
            if (extra != path) LoadFile(extra, lang);
        return true;
    } catch (const EKxError& e) {
        addError("Unexpected error: " + lang_detail::ExceptionText(e));
        return matched;
    }
}

// The base product's main source, read as the base project reads it.
void TLanguageManager::loadBaseFile(TLangHeader& lang) {
    // loadSource filters entries by projectName_, so the base file is read under the name
    // "KARTEX". The destructor puts the old name back on every way out, exceptions included.
    struct Restore {
        std::string& target;
        std::string saved;
        ~Restore() { target = std::move(saved); }
    } restore{projectName_, std::exchange(projectName_, "KARTEX")};
    const std::string inSource = lang_detail::ResolveIgnoringCase(sourceFolder_, lang.BaseFile);
    // The source folder goes first; the install folder serves when the file is not there.
    LoadFile(lang_detail::FileExists(inSource) ? inSource
                                               : lang_detail::ResolveIgnoringCase(installFolder_, lang.BaseFile),
             lang);
}

// ---- loading -------------------------------------------------------------------

bool TLanguageManager::LoadFile(const std::string& fileName, TLangHeader& header) {
    // With compiled files off, or in a compiler manager, a name of this form is read as a source
    // like any other.
    if (compiledOn() && MatchesFileMask(lang_detail::FileNameOf(fileName), "*_*.LNB"))
        return loadCompiled(fileName, header);
    return loadSource(fileName);
}

bool TLanguageManager::LoadExtraFile(const std::string& fileName) {
    const std::string folder = lang_detail::WithSlash(std::filesystem::path(fileName).parent_path().string());
    const std::string path = lang_detail::ResolveIgnoringCase(folder, lang_detail::FileNameOf(fileName));
    if (!lang_detail::FileExists(path)) return false;
    // Its LANGUAGE element names the language it belongs to; the current one stays.
    const bool main = std::exchange(loadingMain_, false);
    const bool ok = loadSource(path);
    loadingMain_ = main;
    return ok;
}

// Reads one source into the tables. A blank name or missing file gives false with no error text; a
// well-formed file without any entries gives true.
bool TLanguageManager::loadSource(const std::string& fileName) {
    if (fileName.find_first_not_of(' ') == std::string::npos || !lang_detail::FileExists(fileName)) return false;
    currentFile_ = fileName;
    bool any = false;
    LangSourceHandler handler;
    handler.language = [&](const std::string& id, const std::string& product) {
        any = true;
        // Just the main file decides the current language.
        if (!loadingMain_) return;
        langID_ = id;
        productID_ = AsciiUpperCase(product);
    };
    handler.constant = [&](const std::string& name, const std::string& value) {
        any = true;
        // The result of add is ignored on purpose: false means that a file loaded earlier, or an
        // earlier entry of this one, already defined the name.
        constants_.add(AsciiUpperCase(name), value);
    };
    handler.property = [&](const std::string& key, const std::string& value) {
        any = true;
        properties_.add(AsciiUpperCase(key), value);
    };
    handler.skipped = [&](const std::string& problem) { note(problem); };
    bool ok = true;
    try {
        ReadLangSource(ReadFileBytes(fileName), fileName, projectName_, handler);
    } catch (const EXmlError& e) {
        // The entries before the fault stay; the rest of the language loads.
        note(e.what());
        addError("Unexpected error: " + lang_detail::ExceptionText(e));
        // A malformed file counts as loaded if at least one entry came through. The error text set
        // above still makes compileAll refuse to compile that language.
        ok = any;
    } catch (const EKxError& e) {
        addError("Unexpected error: " + lang_detail::ExceptionText(e));
        ok = false;
    }
    currentFile_.clear();
    return ok;
}

void TLanguageManager::ClearTexts() {
    constants_.clear();
    properties_.clear();
}

void TLanguageManager::ClearMessages() {
    messages_.clear();
    missingConsts_.clear();
}

// ---- lookups -----------------------------------------------------------------

std::optional<std::string> TLanguageManager::FindConst(std::string_view name) {
    std::string upper = AsciiUpperCase(name);
    if (const std::string* text = constants_.find(upper)) return *text;
    // SetLanguage does not empty this set, so misses under an earlier language stay in it.
    missingConsts_.insert(std::move(upper));
    return std::nullopt;
}

std::string TLanguageManager::GetConst(std::string_view name) {
    if (auto text = FindConst(name)) return std::move(*text);
    throw ELangConstNotFound(std::string(name));
}

// Unlike FindConst this records no miss, and a caller cannot tell a missing property from an empty
// one.
std::string TLanguageManager::GetProperty(std::string_view key) const {
    const std::string* text = properties_.find(AsciiUpperCase(key));
    return text ? *text : std::string();
}

namespace {
// Shared range check of the four getters below: with 3 entries, 0 to 2 reach the table, while -1
// and 3 give an empty string.
template <typename F>
std::string At(const LangTextTable& table, int index, F part) {
    if (index < 0 || static_cast<size_t>(index) >= table.size()) return {};
    return part(table.at(static_cast<size_t>(index)));
}
}  // namespace

std::string TLanguageManager::GetConstName(int i) const {
    return At(constants_, i, [](const auto& e) { return e.first; });
}
std::string TLanguageManager::GetConstValue(int i) const {
    return At(constants_, i, [](const auto& e) { return e.second; });
}
std::string TLanguageManager::GetPropertyKey(int i) const {
    return At(properties_, i, [](const auto& e) { return e.first; });
}
std::string TLanguageManager::GetPropertyValue(int i) const {
    return At(properties_, i, [](const auto& e) { return e.second; });
}

const TLangHeader& TLanguageManager::GetLanguage(int index) const {
    // IndexOfLanguage gives -1 for an unknown identifier, and FindLanguage relies on this check to
    // turn that into DefaultHeader. Being static, that object outlives the returned reference.
    if (index < 0 || index >= GetLanguageCount()) return DefaultHeader;
    return *languages_[static_cast<size_t>(index)];
}

const TLangHeader& TLanguageManager::FindLanguage(std::string_view langID) const {
    return GetLanguage(IndexOfLanguage(langID));
}

int TLanguageManager::IndexOfLanguage(std::string_view langID) const {
    for (size_t i = 0; i < languages_.size(); ++i)
        if (SameTextAscii(languages_[i]->LangID, langID)) return static_cast<int>(i);
    return -1;
}

int TLanguageManager::IndexOfLanguageName(std::string_view name) const {
    for (size_t i = 0; i < languages_.size(); ++i)
        if (SameTextUser(languages_[i]->Name, name)) return static_cast<int>(i);
    return -1;
}

std::string TLanguageManager::GetBinaryFileName(std::string_view fileName) const {
    // The kx:: prefix is needed: without it the name would mean this member function, not the free
    // one.
    return kx::GetBinaryFileName(projectName_, fileName);
}

// ---- the global manager and the free functions ----------------------------------

TLanguageManager& LanguageManager() {
    // Built at the first call, so code running during static initialization can use it too.
    static TLanguageManager manager;
    return manager;
}

std::string LangConst(TLanguageManager& manager, std::string_view name, std::string_view def) {
    // A constant that exists with an empty text is returned empty; def replaces just a missing
    // one. The miss is recorded even when def is given.
    if (auto text = manager.FindConst(name)) return std::move(*text);
    return std::string(def.empty() ? name : def);
}

std::string LangConst(std::string_view name, std::string_view def) {
    return LangConst(LanguageManager(), name, def);
}

std::string LangFormat(TLanguageManager& manager, std::string_view name, std::span<const FormatArg> args,
                       std::string_view def) {
    std::string text = LangConst(manager, name, def);
    try {
        // When the arguments do not fit, the user sees the text with its placeholders instead of
        // getting an exception.
        return FormatText(text, args);
    } catch (const EKxError&) {
        return text;
    }
}

std::string LangFormat(std::string_view name, std::span<const FormatArg> args, std::string_view def) {
    return LangFormat(LanguageManager(), name, args, def);
}

std::string LangFormat(std::string_view name, std::initializer_list<FormatArg> args, std::string_view def) {
    // The span points into the list, which lives until the caller's full expression ends, long
    // enough for this call.
    return LangFormat(LanguageManager(), name, std::span<const FormatArg>(args.begin(), args.size()), def);
}

std::string LangProperty(TLanguageManager& manager, std::string_view key, std::string_view def) {
    std::string text = manager.GetProperty(key);
    // An empty text counts as missing here, unlike in LangConst. Without def, a missing
    // "TfrmMain.btnOK.Caption" comes back as that very key.
    if (!text.empty()) return text;
    return std::string(def.empty() ? key : def);
}

std::string LangProperty(std::string_view key, std::string_view def) {
    return LangProperty(LanguageManager(), key, def);
}

std::string LangComponentProperty(TLanguageManager& manager, std::string_view form, std::string_view component,
                                  std::string_view property, std::string_view def) {
    // The parts are joined with dots just as the source reader builds its keys. The key is never
    // returned as a text: a missing property with an empty def gives an empty string.
    std::string text = manager.GetProperty(std::string(form) + "." + std::string(component) + "." +
                                           std::string(property));
    return text.empty() ? std::string(def) : text;
}

std::string LangComponentProperty(std::string_view form, std::string_view component, std::string_view property,
                                  std::string_view def) {
    return LangComponentProperty(LanguageManager(), form, component, property, def);
}

}  // namespace kx
