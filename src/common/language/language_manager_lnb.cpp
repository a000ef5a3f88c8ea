// The language manager's side of the compiled files: loading, writing, the
// staleness check and the header reads.
#include <algorithm>

#include "common/files/atomic_file.h"
#include "common/files/file_utils.h"
#include "common/text/code_pages.h"
#include "common/language/lang_paths.h"
#include "common/language/lang_source.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// Enough for the header, a LANGUAGE token with the longest source list and
// the PROJECT token: the part of a compiled file the checks read.
constexpr size_t kHeadBytes = kLnbHeader.size() + 1 + 3 * 256 + 2 + kLongTextMax + 1 + 256 + 8;

// The stamp of the sources. A 64-bit FNV-1a hash: stable across builds and
// platforms, unlike std::hash.
class Fnv64 {
public:
    void add(std::string_view bytes) {
        for (unsigned char c : bytes) {
            h_ ^= c;
            h_ *= 0x100000001b3ULL;
        }
        h_ ^= 0xFF;  // separator, so "ab"+"c" differs from "a"+"bc"
        h_ *= 0x100000001b3ULL;
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0xcbf29ce484222325ULL;
};

// Texts of the compiled file go through windows-1250; compare what the file
// can hold.
std::string ThroughCp1250(std::string_view utf8) { return Cp1250ToUtf8(Utf8ToCp1250(utf8)); }

// Splits "FORM.COMPONENT.PROPERTY" at its first two dots.
bool SplitKey(const std::string& key, std::string& form, std::string& comp, std::string& prop) {
    const size_t a = key.find('.');
    const size_t b = a == std::string::npos ? a : key.find('.', a + 1);
    if (b == std::string::npos) return false;
    form = key.substr(0, a);
    comp = key.substr(a + 1, b - a - 1);
    prop = key.substr(b + 1);
    return true;
}

TLT_PROJECT StampedProject(const std::string& project, uint64_t stamp) {
    // -1/-1 is what files without a stamp hold; never produce it.
    if (stamp == ~0ULL) stamp = 0;
    return {project, static_cast<int32_t>(static_cast<uint32_t>(stamp)),
            static_cast<int32_t>(static_cast<uint32_t>(stamp >> 32))};
}

}  // namespace

bool TLanguageManager::GetSourceFiles(std::string_view langID, std::vector<std::string>& list) const {
    const TLangDefExt& rec = LangDefExt(langID);
    std::vector<std::string> found =
        installFolder_ != sourceFolder_
            ? lang_detail::ListFiles(sourceFolder_, projectName_ + std::string(rec.ExtraExtension))
            : lang_detail::ListFiles(installFolder_, "*" + std::string(rec.ExtraExtension));
    for (std::string& f : lang_detail::ListFiles(installFolder_, rec.MainSource)) found.push_back(std::move(f));
    lang_detail::SortIgnoringCase(found);
    list.insert(list.end(), found.begin(), found.end());
    return true;
}

// "path<TAB>size" of every source of the language, sorted ignoring case.
std::vector<std::string> TLanguageManager::sourceLines(std::string_view langID) const {
    std::vector<std::string> files, lines;
    GetSourceFiles(langID, files);
    for (const std::string& f : files)
        if (const int64_t size = GetFileSize(f); size >= 0) lines.push_back(f + "\t" + std::to_string(size));
    lang_detail::SortIgnoringCase(lines);
    return lines;
}

