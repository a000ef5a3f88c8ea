/*
 * Turns a focused row of a tree or list into a shortcut draft: a command with named parameters,
 * each with a value and an alias, plus a caption and icons. RecordShortCutDraft handles list rows
 * itself and passes tree rows to TreeRecordDraft, which picks a builder by the source's tag. For
 * objects, the held keys choose between opening the row and creating a new one. A row that yields
 * no command ends as nullopt. Program files take a separate path that builds the draft from the
 * file name.
 */
#include "client/ui/shortcuts/shortcut_record_drafts.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <tuple>

#include "client/ui/shortcuts/shortcut_default_icons.h"
#include "common/language/language_manager.h"
#include "common/text/rtf_html_text.h"
#include "common/text/str_utils.h"
#include "common/ui/icons/icon_loading.h"

namespace kx {

namespace {

// Callers pass these tags as plain ints, so the numbers have to agree with theirs.
enum TShortCutSourceTag {
    tgConnections = 100, tgThemes = 101, tgProperties = 102, tgRelations = 103, tgClasses = 105,
    tgObjects = 106, tgObjectList = 107, tgObjectRows = 110, tgFilters = 112, tgUserForms = 113,
    tgReports = 114, tgTimeSheets = 116, tgScripts = 121
};
constexpr int kShortCutRelationRow = 4, kShortCutValueRow = 3;
// Both ends are included: property kinds 7, 8, 9 and 10 count as documents.
constexpr int kShortCutFirstDocumentKind = 7, kShortCutLastDocumentKind = 10;

std::string ShortCutNo() { return LangConst("STR_NO", "Ne"); }
std::string ShortCutYes() { return LangConst("STR_YES", "Ano"); }

// Overwrites all four icon fields, so empty row icons also replace what the draft held.
void SetRecordIcons(TShortCutDraft& draft, const TShortCutRecord& row) {
    draft.SmallIcon = row.SmallIcon;
    draft.LargeIcon = row.LargeIcon;
    draft.PendingImageIndex = row.PendingImageIndex;
    draft.PendingIconKey = row.PendingIconKey;
}

// Themes, properties and relations: edited by their key.
std::optional<TShortCutDraft> NamedRecordDraft(int tag, const TShortCutTarget& target, const TShortCutRecord& row) {
    struct Named {
        int tag;
        const char *command, *keyParam;
    };
    static const Named named[] = {{tgThemes, "editTheme", "tkey"},
                                  {tgProperties, "editProperty", "pkey"},
                                  {tgRelations, "editRelation", "rkey"}};
    // A tag not in the table falls through to nullopt, which sends TreeRecordDraft on to the
    // templates.
    for (const Named& n : named) {
        if (n.tag != tag) continue;
        TShortCutDraft draft(n.command);
        draft.Caption = row.Name;
        SetShortCutTarget(draft, target);
        draft.Set(n.keyParam, row.Key, row.Name);
        // Properties and relations keep the icons the draft was created with.
        if (tag == tgThemes) SetRecordIcons(draft, row);
        return draft;
    }
    return std::nullopt;
}

// Filters, user forms, reports and time sheets: opened by their template.
std::optional<TShortCutDraft> TemplateRecordDraft(int tag, const TShortCutTarget& target, const TShortCutRecord& row) {
    const char* command = tag == tgFilters     ? "showFilter"
                          : tag == tgUserForms ? "showUserForm"
                          : tag == tgReports   ? "showReport"
                          : tag == tgTimeSheets ? "showTimeSheet"
                                               : nullptr;
    if (!command) return std::nullopt;
    TShortCutDraft draft(command);
    draft.Caption = row.Name;
    SetShortCutTarget(draft, target);
    // A value that is blank after trimming adds no parameter; any other is set untrimmed.
    const auto setWhenGiven = [&draft](const char* name, const std::string& value, const std::string& alias) {
        if (!TrimWhiteSpace(value).empty()) draft.Set(name, value, alias);
    };
    if (tag == tgUserForms) {
        // User forms get a fixed key instead of the row's own, with the form's name as alias.
        draft.Set("key", "0,0", row.Name);
        draft.Set("editable", "1", ShortCutYes());
        setWhenGiven("tmplLangid", row.LangId, row.LangId);
    }
    setWhenGiven("tmplLocation", row.Location, row.Name);
    if (tag != tgFilters) setWhenGiven("tmplUsername", row.UserName, row.UserName);
    return draft;
}

std::string ShortCutClassAlias(const std::string& className, bool dotsWhenEmpty) {
    return className.empty() && dotsWhenEmpty ? "..." : className;
}

// The trim matters when one part of the caption is empty. The caption doubles as the alias of key;
// fromTree decides just whether an empty class name shows as dots.
TShortCutDraft ShowObjectDraft(const TShortCutTarget& target, const TShortCutRecord& row, bool fromTree) {
    TShortCutDraft draft("showObject");
    draft.Caption = TrimWhiteSpace(row.ClassName + " " + row.Name);
    SetShortCutTarget(draft, target);
    draft.Set("key", row.Key, draft.Caption);
    draft.Set("ckey", row.ClassKey, ShortCutClassAlias(row.ClassName, fromTree));
    draft.Set("editable", "1", ShortCutYes());
    SetRecordIcons(draft, row);
    return draft;
}

TShortCutDraft NewObjectDraft(const TShortCutTarget& target, const TShortCutRecord& row, bool shift) {
    TShortCutDraft draft("newObject");
    draft.Caption = LangConst("CMM_STR_NEW", "Nový") + " " + row.ClassName;
    SetShortCutTarget(draft, target);
    // Shift adds the row's parent as ukey, while Alt alone leaves it out. A row below the top with
    // an empty ParentKey still gets ukey, with the root level as its alias; a top-level row gets
    // none.
    if (shift && !row.TopLevel)
        draft.Set("ukey", row.ParentKey,
                  row.ParentKey.empty() ? LangConst("STR_ROOTLEVEL", "Kořenová úroveň") : row.ParentCaption);
    draft.Set("ckey", row.ClassKey, ShortCutClassAlias(row.ClassName, true));
    draft.Set("asFirst", "0", ShortCutNo());
    draft.Set("key", row.Key, TrimWhiteSpace(row.ClassName + " " + row.Name));
    SetRecordIcons(draft, row);
    return draft;
}

// The row is a copy because its captions are changed below. Without a key there is no object to
// name, so the login shortcut is returned. With Shift and Alt both held, Shift decides.
std::optional<TShortCutDraft> ObjectTreeDraft(const TShortCutTarget& target, TShortCutRecord row, TShortCutKeys keys) {
    if (row.Key.empty()) return TargetLoginShortCutDraft(target);
    // The object trees show their captions with markup.
    row.Name = HtmlToText(row.Name, false);
    row.ClassName = HtmlToText(row.ClassName, false);
    if (keys.Shift || keys.Alt) return NewObjectDraft(target, row, keys.Shift);
    return ShowObjectDraft(target, row, true);
}

std::optional<TShortCutDraft> ObjectRowDraft(const TShortCutTarget& target, const TShortCutRecord& row) {
    // Here key is the shown object and rkey the row's relation; unlike the document draft below,
    // this one is given no target.
    if (row.RowKind == kShortCutRelationRow) {
        TShortCutDraft draft("linkRelationTo");
        draft.Caption = TrimWhiteSpace(row.Name + " " + row.ShownCaption);
        draft.Set("key", row.ShownKey, row.ShownCaption);
        draft.Set("rkey", row.Key, row.Name);
        SetRecordIcons(draft, row);
        return draft;
    }
    if (row.RowKind != kShortCutValueRow || row.PropertyKind < kShortCutFirstDocumentKind || row.PropertyKind > kShortCutLastDocumentKind)
        return std::nullopt;
    TShortCutDraft draft("editDocument");
    draft.Caption = TrimWhiteSpace(row.ShownCaption + " - " + row.Name);
    SetShortCutTarget(draft, target);
    draft.Set("akey", row.Key, draft.Caption);
    // The flag is the reverse of OwnRow: an own row gives 0 with the No alias.
    draft.Set("isRelProp", row.OwnRow ? "0" : "1", row.OwnRow ? ShortCutNo() : ShortCutYes());
    draft.Set("isInHist", "0", ShortCutNo());
    draft.Set("openReadOnly", "0", ShortCutNo());
    return draft;
}

std::optional<TShortCutDraft> ScriptRecordDraft(const TShortCutRecord& row) {
    // Both method fields are needed: the name goes into the command id, the description into the
    // caption. Script 7 with method Run gives script.7.Run.
    if (row.MethodName.empty() || row.MethodDescription.empty()) return std::nullopt;
    TShortCutDraft draft;
    draft.CommandIndex = -2;
    draft.CommandId = "script." + row.ScriptId + "." + row.MethodName;
    draft.Caption = row.Name + ": " + row.MethodDescription;
    draft.Hint = row.ScriptDescription;
    std::tie(draft.SmallIcon, draft.LargeIcon) = DefaultShortCutIcons(-1);
    return draft;
}

std::optional<TShortCutDraft> TreeRecordDraft(int tag, TShortCutKeys keys, const TShortCutTarget& target,
                                        const TShortCutRecord& row) {
    switch (tag) {
        case tgConnections: return TargetLoginShortCutDraft(target);
        case tgClasses:
            return ClassShortCutDraft(target, {row.Key.empty(), row.Name, row.Key, row.SmallIcon, row.LargeIcon},
                                      keys.Shift);
        case tgObjects:
        case tgObjectList: return ObjectTreeDraft(target, row, keys);
        case tgObjectRows: return ObjectRowDraft(target, row);
        case tgScripts: return ScriptRecordDraft(row);
        default: break;
    }
    // The two builders cover separate tags, and a tag neither knows ends as nullopt.
    if (auto named = NamedRecordDraft(tag, target, row)) return named;
    return TemplateRecordDraft(tag, target, row);
}

}  // namespace

std::optional<TShortCutDraft> RecordShortCutDraft(TShortCutSourceKind kind, int tag, TShortCutKeys keys,
                                                  const TShortCutTarget& target, const TShortCutRecord& row) {
    // List rows ignore the keys, keep their names without stripping markup, and leave the alias of
    // an empty class name empty.
    if (kind == TShortCutSourceKind::List) {
        if (tag != tgObjects) return std::nullopt;
        return ShowObjectDraft(target, row, false);
    }
    return TreeRecordDraft(tag, keys, target, row);
}

TShortCutDraft ProgramShortCutDraft(const std::string& fileName) {
    const QFileInfo file(QString::fromStdString(fileName));
    TShortCutDraft draft("shellExec");
    // Cuts the folder and the last extension: tool.v2.exe gives tool.v2.
    draft.Caption = file.completeBaseName().toStdString();
    draft.Set("filename", fileName, fileName);
    const QIcon icon = QFileIconProvider().icon(file);
    // Without a system icon the draft keeps the icons it was created with.
    if (!icon.isNull()) {
        draft.SmallIcon = IconToIcoFile(icon.pixmap(16, 16).toImage());
        draft.LargeIcon = IconToIcoFile(icon.pixmap(32, 32).toImage());
    }
    return draft;
}

}  // namespace kx
