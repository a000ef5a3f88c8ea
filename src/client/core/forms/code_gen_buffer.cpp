/*
 * Turns a stored form template into editable entries and back. Opening parses the stream, replaces
 * the designer's component tree with the parsed one, and only then ties mappings, hint scripts and
 * events to their components, as raw pointers into that tree. Edits stay in the entries until
 * SaveToStream posts them and rebuilds the template's sections. Hint scripts have no section of
 * their own: they travel inside the component tree and must be posted before it is turned into
 * text. The lists hold unique_ptr, so pointers given to callers survive growth and reordering and
 * end when the entry is removed.
 */
#include "client/core/forms/code_gen_buffer.h"

#include <algorithm>
#include <functional>

#include "common/text/text_case.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

// Every component below the form, depth first.
void ForEachComponent(TComponentText& parent, const std::function<void(TComponentText&)>& visit) {
    // The children are being iterated here, so visit may change a component's properties but must
    // not add or remove children of parent.
    for (TComponentText& child : parent.Children) {
        visit(child);
        ForEachComponent(child, visit);
    }
}

// Matches by address, so an entry that is not in the list changes nothing. The erased entry is
// destroyed, and pointers to it that callers still hold dangle.
template <class T>
void RemoveEntry(std::vector<std::unique_ptr<T>>& list, const T* entry) {
    std::erase_if(list, [entry](const auto& item) { return item.get() == entry; });
}

// The target is a position in the finished list, because the insert runs after the erase: moving A
// in A B C D from 0 to 2 leaves B C D and then gives B C A D. Indexes outside the list are
// ignored, and MoveSelectBy and MoveUpdateBy count on that.
template <class T>
void MoveEntry(std::vector<std::unique_ptr<T>>& list, int from, int to) {
    const int count = static_cast<int>(list.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
    auto entry = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(entry));
}

// Gives -1 for an entry that is not in the list, which MoveEntry then refuses as a start index.
template <class T>
int IndexOf(const std::vector<std::unique_ptr<T>>& list, const T* entry) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == entry) return static_cast<int>(i);
    return -1;
}

// The result is set to null before the search, so a failed lookup never leaves an old pointer in
// the caller's variable.
template <class T, class Pred>
bool FindEntry(const std::vector<std::unique_ptr<T>>& list, Pred pred, T*& out) {
    out = nullptr;
    for (const auto& item : list)
        if (pred(*item)) {
            out = item.get();
            return true;
        }
    return false;
}

}  // namespace

// The kind is forced to tkForm whatever the given header says, and this has to happen before
// Record() is copied into the template. No parts are loaded, so the entry lists start empty and
// the passed tree stays as it is.
std::unique_ptr<TBuffer> TBuffer::CreateNew(const TTemplateHeader& header, TComponentText* form,
                                            const TTemplateStorage& storage) {
    std::unique_ptr<TBuffer> buffer(new TBuffer(form, storage));
    buffer->header_ = std::make_unique<THeader>(header);
    buffer->header_->SetKind(tkForm);
    buffer->template_.SetHeader(buffer->header_->Record());
    buffer->template_.SetStorage(storage);
    if (storage.AsNew) buffer->template_.GetScriptsElement();
    buffer->specialTitle_ = buffer->template_.GetSpecialTitle();
    return buffer;
}

// The parse result is checked before anything else is read from the template. When this throws,
// the half-built buffer is freed and the designer's tree is still untouched, because only
// loadParts replaces it.
std::unique_ptr<TBuffer> TBuffer::CreateFromStream(const TTemplateStorage& storage, TComponentText* form,
                                                   std::string_view stream) {
    std::unique_ptr<TBuffer> buffer(new TBuffer(form, storage));
    TUserFormTemplate& tpl = buffer->template_;
    tpl.LoadFromStream(stream);
    if (tpl.ParseError().ErrorCode != 0 || !tpl.HasRoot())
        throw ETemplateError("Invalid XML, parse Error " + std::to_string(tpl.ParseError().ErrorCode) + " " +
                             tpl.ParseError().Reason);
    tpl.SetStorage(storage);
    buffer->header_ = std::make_unique<THeader>(tpl.GetHeader());
    buffer->specialTitle_ = tpl.GetSpecialTitle();
    buffer->loadParts();
    return buffer;
}

