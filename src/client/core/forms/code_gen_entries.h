#pragma once
// The editable entries of the form designer's code generation buffer: code
// texts with their editor state (SQL selects and updates, control scripts in
// hints, named scripts, click-event data), the control-to-data mappings, the
// template header and the storage.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/files/component_text.h"
#include "common/records/rpl_key.h"
#include "common/templates/forms/form_records.h"
#include "common/templates/template_header.h"

namespace kx {

// The part of the designer's code editor the buffer needs.
class ICodeEditor {
public:
    virtual ~ICodeEditor() = default;
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual int SelStart() const = 0;
    virtual int SelEnd() const = 0;
    virtual void SetSelection(int start, int end) = 0;
};

// The order comment of a script text: "//ORDER n" put first when the
// script has no order (current -1), else the number of the one in its
// header replaced in place.
void SetOrderComment(std::string& text, int& current, int order, bool& modified);

// Script languages 0..8; 4..8 have a stored name ("PascalScript", ...).
inline constexpr int kLanguagePascal = 4;
std::string_view CodeEntryLanguageName(int language);

class TCodeBuffer {
public:
    virtual ~TCodeBuffer() = default;
    virtual void Post() { FModified = false; }
    virtual void Load() { FModified = false; }
    virtual bool IsEmpty() const { return FText.empty(); }

    void SetModified(bool modified) { FModified = modified; }
    void SetIsNew(bool isNew) { FIsNew = isNew; }
    const std::string& GetText() const { return FText; }
    // An edit of the text (marks the entry modified when it differs).
    void SetText(const std::string& text);
    void StoreEditorState(const ICodeEditor& editor);
    void RestoreEditorState(ICodeEditor& editor) const;

    std::string FText;
    int FSelStart = 0, FSelEnd = 0;
    bool FModified = false;
    bool FIsNew = false;
};

class TSQLSelect : public TCodeBuffer {
public:
    TSQLSelect() { FIsNew = true; }
    explicit TSQLSelect(const TUserFormSelectSQL& record);
    void Post() override;
    void Load() override;
    void SetName(const std::string& name);

    std::string FName, FStoredName, FStoredText;
};

class TSQLUpdate : public TCodeBuffer {
public:
    TSQLUpdate() { FIsNew = true; }
    explicit TSQLUpdate(const TUserFormUpdateSQL& record);
    void Post() override;
    void Load() override;
    void SetCondition(const std::string& condition);

    std::string FCondition, FStoredCondition, FStoredText;
};

class TCodeScript : public TCodeBuffer {
public:
    void SetLanguage(int language);
    int FLanguage = 0;
};

// A script kept in a control's Hint: "<language>:" CR LF and the code.
class TControlScript : public TCodeScript {
public:
    explicit TControlScript(TComponentText* control) : FControl(control) {}
    void Load() override;
    void Post() override;

    // Renumbers the order comment of a PascalScript hint as script items do.
    void SetOrder(int order);

    std::vector<std::string> FDependencies;
    int FOrder = -1;
    TComponentText* FControl;
};

// A named item of the SCRIPTS part; kinds 1 PASS, 2 num, 3 expr, 4 txt.
class TScript : public TCodeScript {
public:
    void Post() override;
    void Assign(const TScriptData& data);
    void AssignTo(TScriptData& data);
    void SetKind(int kind);
    // Inserts "//ORDER n" as the first line, or renumbers the order comment
    // of the script's header in place.
    void SetOrder(int order);

    std::vector<std::string> FDependencies;
    int FOrder = -1;
    std::string FName;
    int FKind = 1;

private:
    void reparse();
};

class TEventExtraData : public TCodeScript {
public:
    explicit TEventExtraData(TComponentText* control) : FControl(control) {}
    void Post() override;
    void Load() override;
    bool IsEmpty() const override;
    void Assign(const TUserFormEventExtraData& data);
    void AssignTo(TUserFormEventExtraData& data);
    void Clear();
    void ClearCode();
    std::string GetDescription() const { return {}; }

    TComponentText* FControl;
    std::string FEventName = "onclick";
    std::string FCommand, FAlias, FParams;
    bool FParamsAsCode = false;
};

class TMapping {
public:
    explicit TMapping(TComponentText* component) : FComponent(component) {}
    void Clear();
    // Attributes of the loaded entry the mapping does not model (is_array
    // and others) are kept for the next save; the filled form's flags are not.
    void Assign(const TUserFormMapping& record);
    void AssignTo(TUserFormMapping& record) const;
    void SetKey(int64_t db, int64_t id) { FKey = {db, id}; }
    void SetExtra(const std::string& barcodeType, const std::string& formatted, const std::string& dataPart,
                  int destination);
    void SetSelectionSource(int kind, const std::string& name, const std::string& section);
    bool IsEmpty() const { return FSourceObject.empty() || FSourceField.empty(); }
    // Writes the entry into its MAPPING element.
    void WriteTo(XmlNode element) const;

    TComponentText* FComponent;
    bool FIsSQL = false;
    std::string FSourceObject, FSourceField;
    TRPL_KEY FKey;
    int FIndex = 0;
    std::string FTitle;
    std::string FBarcodeType, FFormatted, FDataPart;
    int FDestination = 0;
    int FSourceKind = 0;
    std::string FSourceName, FSourceSection;
    std::string FSelCondData, FSelPlace, FSelectedColumnName;
    std::vector<std::pair<std::string, std::string>> FKeptAttributes;
};

// The template header with the form's special kind and class key, which the
// Special text carries as "<kind>_<LangID>_<class db>_<class id>".
class THeader {
public:
    // LangID becomes the current language's; Special then overrides it.
    explicit THeader(const TTemplateHeader& record);
    const TTemplateHeader& Record() const { return header_; }
    void SetKind(TTemplateKind kind) { header_.Kind = kind; }
    // Without ".", "/" and "\".
    void SetName(const std::string& name);
    void SetCathegory(const std::string& text) { header_.Cathegory = text; }
    void SetDescription(const std::string& text) { header_.Description = text; }
    void SetVersion(const std::string& text) { header_.Version = text; }
    void SetLangID(const std::string& langId);
    void SetSpecialKind(const std::string& kind);
    void SetClassKey(const TRPL_KEY& key);
    const std::string& GetSpecialKind() const { return specialKind_; }
    const TRPL_KEY& GetClassKey() const { return classKey_; }

private:
    void rebuildSpecial();
    TTemplateHeader header_;
    std::string specialKind_;
    TRPL_KEY classKey_;
};

class TStorage {
public:
    explicit TStorage(const TTemplateStorage& record) : storage_(record) {}
    const TTemplateStorage& Record() const { return storage_; }
    const std::string& GetLocation() const { return storage_.Location; }
    void SetLocation(const std::string& location) { storage_.Location = location; }
    // Once stored, the template is the row it was stored as: later saves
    // update that row instead of asking for a new one.
    void MarkStored() { storage_.AsNew = false; }

private:
    TTemplateStorage storage_;
};

}  // namespace kx
