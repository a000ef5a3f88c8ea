#pragma once
// The user form template (kind 7, root FORM): the form definition (MAIN), the
// scripts, the event bindings, the mapping of controls to an object's data
// and the SQL statements of the form, walked with cursors and converted to
// the records of form_records.h. The designer writes it, the form runtime
// and the server's form engine read it.
#include <string>
#include <string_view>
#include <vector>

#include "common/templates/forms/form_records.h"
#include "common/templates/template.h"

namespace kx {

// Form kinds: 0 none, 1 html, 2 dfm.
inline constexpr int kFormKindHtml = 1;
inline constexpr int kFormKindDfm = 2;

class TUserFormTemplate : public TTemplate {
public:
    void Clear() override;
    void LoadFromStream(std::string_view stream, bool clearLocation = true) override;
    void LoadFromFile(const std::string& fileName) override;
    void LoadFromNode(const XmlNode& node, bool clearLocation = true) override;

    int GetFormKind() const;
    // Raises ETemplateError "No template kind specified." without a root.
    void SetFormKind(int kind);
    std::string GetSpecialTitle() const;
    void SetSpecialTitle(const std::string& title);
    int GetPacketVersion() const;
    // Below 1 removes packet_ver (skipped when it equals the version last set).
    void SetPacketVersion(int version);
    // The bytes of the form definition as MAIN's CDATA (kind dfm).
    void SetFormDefinition(std::string_view bytes);
    // Raise ETemplateError when the part is missing.
    virtual void GetFormDefinition(std::string& out);
    virtual void GetScriptsXML(std::string& out) const;
    virtual void GetEventsXML(std::string& out) const;

    // Mapping walk and access.
    void FirstMapping(TUserFormMapping& mapping);
    void NextMapping(TUserFormMapping& mapping);
    bool MappingEOF() const { return !mappingCursor_; }
    void FindMapping(std::string_view control, TUserFormMapping& mapping) const;
    XmlNode GetMappingElement(std::string_view control) const;
    XmlNode WriteMapping(const TUserFormMapping& mapping);
    void ClearMapping();

    // SQL statements.
    void ClearSelectSQL();
    void ClearUpdateSQL();
    void FirstSelectSQL(TUserFormSelectSQL& sql);
    void NextSelectSQL(TUserFormSelectSQL& sql);
    bool SelectSQLEOF() const { return !selectCursor_; }
    XmlNode AddSelectSQL(const std::string& name, const std::string& sql);
    void FirstUpdateSQL(TUserFormUpdateSQL& sql);
    void NextUpdateSQL(TUserFormUpdateSQL& sql);
    bool UpdateSQLEOF() const { return !updateCursor_; }
    XmlNode AddUpdateSQL(const std::string& on, const std::string& sql);

    // Scripts.
    bool HasScripts() const;
    XmlNode GetScriptsElement();
    void ClearScripts();
    XmlNode AddScript(const TScriptData& script);
    bool FirstScript(TScriptData& script);
    bool NextScript(TScriptData& script);
    bool ScriptsEOF() const { return !scriptCursor_; }

    // Events: one element per control; a second event of the same control
    // replaces the first.
    void ClearEvents();
    void FirstEvent(TUserFormEventExtraData& event);
    void NextEvent(TUserFormEventExtraData& event);
    bool EventsEOF() const { return !eventCursor_; }
    void FindEvent(std::string_view control, std::string_view eventName, TUserFormEventExtraData& event) const;
    XmlNode WriteEvent(const TUserFormEventExtraData& event);

    // Server side: level 2 empties MAIN, level 3 also SCRIPTS and EVENTS
    // (the client holds them in its cache).
    void ReduceForCache(int level);
    // "pv_" names into CachedPropValues, "rl_" names into CachedRelValues,
    // without the prefix.
    void SplitCachedValueNames(const std::vector<std::string>& names);
    const std::vector<std::string>& CachedPropValues() const { return cachedPropValues_; }
    const std::vector<std::string>& CachedRelValues() const { return cachedRelValues_; }

protected:
    XmlNode part(std::string_view name) const;
    XmlNode forcePart(std::string_view name);
    void resetCursors();

private:
    void removeParts(std::string_view name);
    bool readSelect(XmlNode element, TUserFormSelectSQL& sql);

    int packetVersion_ = 0;
    XmlNode mappingCursor_, selectCursor_, updateCursor_, eventCursor_, scriptCursor_;
    std::vector<std::string> cachedPropValues_, cachedRelValues_;
};

// The key parts from the integer texts of two child elements (0 when the
// name is empty or the child is missing or no number). True when the id is
// not 0, or without an id child when the db part is not 0.
bool ReadKeyFromChildren(std::string_view dbChild, std::string_view idChild, const XmlNode& element, TRPL_KEY& key);

}  // namespace kx