void TBuffer::loadParts() {
    TUserFormSelectSQL select;
    for (template_.FirstSelectSQL(select); !template_.SelectSQLEOF(); template_.NextSelectSQL(select))
        selects_.push_back(std::make_unique<TSQLSelect>(select));
    TUserFormUpdateSQL update;
    for (template_.FirstUpdateSQL(update); !template_.UpdateSQLEOF(); template_.NextUpdateSQL(update))
        updates_.push_back(std::make_unique<TSQLUpdate>(update));

    std::string definition;
    template_.GetFormDefinition(definition);
    // Overwrites the old tree, so it has to run before any entry stores a component pointer, and
    // before the lookups by name below. Without a form, mappings and events find no component and
    // get no entries.
    if (form_) *form_ = ParseComponentText(definition);

    TUserFormMapping mapping;
    // A tag that names no component is passed over. GetMapping returns the entry a component
    // already has, so of two records with the same tag the later one wins.
    for (template_.FirstMapping(mapping); !template_.MappingEOF(); template_.NextMapping(mapping))
        if (TComponentText* component = findComponent(mapping.Tag)) GetMapping(component)->Assign(mapping);

    // Hint scripts are found by looking for components with a non-empty Hint. The walk covers what
    // lies below the form, not the form itself.
    if (form_)
        ForEachComponent(*form_, [this](TComponentText& control) {
            const TComponentProperty* hint = control.FindProperty("Hint");
            if (!hint || hint->Value.text.empty()) return;
            TControlScript* script = AddControlScript(&control);
            // AddControlScript marks a new entry as modified, but this text was only read, not
            // edited.
            script->SetModified(false);
            if (script->FLanguage == kLanguagePascal || script->FText.find('$') != std::string::npos)
                hasHintCalculations_ = true;
        });

    TScriptData data;
    // Scripts are keyed by name: a repeated name reuses the first entry and overwrites its
    // content.
    for (bool ok = template_.FirstScript(data); ok; ok = template_.NextScript(data))
        AddScript(data.Name, data.Kind)->Assign(data);

    TUserFormEventExtraData event;
    for (template_.FirstEvent(event); !template_.EventsEOF(); template_.NextEvent(event))
        if (TComponentText* component = findComponent(event.Tag)) GetEventData(component)->Assign(event);
}

// Ignores ASCII case, which lets the upper-case tags from writeMappings find their components
// again. The form is tried first, then the tree depth first. The walk cannot stop early, so the
// check on found is what keeps the first match.
TComponentText* TBuffer::findComponent(std::string_view name) const {
    if (!form_ || name.empty()) return nullptr;
    if (SameTextAscii(form_->Name, name)) return form_;
    TComponentText* found = nullptr;
    ForEachComponent(*form_, [&](TComponentText& c) {
        if (!found && SameTextAscii(c.Name, name)) found = &c;
    });
    return found;
}

// Compares addresses and never reads through the pointer, so it can be asked about a component
// that has already left the form.
bool TBuffer::onForm(const TComponentText* component) const {
    if (!form_ || !component) return false;
    if (component == form_) return true;
    bool found = false;
    ForEachComponent(*form_, [&](TComponentText& c) { found = found || &c == component; });
    return found;
}

TSQLSelect* TBuffer::AddSelect() {
    selects_.push_back(std::make_unique<TSQLSelect>());
    selects_.back()->SetModified(true);
    return selects_.back().get();
}

TSQLUpdate* TBuffer::AddUpdate() {
    updates_.push_back(std::make_unique<TSQLUpdate>());
    updates_.back()->SetModified(true);
    return updates_.back().get();
}

