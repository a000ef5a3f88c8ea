#pragma once
// The code generation buffer: one user form open in the designer. It owns the
// form template and reads every part of it into editable entries when the
// form is opened, and writes every part back when the form is saved. The
// designed form is the component tree the designer shows; the buffer refers
// to it and never frees it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/forms/code_gen_entries.h"
#include "common/templates/forms/form_template.h"

namespace kx {

class TBuffer {
public:
    static std::unique_ptr<TBuffer> CreateNew(const TTemplateHeader& header, TComponentText* form,
                                              const TTemplateStorage& storage);
    // Raises the template's errors ("Main part of template is not defined.",
    // a parse error) for a stream that is no user form.
    static std::unique_ptr<TBuffer> CreateFromStream(const TTemplateStorage& storage, TComponentText* form,
                                                     std::string_view stream);

    // Parts in the order SELECT_SQL, UPDATE_SQL, SCRIPTS, MAPPING, EVENTS, MAIN.
    std::string SaveToStream();

    TSQLSelect* AddSelect();
    TSQLUpdate* AddUpdate();
    TControlScript* AddControlScript(TComponentText* control);
    // kind 1..4.
    TScript* AddScript(const std::string& name, int kind);
    TMapping* GetMapping(TComponentText* component);
    TEventExtraData* GetEventData(TComponentText* component);

    void RemoveSelect(TSQLSelect* entry);
    void RemoveUpdate(TSQLUpdate* entry);
    void RemoveControlScript(TControlScript* entry);
    void RemoveScript(TScript* entry);
    void RemoveMapping(TMapping* entry);

    int SelectCount() const { return static_cast<int>(selects_.size()); }
    int UpdateCount() const { return static_cast<int>(updates_.size()); }
    int ControlScriptCount() const { return static_cast<int>(controlScripts_.size()); }
    int ScriptCount() const { return static_cast<int>(scripts_.size()); }
    int MappingCount() const { return static_cast<int>(mappings_.size()); }
    int EventDataCount() const { return static_cast<int>(eventData_.size()); }
    TSQLSelect* Selects(int index) const { return at(selects_, index); }
    TSQLUpdate* Updates(int index) const { return at(updates_, index); }
    TControlScript* ControlScripts(int index) const { return at(controlScripts_, index); }
    TScript* Scripts(int index) const { return at(scripts_, index); }
    TMapping* Mappings(int index) const { return at(mappings_, index); }
    TEventExtraData* EventData(int index) const { return at(eventData_, index); }

    bool FindMapping(const TComponentText* component, TMapping*& out) const;
    bool FindControlScript(const TComponentText* control, TControlScript*& out) const;
    bool FindEventData(const TComponentText* control, TEventExtraData*& out) const;
    bool FindScript(const std::string& name, TScript*& out) const;

    void SetClassKey(const TRPL_KEY& key);
    TRPL_KEY GetClassKey() const { return header_->GetClassKey(); }
    void SetSpecialTitle(const std::string& title);
    const std::string& GetSpecialTitle() const { return specialTitle_; }
    // Entries of components that are no longer on the form go.
    void DropOrphans();
    void MoveSelect(int from, int to);
    void MoveUpdate(int from, int to);
    void MoveSelectBy(TSQLSelect* entry, int delta);
    void MoveUpdateBy(TSQLUpdate* entry, int delta);

    TUserFormTemplate& Template() { return template_; }
    THeader& Header() { return *header_; }
    TStorage& Storage() { return *storage_; }
    bool HasHintCalculations() const { return hasHintCalculations_; }

private:
    TBuffer(TComponentText* form, const TTemplateStorage& storage)
        : form_(form), storage_(std::make_unique<TStorage>(storage)) {}
    template <class T>
    static T* at(const std::vector<std::unique_ptr<T>>& list, int index) {
        return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
    }
    TComponentText* findComponent(std::string_view name) const;
    bool onForm(const TComponentText* component) const;
    void loadParts();
    void writeScripts();
    void writeMappings();
    void writeEvents();
    void writeMain();

    TUserFormTemplate template_;
    TComponentText* form_;
    std::vector<std::unique_ptr<TSQLSelect>> selects_;
    std::vector<std::unique_ptr<TSQLUpdate>> updates_;
    bool hasHintCalculations_ = false;
    std::vector<std::unique_ptr<TControlScript>> controlScripts_;
    std::vector<std::unique_ptr<TScript>> scripts_;
    std::vector<std::unique_ptr<TMapping>> mappings_;
    std::vector<std::unique_ptr<TEventExtraData>> eventData_;
    std::unique_ptr<THeader> header_;
    std::unique_ptr<TStorage> storage_;
    std::string specialTitle_;
};

}  // namespace kx