// A hash over the paths and contents of everything a compiled file of the
// language is built from: its sources, the base product's main source, its
// extra sources and the set of main sources (a language added to the folder
// also makes the files stale). Contents, not times: a copy that keeps the
// bytes keeps the compiled file, an edit of the same size does not.
uint64_t TLanguageManager::sourcesStamp(std::string_view langID) const {
    std::vector<std::string> files;
    GetSourceFiles(langID, files);
    auto mains = lang_detail::ListFiles(sourceFolder_, sourceMask_);
    if (mains.empty()) mains = lang_detail::ListFiles(sourceFolder_, projectName_ + ".*");
    files.insert(files.end(), mains.begin(), mains.end());
    for (std::string& f : lang_detail::ListFiles(sourceFolder_, "*." + std::string(langID)))
        files.push_back(std::move(f));
    const std::string base = lang_detail::ResolveIgnoringCase(sourceFolder_, LangDefExt(langID).MainSource);
    if (lang_detail::FileExists(base)) files.push_back(base);
    lang_detail::SortIgnoringCase(files);
    files.erase(std::unique(files.begin(), files.end()), files.end());

    Fnv64 hash;
    hash.add(projectName_);
    for (const std::string& f : files) {
        hash.add(f);
        hash.add(ReadFileBytes(f));
    }
    return hash.value();
}

bool TLanguageManager::CheckBinaryFile(std::string_view fileName) {
    try {
        const std::string bytes = lang_detail::ReadFilePrefix(compiledFolder_ + std::string(fileName), kHeadBytes);
        LnbReader r(bytes);
        r.readHeader();
        if (r.readType() != TLT_LANGUAGE::kType) return false;
        const TLT_LANGUAGE lang = r.readLanguage();
        const std::vector<std::string> now = sourceLines(lang.LangID);
        if (now.size() != lang.SourceFiles.size()) return false;
        for (size_t i = 0; i < now.size(); ++i)
            if (ThroughCp1250(now[i]) != lang.SourceFiles[i]) return false;
        if (r.readType() != TLT_PROJECT::kType) return false;
        const TLT_PROJECT project = r.readProject();
        const TLT_PROJECT expected = StampedProject(projectName_, sourcesStamp(lang.LangID));
        return project.First == expected.First && project.Second == expected.Second;
    } catch (const std::exception&) {
        return false;
    }
}

bool TLanguageManager::ReadBinaryHeader(const std::string& fileName, std::string& langID, std::string& name) {
    langID.clear();
    name.clear();
    if (MatchesFileMask(lang_detail::FileNameOf(fileName), "*_*.LNB")) {
        try {
            const std::string bytes = lang_detail::ReadFilePrefix(fileName, kHeadBytes);
            LnbReader r(bytes);
            r.readHeader();
            if (r.readType() == TLT_LANGUAGE::kType) {
                TLT_LANGUAGE lang = r.readLanguage();
                langID = std::move(lang.LangID);
                name = std::move(lang.Name);
            }
        } catch (const std::exception&) {
            langID.clear();
            name.clear();
        }
        return !langID.empty();
    }
    if (!lang_detail::FileExists(fileName)) return false;
    try {
        const LangSourceHeader header = ReadLangSourceHeader(ReadFileBytes(fileName), fileName);
        langID = header.langID;
        name = header.name;
    } catch (const EKxError& e) {
        // One broken source costs its own language, not all of them.
        note(e.what());
        addError("Unexpected error: " + lang_detail::ExceptionText(e));
    }
    return !langID.empty();
}