TControlScript* TBuffer::AddControlScript(TComponentText* control) {
    if (!control) return nullptr;
    TControlScript* found = nullptr;
    if (FindControlScript(control, found)) return found;
    controlScripts_.push_back(std::make_unique<TControlScript>(control));
    // Load takes language and text from the component's Hint. The flag is set afterwards so that
    // it holds whatever Load does to it.
    controlScripts_.back()->Load();
    controlScripts_.back()->SetModified(true);
    return controlScripts_.back().get();
}

// When the name is taken, the existing entry comes back unchanged and the kind is ignored. Names
// are compared exactly, including case.
TScript* TBuffer::AddScript(const std::string& name, int kind) {
    TScript* found = nullptr;
    if (FindScript(name, found)) return found;
    auto script = std::make_unique<TScript>();
    script->FName = name;
    // SetKind does nothing for an unchanged kind. Starting from 0, which is outside 1 to 4, makes
    // sure it runs in full and sets the language too. A requested kind of 7 ends up as 4.
    script->FKind = 0;
    script->SetKind(kind >= 1 && kind <= 4 ? kind : 4);
    script->SetModified(true);
    scripts_.push_back(std::move(script));
    return scripts_.back().get();
}

// Asking for a mapping adds an entry when there is none; FindMapping looks without adding.
TMapping* TBuffer::GetMapping(TComponentText* component) {
    if (!component) return nullptr;
    TMapping* found = nullptr;
    if (FindMapping(component, found)) return found;
    mappings_.push_back(std::make_unique<TMapping>(component));
    return mappings_.back().get();
}

TEventExtraData* TBuffer::GetEventData(TComponentText* component) {
    if (!component) return nullptr;
    TEventExtraData* found = nullptr;
    if (FindEventData(component, found)) return found;
    eventData_.push_back(std::make_unique<TEventExtraData>(component));
    eventData_.back()->SetIsNew(true);
    return eventData_.back().get();
}

void TBuffer::RemoveSelect(TSQLSelect* entry) { RemoveEntry(selects_, entry); }
void TBuffer::RemoveUpdate(TSQLUpdate* entry) { RemoveEntry(updates_, entry); }
void TBuffer::RemoveControlScript(TControlScript* entry) { RemoveEntry(controlScripts_, entry); }
void TBuffer::RemoveScript(TScript* entry) { RemoveEntry(scripts_, entry); }
void TBuffer::RemoveMapping(TMapping* entry) { RemoveEntry(mappings_, entry); }

bool TBuffer::FindMapping(const TComponentText* component, TMapping*& out) const {
    return FindEntry(mappings_, [component](const TMapping& m) { return m.FComponent == component; }, out);
}

bool TBuffer::FindControlScript(const TComponentText* control, TControlScript*& out) const {
    return FindEntry(controlScripts_, [control](const TControlScript& s) { return s.FControl == control; }, out);
}

bool TBuffer::FindEventData(const TComponentText* control, TEventExtraData*& out) const {
    return FindEntry(eventData_, [control](const TEventExtraData& e) { return e.FControl == control; }, out);
}

bool TBuffer::FindScript(const std::string& name, TScript*& out) const {
    return FindEntry(scripts_, [&name](const TScript& s) { return s.FName == name; }, out);
}

// THeader::SetClassKey rebuilds the Special text, so skipping an equal key leaves that text
// exactly as it was loaded.
void TBuffer::SetClassKey(const TRPL_KEY& key) {
    if (!(key == header_->GetClassKey())) header_->SetClassKey(key);
}

void TBuffer::SetSpecialTitle(const std::string& title) {
    if (title != specialTitle_) specialTitle_ = title;
}

// Selects, updates and named scripts are not tied to a component and stay. Entries with a null
// component go too, and without a form all tied entries go, since onForm is false in both cases.
void TBuffer::DropOrphans() {
    std::erase_if(controlScripts_, [this](const auto& s) { return !onForm(s->FControl); });
    std::erase_if(mappings_, [this](const auto& m) { return !onForm(m->FComponent); });
    std::erase_if(eventData_, [this](const auto& e) { return !onForm(e->FControl); });
}

void TBuffer::MoveSelect(int from, int to) { MoveEntry(selects_, from, to); }
void TBuffer::MoveUpdate(int from, int to) { MoveEntry(updates_, from, to); }
// A delta of -1 moves the entry one place towards the front. At the edge the target falls outside
// the list and nothing moves.
void TBuffer::MoveSelectBy(TSQLSelect* entry, int delta) {
    const int from = IndexOf(selects_, entry);
    MoveEntry(selects_, from, from + delta);
}
void TBuffer::MoveUpdateBy(TSQLUpdate* entry, int delta) {
    const int from = IndexOf(updates_, entry);
    MoveEntry(updates_, from, from + delta);
}

// ---- Saving ----

void TBuffer::writeScripts() {
    template_.ClearScripts();
    if (scripts_.empty()) return;
    for (const auto& script : scripts_) {
        script->Post();
        TScriptData data;
        script->AssignTo(data);
        template_.AddScript(data);
    }
}

void TBuffer::writeMappings() {
    template_.ClearMapping();
    for (const auto& mapping : mappings_) {
        // Tested before MAPPING is selected or created, so a form without mappings to write gets
        // no empty element from this loop. The component's name becomes the tag.
        if (mapping->IsEmpty() || !mapping->FComponent) continue;
        XmlNode map = SelectOrCreateElement(template_.Root(), "MAPPING");
        mapping->WriteTo(map.appendChild(AsciiUpperCase(mapping->FComponent->Name)));
    }
}

void TBuffer::writeEvents() {
    template_.ClearEvents();
    for (const auto& event : eventData_) {
        // Post comes first because it copies edited code into FParams, which IsEmpty looks at. A
        // script whose text was emptied is therefore dropped here.
        event->Post();
        if (event->IsEmpty() || !event->FControl) continue;
        TUserFormEventExtraData data;
        event->AssignTo(data);
        template_.WriteEvent(data);
    }
}

// Changes the live form as well as the output: BorderIcons is set on the designer's own tree,
// replacing any value it had. Without a form, an empty definition is stored.
void TBuffer::writeMain() {
    if (XmlNode main = template_.Root().child("MAIN")) main.remove();
    std::string definition;
    if (form_) {
        bool set = false;
        const TComponentValue icons = TComponentValue::MakeSet({"biSystemMenu", "biMinimize", "biMaximize"});
        for (TComponentProperty& p : form_->Properties)
            if (SameTextAscii(p.Name, "BorderIcons")) {
                p.Value = icons;
                set = true;
            }
        if (!set) form_->Properties.push_back({"BorderIcons", icons});
        definition = WriteComponentText(*form_);
    }
    template_.SetFormDefinition(definition);
}

std::string TBuffer::SaveToStream() {
    template_.ClearSelectSQL();
    for (const auto& select : selects_) {
        // Post copies the working text into FStoredText, which is what the template receives.
        // Without it the save would write the SQL as it was before the last edits.
        select->Post();
        template_.AddSelectSQL(select->FName, select->FStoredText);
    }
    template_.ClearUpdateSQL();
    for (const auto& update : updates_) {
        update->Post();
        template_.AddUpdateSQL(update->FCondition, update->FStoredText);
    }
    // This writes the scripts into the components' Hint properties, so it has to come before
    // writeMain turns the tree into text. Placed after it, the edits would miss this save.
    for (const auto& script : controlScripts_) script->Post();
    writeScripts();
    writeMappings();
    writeEvents();
    writeMain();
    // Header, title and storage are edited outside the template while the form is open, so the
    // template's copies are refreshed just before it is written out.
    template_.SetHeader(header_->Record());
    template_.SetSpecialTitle(specialTitle_);
    template_.SetStorage(storage_->Record());
    return template_.SaveToStream();
}

}  // namespace kx