bool TLanguageManager::loadCompiled(const std::string& fileName, TLangHeader& header) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(fileName);
    } catch (const EKxError& e) {
        addError("Unexpected error, read BIN lang file: " + lang_detail::ExceptionText(e));
        return false;
    }
    LnbReader r(bytes);
    r.readHeader();
    bool result = false;
    TLT_FORM* form = nullptr;
    TLT_COMP* comp = nullptr;
    int misplaced = 0;
    while (!r.atEnd()) {
        switch (const uint8_t type = r.readType()) {
            case TLT_CONST::kType: {
                TLT_CONST c = r.readConst();
                constants_.add(AsciiUpperCase(c.Name), std::move(c.Value));
                break;
            }
            case TLT_PROPERTY::kType: {
                TLT_PROPERTY p = r.readProperty();
                if (!header.Tree) {
                    ++misplaced;
                    break;
                }
                TLT_FORM& f = header.Tree->Forms.try_emplace(p.Form, TLT_FORM{p.Form, {}}).first->second;
                TLT_COMP& c = f.Components.try_emplace(p.Component, TLT_COMP{p.Component, {}}).first->second;
                const TLT_PROP& kept = c.Properties.try_emplace(p.Name, TLT_PROP{p.Name, p.Value}).first->second;
                properties_.add(AsciiUpperCase(p.Form + "." + p.Component + "." + p.Name), kept.Value);
                break;
            }
            case TLT_PROJECT::kType:
                r.readProject();
                break;
            case TLT_LANGUAGE::kType: {
                TLT_LANGUAGE lang = r.readLanguage();
                if (loadingMain_) {
                    langID_ = lang.LangID;
                    productID_ = lang.ProductID;
                    result = true;
                }
                if (!header.Tree) header.Tree = std::make_unique<TLT_LANGUAGE>(std::move(lang));
                break;
            }
            case kTokenForm: {
                std::string name = r.readShort();
                comp = nullptr;
                form = header.Tree ? &header.Tree->Forms.try_emplace(name, TLT_FORM{name, {}}).first->second
                                   : nullptr;
                misplaced += form == nullptr;
                break;
            }
            case kTokenComp: {
                std::string name = r.readShort();
                comp = form ? &form->Components.try_emplace(name, TLT_COMP{name, {}}).first->second : nullptr;
                misplaced += comp == nullptr;
                break;
            }
            case kTokenProp: {
                std::string name = r.readShort();
                std::string value = r.readLong();
                if (!comp) {
                    ++misplaced;
                    break;
                }
                const TLT_PROP& kept =
                    comp->Properties.try_emplace(name, TLT_PROP{name, std::move(value)}).first->second;
                properties_.add(form->Name + "." + comp->Name + "." + name, kept.Value);
                break;
            }
            case kTokenNone:
                break;
            default:
                throw ELangFileError("Assertion failure: unknown token " + std::to_string(type) + " in " +
                                     fileName);
        }
    }
    if (misplaced > 0)
        note(fileName + ": " + std::to_string(misplaced) + " entries out of place skipped");
    return result;
}

bool TLanguageManager::SaveBinary() {
    const std::string name = GetBinaryFileName(GetLangFileName());
    if (name.empty() || compiledFolder_.empty()) return false;
    try {
        LnbWriter w;
        w.writeLanguage(TLT_LANGUAGE{GetLangName(), langID_, productID_, sourceLines(langID_), {}});
        w.writeProject(StampedProject(projectName_, sourcesStamp(langID_)));
        for (size_t i = 0; i < constants_.size(); ++i) {
            const auto& [constName, value] = constants_.at(i);
            if (LnbWriter::FitsShort(constName) && LnbWriter::FitsLong(value))
                w.writeConst(constName, value);
            else
                note("Constant " + constName.substr(0, 60) + " does not fit the compiled file; skipped");
        }
        std::vector<std::string> keys;
        for (size_t i = 0; i < properties_.size(); ++i) keys.push_back(properties_.at(i).first);
        lang_detail::SortIgnoringCase(keys);
        std::string form, comp, prop, lastForm, lastComp;
        bool first = true;
        for (const std::string& key : keys) {
            const std::string& value = *properties_.find(key);
            if (!SplitKey(key, form, comp, prop) || !LnbWriter::FitsShort(form) || !LnbWriter::FitsShort(comp) ||
                !LnbWriter::FitsShort(prop) || !LnbWriter::FitsLong(value)) {
                note("Property " + key.substr(0, 60) + " does not fit the compiled file; skipped");
                continue;
            }
            const bool newForm = first || form != lastForm;
            if (newForm) w.writeForm(form);
            if (newForm || comp != lastComp) w.writeComp(comp);
            w.writeProp(prop, value);
            lastForm = form;
            lastComp = comp;
            first = false;
        }
        WriteFileAtomic(compiledFolder_ + name, w.bytes());
        return true;
    } catch (const EKxError& e) {
        note("Writing " + compiledFolder_ + name + " failed: " + e.what());
        return false;
    }
}

}  // namespace kx
