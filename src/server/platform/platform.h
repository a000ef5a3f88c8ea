#pragma once
// TPlatform: the data platform over one TIBDatabase with its single
// transaction and one shared statement. Login, transactions and the history
// database live here; the repository operations of the other topics are
// TPlatform members defined in files of their own.
//
// The transaction pattern: an operation that needs a transaction begins with
// StartTransaction and owns the transaction only when that returned true;
// only an owner ends it (Commit with its error text; Rollback on failure where
// the operation says so). Errors are reported as text with every CR LF
// written as the two characters "\n" (OneLineError).
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/xml/xml_document.h"
#include "server/platform/base_platform.h"

namespace kx {

class TLockEngine;
class TPlatformPlugins;
class TTemplatesEngine4;
class TQueryEngine;
class THKStreams;
struct TTemplateStorage;
struct TQueryRun;
struct TRowRange;

class TPlatform : public TBasePlatform {
public:
    explicit TPlatform(TWSClientInstance* client = nullptr);
    ~TPlatform() override;

    int ClientUFD = 0;          // the client's user-form cache number
    std::string TransactionID;  // request id of a client's explicit transaction
    int AdminLevel = -1;        // cached rights level on 4.x databases; -1 = not read
    std::string ScriptErrors;   // lines collected by the script runner's events
    std::string ServerVersion;  // the server's version text, from the login
    TPlatformPlugins* Plugins = nullptr;  // the connection's server plug-ins, when it has any

    // The platform's one lock engine, on its statement's connection.
    TLockEngine& LockEngine() { return *LockEngine_; }
    // The template store of 4.x databases, its context set at login.
    TTemplatesEngine4& TemplatesEngine() { return *TemplatesEngine_; }

    // Opens the database and checks its version. errorText holds the label of
    // the last step (or the error); judge the login by its result alone.
    bool Login(const std::string& alias, const std::string& database,
               const std::string& userName, const std::string& password,
               const std::string& role, const std::string& charSet, std::string& errorText,
               std::string& dbVersion, std::string& dbType, bool commonDatabase = false,
               const std::string& serverVersion = {});

    // The connection that runs SQL text a client sent: this one for an
    // administrator and on 3.x databases; for anyone else a second connection
    // of the same login without a role (a designer's with the companion role
    // DESIGN_SQL, which keeps his rights on the definition tables), which
    // reads the tables the server's commands keep only through the views
    // filtered by the user's rights and writes none of them. Inside this
    // platform's explicit transaction its statements run in a transaction of
    // its own that commits and rolls back with it (it does not see what the
    // commands of that transaction wrote before their commit). nullptr with
    // the reason when it cannot be opened.
    TPlatform* ClientSqlPlatform(std::string& errorText);
    // On the connection of a non-administrator's text: throws EDBError with
    // the refusal when sql holds what he may not run (user_sql_guard.h).
    void GuardUserSql(const std::string& sql) const;
    // The connection for the SQL of the stored template that the parameter
    // text names (location, SOL_ID, extension, else the given one): the
    // server's rights when an administrator or the setup wrote it, else the
    // rights of the user who wrote it last, whoever runs it:
    // ClientSqlPlatform when that is this connection's user, else a
    // connection of the writer's own.
    TPlatform* TemplateSqlPlatform(const std::string& params, const std::string& extension,
                                   std::string& errorText);
    // The SQL that names the user the connection acts for, as the schema's
    // rights rules see him: KX_USER() on the server's own login, else
    // CURRENT_USER.
    std::string ActingUserSql() const;
    // The user the connection logged in for (upper case), whichever login
    // it attached with.
    std::string LoginUserName() const;
    // Set before Login: the connection is opened without the server's role,
    // with ClientSqlRole when one is given.
    bool WithoutServerRole = false;
    std::string ClientSqlRole;

    TIBTransaction* GetHistoryTransaction() override;
    TIBDatabase* GetDatabase() override { return Database.get(); }
    void Disconnect() override;
    bool InTransaction() override;
    bool StartTransaction() override;
    // Commits an active transaction (TryCommit: on failure rolls back and
    // appends the error). Without a transaction: true; after the connection
    // was lost: false with the reason, never success.
    bool Commit(std::string& errorText) override;
    bool Rollback() override;
    // false when a transaction is already active; otherwise starts one.
    bool BeginOwnTransaction(std::string& errorText);
    bool RollbackWithError(std::string& errorText);

    bool IsDBVersionAtLeast(int major, int minor, int release, int build) const;
    // Reads the server kind text of Database into ServerKind; false when empty.
    bool ReadServerKind();
    // The four dot-separated numbers of a version text; a part that is not a number gives 0.
    static void ParseDBVersion(const std::string& text, uint8_t& major, uint8_t& minor,
                               uint8_t& release, uint8_t& build);

    // ---- Objects: property values, binary data, object reads, writes and
    // creation (platform_values.cpp, platform_objects_*.cpp). Keys of 4.x
    // databases carry (SOL_ID, id). Results as everywhere: true on success,
    // the error text with CR LF as "\n".
    bool Is4x() const { return DBVersionMajor == 4; }

    // Value rows of an object or relation property (and their history) as a
    // DATASET document or, asText, a text table.
    bool GetObjectProperty(const TRPL_KEY& key, bool simple, bool asText, std::string& errorText,
                           std::ostream& out);
    bool GetObjectPropertyHist(const TRPL_KEY& key, bool simple, bool asText, std::string& errorText,
                               std::ostream& out);
    bool GetRelationProperty(const TRPL_KEY& key, bool simple, bool asText, std::string& errorText,
                             std::ostream& out);
    bool GetRelationPropertyHist(const TRPL_KEY& key, bool simple, bool asText,
                                 std::string& errorText, std::ostream& out);
    // The bytes of a binary value with its extension (lower case); a row the
    // user may not read counts as missing.
    bool GetPropBinary(const TRPL_KEY& key, std::ostream& out, std::string& errorText,
                       std::string& extension, bool history, bool relation);
    // crc: the checksum text of the binary value, "FFFFFFFF" when it is empty.
    bool GetDataBinaryCrc(const TRPL_KEY& key, bool relation, std::string& errorText,
                          std::string& crc, bool history);
    // The first row of a DATASET document written into the value row it names.
    bool UpdateObjProperty(std::string_view input, std::string& errorText);
    bool UpdateRelProperty(std::string_view input, std::string& errorText);
    // The whole input, byte for byte, as the binary value of a row.
    bool UpdateDataBinary(const TRPL_KEY& key, std::string_view bytes, std::string& errorText,
                          bool relation);

    // Object reads (4.x: the object is the key's ID seen from solution solID).
    bool GetObject(int64_t solID, const TRPL_KEY& key, std::ostream& out, bool asText,
                   std::string& errorText);
    bool GetObjectSysInfo(int64_t solID, const TRPL_KEY& key, std::ostream& out, bool asText,
                          std::string& errorText);
    // parent null: the top of the tree. themes (3.x): a DATASET of theme keys.
    bool GetObjectChildrenByThemes(int64_t solID, const TRPL_KEY* parent, bool asText,
                                   std::string& errorText, std::ostream& out,
                                   const std::string* themes);
    enum class TObjectKeyKind { Object, ObjectProperty, Relation, RelationProperty };
    bool GetObjectFullName(int64_t solID, const TRPL_KEY& key, TObjectKeyKind kind,
                           std::string& errorText, std::string& fullName);
    bool GetObjectPath(int64_t solID, const TRPL_KEY& key, std::string& errorText, std::string& path);

    // Property and relation reads by read mode: 0 all columns, 1 "standard",
    // 2 "simple", 3 "cache" (input: the client's property time list on 4.x,
    // the theme list on 3.x).
    bool GetObjectPropertiesByThemes(int64_t solID, const TRPL_KEY& key, std::string& errorText,
                                     std::ostream* out, const std::string* input, int mode);
    bool GetObjectRelationsByThemes(int64_t solID, const TRPL_KEY& key, std::string& errorText,
                                    std::ostream* out, const std::string* input, int mode);

    // The definition of a property as it applies to an object (or, with
    // forRelation, a relation link on 4.x and a relation definition on 3.x),
    // with its owner's default value and the offered values; the definition
    // alone when the owner does not carry it.
    bool GetPropertyDef(std::ostream* out, const TRPL_KEY& owner, bool forRelation, std::string& errorText,
                        const TRPL_KEY& property);
    bool GetRelationDefForObject(std::ostream* out, const TRPL_KEY& object, std::string& errorText,
                                 const TRPL_KEY& relation);

    // Object writes. keys: the objects written.
    bool UpdateObjects(std::string_view input, TRPL_KEYS& keys, std::string& errorText);
    bool DeleteObjects(std::string_view input, std::ostream* out, TRPL_KEY* firstKey, bool purge,
                       int& count, std::string& errorText);
    bool DeleteObject(int64_t solID, const TRPL_KEY& key, bool purge, std::string& errorText);
    // In the caller's transaction (4.x only).
    bool MoveObject(int64_t solID, const TRPL_KEY& object, const TRPL_KEY& parent,
                    int64_t& levelIndex, std::string& errorText);
    bool ChangeObjectIndex(int64_t solID, const TRPL_KEY& object, int64_t& levelIndex,
                           std::string& errorText);
    bool MoveObjects(std::string_view input, std::ostream* out, int& count, std::string& errorText);
    bool ChangeObjectsIndex(std::string_view input, std::ostream* out, int& count,
                            std::string& errorText);

    // Creation. name null: the class's default name (4.x).
    bool NewObject(int64_t solID, const TRPL_KEY& parent, const std::string* name,
                   std::string& errorText, int64_t& levelIndex, TRPL_KEY& newKey,
                   const TRPL_KEY& classKey);
    struct TCopyChoices {
        bool Properties = false, Relations = false, RelProps = false, Children = false;
        int Copies = 1;
    };
    bool DuplicateObject(int64_t solID, const TRPL_KEY& source, const TRPL_KEY* excludeProperty,
                         std::string& errorText, bool& hasChildren, TRPL_KEY& newKey,
                         const TCopyChoices& choices, int64_t levelIndex, const TRPL_KEY& parent);
    bool DuplicateObjects(int64_t solID, std::string_view input, std::string& errorText, int& count,
                          TRPL_KEY& firstNewKey, const TCopyChoices& choices, int64_t levelIndex,
                          const TRPL_KEY& parent);
    bool ChangeObjectClass(int64_t solID, const TRPL_KEY& object, std::string& errorText,
                           const TRPL_KEY& classKey);
    // ---- end of the object operations

    // ---- Catalogues the clients cache (platform_catalogs.cpp,
    // platform_solutions.cpp, platform_templates.cpp). Same result rules.
    // Themes (3.x only; "NOT_SUPPORTED" on 4.x): all (keys null), one or the
    // first 256 of several (a warning in message, still true).
    bool GetThemes(const TRPL_KEYS* keys, std::ostream& out, bool asText, std::string& message);
    bool InsertThemes(std::string_view input, TRPL_KEYS* keys, std::string& message);
    bool UpdateThemes(std::string_view input, TRPL_KEYS* keys, std::string& message);
    bool DeleteThemes(std::string_view input, std::ostream* out, int& count, std::string& message);
    bool DeleteTheme(const TRPL_KEY& key, std::string& message);
    // Icons by read mode (1 list with small pictures, 2 with large ones, 3
    // ids and stamps, other all columns). 4.x, mode 1 with a stamp: an
    // unchanged stamp gives the empty DATASET that repeats it, else the rows
    // with the current stamp in the root's LUMP.
    bool GetIcons(std::ostream& out, const TRPL_KEYS* keys, bool asText, std::string& message,
                  const std::string* stamp, int mode);
    // Batch writes of icon rows; keys (when given) gets the keys written.
    bool InsertIcons(std::string_view input, TRPL_KEYS* keys, std::string& message);
    bool UpdateIcons(std::string_view input, TRPL_KEYS* keys, std::string& message);
    // out (when given): the deleted-keys document.
    bool DeleteIcons(std::string_view input, std::ostream* out, int& count, std::string& message);
    bool DeleteIcon(const TRPL_KEY& key, std::string& message);
    // The solutions a user may open (4.x); text: a note on success, the
    // error on failure.
    bool GetSolutionList(const std::string& params, std::ostream& out, std::string& text);
    // The version row of DBVERSION as "DBVERSION=..,DBTYPE=..,DBPLATFORM=..".
    bool GetDBInfo(const std::string& params, std::string& replyText, std::string& errorText);
    // Sets the use (params: comma text with DBTYPE: DATA, SMP, TEST or
    // empty) and keeps the version and platform, in a transaction of its own.
    bool SetDBInfo(const std::string& params, std::string& replyText, std::string& errorText);
    // The TEMPLATE_HEADERS document of the templates the parameters select.
    bool GetTemplateHeaders(const std::string& params, std::ostream& out, const std::string& userName,
                            std::string& errorText);
    // Stored templates (platform_templates.cpp, platform_template_writes.cpp).
    // Parameters location, extension, user (3.x owner; empty: common), SOL_ID
    // (4.x). A non-administrator reaches only common templates, his own and
    // his groups'; he writes no system template (attribute bit 4) and, on
    // 4.x, none his R_ACCESS denies: "exception 3 EXCEPTION: Access denied".
    bool TemplateExists(const std::string& params);
    bool GetTemplate(const std::string& params, std::ostream& out, std::string& errorText, std::string& lastUpdate);
    // Also attr and asNew; a document that is no template: false, empty text.
    bool SaveTemplate(std::string_view source, const std::string& params, std::string& errorText);
    // Also NSOL_ID, nlocation (4.x); params gets the copy's location.
    bool DuplicateTemplate(std::string& params, std::string& errorText);
    // Stored selections (platform_selections.cpp). Parameters db and id (the
    // key), name, user, note (Base64), users, SOL_ID. A non-administrator
    // reaches only common selections, his own and his groups'.
    bool GetSelectionItem(const std::string& params, std::ostream& out, std::string& errorText);
    bool GetSelectionList(const std::string& params, std::ostream& out, const std::string& userName,
                          std::string& errorText);
    // params gets the key as db and id.
    bool SaveSelection(std::string_view definition, std::string& params, std::string& errorText);
    bool DuplicateSelection(std::string& params, std::string& errorText);
    // Object previews (platform_object_previews.cpp). GetObjectPreview never
    // fails: no template gives "OBJPREVIEW_" + langID and an empty user.
    void GetObjectPreview(int64_t solID, const std::string& langID, std::string& location, std::string& user,
                          const std::string& objectID, const std::string& objectDB);
    bool GetAllObjectPreviews(int64_t solID, const std::string& langID, std::string& errorText, std::ostream& out,
                              const std::string& user, const std::string& objectID, const std::string& objectDB);
    // Object forms (platform_object_forms*.cpp). FindObjectFormTemplate
    // leaves location empty when the object's class and the classes above
    // it have no form template the user may read; user gets its owner.
    void FindObjectFormTemplate(int64_t solID, const std::string& langID, const std::string& objectID,
                                const std::string& solOrDb, std::string& user, std::string& location);
    // The stored form the comma text names, its MAPPING filled with the
    // object's data (OBJECT_ID, SOL_ID; packet_ver, last_update, cached_ifm).
    bool GetObjectForm(std::ostream& out, const std::string& params, std::string& errorText);
    // The TEMPLATE_HEADERS of the forms of a class (CSOL_ID/CLASS_ID or
    // CLASSES_DB/CLASSES_ID) and the classes above it.
    bool GetAllObjectForms(const std::string& params, const std::string& userName, std::string& errorText,
                           std::ostream& out);
    // Home pages (platform_home_pages.cpp). GetHomePage: the kind of the
    // user's home page (0 none, 1 report, 10 TSP) with the location and
    // owner of its template: the given location, else the user's choice in
    // CONF_USERSOL (HOMEPAGE/LOCATION), else the solution's report whose
    // special is "HOMEX_" or "HOME_" + langID.
    int GetHomePage(int64_t solID, const std::string& langID, bool main, std::string& user, std::string& location);
    // A DATASET of the home page reports (NAME, CAPTION, SPECIAL).
    bool GetHomePageTemplates(const std::string& params, std::ostream& out, std::string& errorText);
    // For each template element of the input (location, extension, sol):
    // whether it is stored and its last update.
    bool GetTemplatesInfo(std::string_view input, std::ostream& out, std::string& errorText);
    // The reminders due to the connection's user (all: every coming one;
    // list: every message he sent or received); nothing without any.
    bool GetReminders(std::ostream& out, bool all, bool list, bool asText, std::string& errorText);
    // ---- end of the catalogues

    // ---- Schema definitions: classes (platform_class_reads.cpp,
    // platform_class_writes.cpp), property and relation definitions
    // (platform_property_defs.cpp, platform_relation_defs.cpp). Reads write
    // DATASET documents (asText: text tables); writes follow the batch rule
    // of record_batch.h.
    bool GetClass(std::ostream& out, const TRPL_KEY& key, bool asText, std::string& errorText);
    // solID -1: every solution; parent null: the root classes; themes (3.x):
    // a DATASET of theme keys, null for no theme filter.
    bool GetClassChildrenByThemes(int64_t solID, const TRPL_KEY* parent, bool asText, std::string& errorText,
                                  std::ostream& out, const std::string* themes);
    bool GetClassProperties(const TRPL_KEY& key, std::ostream& out, bool asText, std::string& errorText);
    bool GetClassThemes(const TRPL_KEY& key, std::ostream& out, bool asText, std::string& errorText);
    bool GetClassRelations(const TRPL_KEY& key, std::ostream& out, bool asText, std::string& errorText);
    bool GetClassPath(const TRPL_KEY& key, std::string& path, std::string& errorText);
    bool GetClassFullName(const TRPL_KEY& key, std::string& name, bool pathIfEmpty, std::string& errorText);
    // The preview report template of a class; userName: in the logged user,
    // out the template's owner.
    bool FindClassPreviewTemplate(const std::string& langID, const std::string& solID, std::string& templateName,
                                  std::string& userName, const std::string& classID, std::string& errorText);
    // Class writes (platform_class_writes.cpp). keys gets the classes that
    // took effect; synchronise: bring descendants and objects into line.
    bool InsertClasses(std::string_view input, TRPL_KEYS* keys, std::string& message);
    bool UpdateClasses(std::string_view input, TRPL_KEYS* keys, bool synchronise, std::string& message);
    bool DeleteClasses(std::string_view input, std::ostream* out, bool purge, int& count, std::string& message);
    bool DeleteClass(const TRPL_KEY& key, std::string& message, bool purge);
    bool MoveClasses(std::string_view input, std::ostream* out, int& count, std::string& message);
    // parent empty: a root class.
    bool MoveClass(const TRPL_KEY& key, const TRPL_KEY& parent, std::string& message);
    // Synchronisation (platform_class_synchro.cpp, platform_synchro_defs.cpp).
    // The deleted lists (null handles for none) name definitions that the
    // classes below lose.
    bool SynchroClassChildren(const TRPL_KEY& source, const TRPL_KEY& dest, const XmlNode& relsDeleted,
                              const XmlNode& propsDeleted, std::string& errorText);
    bool SynchroClassObjects(const TRPL_KEY& key, std::string& errorText);
    // out: the report lines of every change (CR LF after each).
    bool SynchroDefs(const std::string& params, std::ostream& out, std::string& errorText);
    // out: a DATASET of the new classes' keys.
    bool CopyClass(const std::string& params, std::ostream& out, std::string& errorText);
    // The class picker's rows (4.x); message: the reply text on success.
    bool GetClassSelect(const std::string& params, std::ostream& out, std::string& message);

    // The classes whose label or name (scope "label", "name"), note ("note")
    // or key ("key") holds all (match "all"), any ("any") of the words of
    // text ("*" and "?" as wildcards) or equals it ("exact"); 4.x: of the
    // solution SOL_ID; 3.x with FULL_NAME and PATH (platform_class_search.cpp).
    bool SearchClass(std::ostream& out, const std::string& params, bool asText, std::string& errorText);

    bool FullTextTableExists();
    bool GetProperties(std::ostream& out, const TRPL_KEYS* keys, bool asText, std::string& message);
    bool GetPropertiesByThemes(std::string_view input, std::ostream& out, bool asText, std::string& message);
    bool GetPropertyValues(const TRPL_KEY& key, std::ostream& out, bool asText, std::string& message);
    bool GetPropertyThemes(const TRPL_KEY& key, std::ostream& out, bool asText, std::string& message);
    bool GetRegListTypes(std::ostream& out, std::string& message);
    bool GetRegList(int64_t typeID, std::ostream& out, std::string& message);
    bool DeleteProperties(std::string_view input, std::ostream* out, bool purge, int& count, std::string& message);
    // Property definition writes (platform_property_writes.cpp); keys gets
    // the keys written. Definitions are inserted into 4.x databases only.
    bool InsertProperties(std::string_view input, TRPL_KEYS* keys, std::string& message);
    bool UpdateProperties(std::string_view input, TRPL_KEYS* keys, bool& onlyDetails, std::string& message);
    bool DeleteProperty(const TRPL_KEY& key, std::string& message, bool purge);

    // params: items "key..." (relation keys) or "ckey_..." (class keys).
    bool InsertRelations(std::string_view input, TRPL_KEYS* keys, std::string& message);
    bool UpdateRelations(std::string_view input, TRPL_KEYS* keys, bool& onlyDetails, std::string& message);
    bool GetRelations(std::ostream& out, const std::string& params, bool asText, std::string& message);
    bool GetRelationsByThemes(std::string_view input, std::ostream& out, bool asText, std::string& message);
    bool GetRelationProperties(const TRPL_KEY& key, std::ostream& out, bool asText, std::string& message);
    bool GetRelationThemes(const TRPL_KEY& key, std::ostream& out, bool asText, std::string& message);
    bool DeleteRelations(std::string_view input, std::ostream* out, bool purge, int& count, std::string& message);
    bool DeleteRelation(const TRPL_KEY& key, std::string& message, bool purge);
    // ---- end of the schema definitions

    // ---- Relation links (platform_links.cpp). A link fills an empty link of
    // the relation (newKey then (0, 0)) before it makes a new one; an unlink
    // empties the link's target. The batches take DATASET rows of keys and
    // answer "rowsAffected n/m, <first failure>" when some rows failed.
    bool LinkObjectsRelation(const TRPL_KEY& from, const TRPL_KEY& to, std::string& errorText,
                             TRPL_KEY& newKey, const TRPL_KEY& relation);
    bool LinkObjectsRelation4(const TRPL_KEY& from, const TRPL_KEY& to, std::string& errorText,
                              TRPL_KEY& newKey, const TRPL_KEY& relation);
    bool LinkObjectsRelations(std::string_view input, std::string& errorText, std::string& replyText,
                              int& count);
    bool UnlinkObjectsRelation(const TRPL_KEY& key, std::string& errorText);
    bool UnlinkObjectsRelations(std::string_view input, std::string& errorText, std::string& replyText,
                                int& count);

    // ---- Object history and details (platform_object_history.cpp).
    // The history document of an object: its places, its own record, its
    // property values, its links and their values, present and past.
    bool GetHistoryForObject(int64_t solID, const TRPL_KEY& key, std::string& errorText, std::ostream& out);
    // The rows of a DATASET of object keys again, each with the class key of
    // its object filled in.
    bool GetObjectsDetails(std::string_view input, std::ostream& out, std::string& errorText);

    // ---- Recycle-bin records (platform_recycle_records.cpp). Rows of KIND
    // ("object", "objprop", "objrel", "relprop", "class", "property",
    // "relation"), RPL_GUID_DB, RPL_GUID_ID; out: the rows handled. Rows that
    // fail are dropped and their texts joined by ", " into errorText; true
    // when some row was handled or none failed. One transaction.
    bool RestoreRecords(int64_t solID, std::string_view input, std::ostream& out, std::string& errorText);
    bool RemoveRecords(int64_t solID, std::string_view input, std::ostream& out, std::string& errorText);
    // Undo of an object's logged changes on 4.x (platform_undo.cpp). The list:
    // type "object" and key; its rows newest first. The undo: type "object",
    // from (the oldest change undone), to (empty: the newest), key; the steps
    // undone into out; one transaction, the update right of the object.
    bool GetUndoList(const std::string& params, std::ostream& out, bool asText, std::string& errorText);
    bool Undo(const std::string& params, std::ostream& out, std::string& errorText);

    // ---- The configuration store of 4.x databases (platform_conf.cpp,
    // cfg_engine.h). replyText: the parameters (a read adds filename) on
    // success, else "\"err=<error>\"," and the parameters as received.
    bool GetConf(const std::string& params, std::ostream& out, std::string& replyText);
    // data: the value of bin=1 or the rows of dataset=1; may be null.
    bool SetConf(const std::string& params, const std::string* data, std::string& replyText);

    // ---- Batch edits of objects (platform_batch_edits.cpp). input: a
    // document of R rows naming the objects. warning: the rows that failed
    // while others took effect; false ("Invalid XML", or the last row's
    // error) when none did.
    // Pairs PropDB, PropID, Data, DataTo, Extension, Condition: 0 fills an
    // empty value of the property or adds one, 1 adds one where the object
    // has none, 2 always adds one.
    bool AddObjectsProperty(const std::string& params, std::string_view input, std::string& errorText,
                            std::string& warning);
    // Mark deleted, on each object, its values of a property (PropDB, PropID;
    // zeros: every property) that match the given Data, DataTo, Extension, or
    // its links of a type (RelTypeDB, RelTypeID) to a target (ObjToDB,
    // ObjToID; database part -1: empty links; zeros: any). message:
    // "rowsAffected n" of the rows marked.
    bool DeleteObjectsProperty(const std::string& params, std::string_view input, std::string& message,
                               std::string& errorText, std::string& warning);
    bool DeleteObjectsRelation(const std::string& params, std::string_view input, std::string& message,
                               std::string& errorText, std::string& warning);
    // The values (OldPropDB, OldPropID: the property, zeros every one) that
    // match the old parts given (OldData, OldDataTo, OldExtension) take the
    // new property (NewPropDB, NewPropID) and the new parts given; with
    // CreateIfNeed=1 an object without such a value of the named property
    // gets one (platform_batch_changes.cpp). message: "rowsAffected n".
    bool ChangeObjectsProperty(const std::string& params, std::string_view input, std::string& message,
                               std::string& errorText, std::string& warning);
    // The links that match the old target (OldObjDB, OldObjID; id 0: empty
    // links; missing: any) and type (OldRelDB, OldRelID) take the new target
    // (id 0: none) and type given.
    bool ChangeObjectsRelation(const std::string& params, std::string_view input, std::string& message,
                               std::string& errorText, std::string& warning);
    // The properties with values on the objects (3.x; "NOT_SUPPORTED" on
    // 4.x): a DATASET of their keys, NAME, KIND, OBJECTS (how many carry it)
    // and, with history, HISTORY (how many past values). The relation list:
    // RELATIONS with BY_TYPE (key, NAME) and BY_TARGET (key, TARGET_NAME,
    // TARGET_PATH, ICON_DB, ICON_ID; the key 0,0 for empty links)
    // (platform_batch_lists.cpp).
    bool GetObjectsPropList(std::string_view input, std::ostream& out, bool history, std::string& errorText);
    bool GetObjectsRelationList(std::string_view input, std::ostream& out, std::string& errorText);
    // counter null: every object gets the name as it is.
    bool RenameObjects(const std::string& name, const std::string* counter, std::string_view input,
                       std::string& errorText, std::string& warning);

    // The rows of the recycle bin the user may bring back (platform_recycle_bin.cpp):
    // 4.x by kind of the solution, paged by r_from and r_cnt; 3.x every kind.
    bool GetRecycleBin(int64_t solID, const std::string& params, bool asText, std::ostream& out,
                       std::string& errorText);
    // Removes for good the rows the user may delete (4.x: of the solution,
    // deleted before "old" when given); refused inside an open transaction.
    bool EmptyRecycleBin(int64_t solID, const std::string& params, std::string& errorText);

    // ---- Filter sheets, object search and the filter's available columns
    // (platform_engine_ops.cpp): 4.x databases through the engines' hooks,
    // others "NOT_SUPPORTED". warning: what ended a sheet early.
    bool GetObjectsSheet(const std::string& templateStream, const std::string& params, std::string& name,
                         std::string& fields, std::ostream& out, std::string& errorText, std::string& warning);
    bool GetInlineObjectsSheet(const std::string& templateStream, const std::string& params, const std::string& anchor,
                               const std::string& subtitle, std::string& name, std::string& fields, std::ostream& out,
                               std::string& errorText, std::string& warning);
    bool Search(std::ostream& out, const std::string& params, std::string& errorText);
    bool GetFilterAvailableColumns(std::ostream& out, std::string& errorText);
    // 3.x: the stored history of the listed objects; 4.x refuses ("UNSAFE").
    bool DeleteObjectHistory(int64_t solID, std::string_view input, int& count, std::string& errorText);

    // ---- Generic SQL operations (platform_generic_sql.cpp).
    bool SqlSelect(const std::string& sql, std::ostream& out, std::string& errorText, bool asText,
                   bool* isEmpty = nullptr, bool takeWholeText = true) override;
    bool SqlSelectParams(const std::string& sql, std::string_view params, std::ostream& out,
                         std::string& errorText, bool asText, bool withTypes) override;
    bool ExecSQL(const std::string& sql) override;
    bool SelectKey(const std::string& sql, TRPL_KEY& key) override;
    std::string SelectValue(const std::string& sql) override;
    bool SqlExec(const std::string& sql, std::string& resultText) override;
    bool SqlExecParams(const std::string& sql, std::string_view params,
                       std::string& resultText) override;
    bool SqlExecRecord(const std::string& sqlTemplate, const XmlNode& record, bool leaveKeysOut,
                       const std::string& dbIdColumn, const std::string& idColumn, TRPL_KEY* key,
                       std::string& resultText) override;
    // Writes one record element on a 4.x database inside the caller's
    // transaction. An insert or update template gets the record's columns that
    // the comma-separated allowed list names (exact case); a delete template
    // is taken as it is. Elements that the statement names set its
    // parameters, others are skipped. keyColumns "DBID_COL,ID_COL" or
    // ",ID_COL" names the columns that key (when given) takes.
    bool SqlExecRecord4(const std::string& sqlTemplate, const std::string& allowedColumns,
                        const XmlNode& record, const std::string& keyColumns, TRPL_KEY* key,
                        std::string& resultText);
    bool ExecScriptStream(std::string_view script, std::string& errorText) override;
    bool ExecScript(const std::string& script, std::string& errorText) override;
    bool NewKey(bool wantDbID, bool wantID, TRPL_KEY& key, const std::string& generator,
                std::string& errorText) override;
    // A new ID from the named generator on a 4.x database (never 0): key =
    // (dbID, the ID).
    bool NewID(int64_t dbID, TRPL_KEY& key, const std::string& generator, std::string& errorText);
    // ---- end of the generic SQL operations

    // ---- The logged user (platform_user_info.cpp). On a 4.x database the
    // level probes fix AdminLevel (0 none, 1 administrator, 2 power user, 3
    // designer); true for an administrator. Older databases ask
    // user_is_admin and leave AdminLevel at -1.
    bool IsUserAdmin();
    // Whether the user has a right (0 read, 1 insert below, 2 update, 3
    // delete, 4 move, 5 relations) on a record of a table (lower case), on
    // the top level for a null or empty key: at once for an administrator,
    // else by user_has_access. false also when the question fails.
    bool HasAccess(const std::string& table, const TRPL_KEY* key, int right);
    // May change the schema: on 4.x the designer level or the
    // administrator, on older databases the administrator.
    bool IsUserDesigner();
    struct TUserInfo {
        std::string GroupName, UIRights, NTName, ObjectID, CommonName;
    };
    // Empty values for a user without a record (or a database without them).
    void GetUserInfo(const std::string& userName, TUserInfo& info);
    // The user's name and then (3.x) the names of his security groups
    // (platform_user_groups.cpp); GetUserGroupsSQLList: the same as quoted
    // SQL literals joined by commas, for an IN (...) condition.
    std::vector<std::string> UserGroupNames(const std::string& userName);
    void GetUserGroupsSQLList(const std::string& userName, std::string& list);
    // The groups (by name, or with keys their "db,id") of which the users,
    // matched as given and upper-cased, are members, each once (3.x;
    // "UNSUPPORTED" on 4.x).
    bool GetGroupsOfUsers(const std::vector<std::string>& userNames, std::vector<std::string>& groups, bool keys,
                          std::string& errorText);
    // The IsUserAdmin result; the stored extra options of the user's groups
    // (the first by name, descending) into out, or nothing.
    bool GetUserExtraOptions(const std::string& userName, std::ostream& out);

    // ---- Security administration: users and their database accounts
    // (platform_security_users.cpp). Changes need an administrator ("Access
    // denied" otherwise, nothing written). Inputs are DATASET documents with
    // USER_NAME (and PASSWORD in the stored-password form); the password never
    // reaches a text of ours.
    bool GetAvailableUsers(std::ostream& out, const std::string& params, std::string& errorText);
    // Creates the account and the SECURITY_USERS row (upper case); answers
    // the row USER_NAME.
    bool AddUser(std::string_view input, std::ostream& out, std::string& errorText, std::string& userName);
    // Gives an existing user a new password.
    bool UpdateUser(std::string_view input, std::ostream& out, std::string& errorText, std::string& userName);
    // Removes the users' rows, memberships and accounts; answers the removed names.
    bool DeleteUsers(std::string_view input, std::ostream& out, int& count, std::string& errorText);

    // ---- Security groups and memberships of 3.x databases
    // (platform_security_groups.cpp); "NOT_SUPPORTED" on 4.x. Changes need
    // an administrator. Group keys are RPL_GUID_DB, RPL_GUID_ID pairs.
    // Every group, or the one of key, as DATASET rows with NOTE in Base64,
    // MEMBERS and EXTRAOPTIONS. 4.x groups come from the security engine.
    bool GetSecurityGroups(std::ostream& out, const TRPL_KEY* key, std::string& errorText);
    // One row NAME, NOTE; key gets the new group's key.
    bool InsertSecurityGroup(std::string_view input, TRPL_KEY& key, std::string& errorText);
    // One row RPL_GUID_DB, RPL_GUID_ID, NAME, NOTE; "No matching record found." for an unknown key.
    bool UpdateSecurityGroup(std::string_view input, TRPL_KEY& key, std::string& errorText);
    // Rows of group keys; answers the removed keys (groups that come with the database stay).
    bool RemoveSecurityGroups(std::string_view input, std::ostream& out, int& count, std::string& errorText);
    // Rows USER_NAME.
    bool AddUsersToGroup(const TRPL_KEY& group, std::string_view input, std::string& errorText);
    // Rows of membership keys.
    bool RemoveUsersFromGroup(const TRPL_KEY& group, std::string_view input, std::string& errorText);
    // Rows SECURITY_GROUPS_DB, SECURITY_GROUPS_ID.
    bool AddGroupsToUser(const std::string& userName, std::string_view input, std::string& errorText);
    bool RemoveGroupsFromUser(const std::string& userName, std::string_view input, std::string& errorText);
    // Stores the options text as sent ("*" for none) as the selection
    // "_EXTRAOPTIONS_<db>_<id>" of the group.
    bool SetExtraOptions(const TRPL_KEY& group, std::string_view options, std::string& errorText);

    // ---- Rights of records on 3.x databases (platform_record_rights*.cpp);
    // "NOT_SUPPORTED" on 4.x. The table is one of "objects", "themes",
    // "properties", "relations", "classes" ("Invalid parameter list" else).
    // A GROUPS element with every group and a RIGHTS element with the rows
    // of the record; an object also shows, with INHERITED 1, its parents'
    // rights (the maximum per group), the default rows and the rights of its
    // class's themes; a property, relation or class the rows of its themes.
    bool GetSecurityForRecord(std::ostream& out, const TRPL_KEY& key, std::string& errorText,
                              const std::string& table);
    // The sections DELETED (row keys), UPDATED (row keys and rights) and
    // INSERTED (group key, rights, record key) applied to SECURITY_OBJECTS
    // (objects) or SECURITY_THEMES; needs an administrator.
    bool SetSecurityForRecords(std::string_view input, const std::string& table, std::string& errorText);
    // COPY_FROM (one record key) and COPY_TO (record keys): each target gets
    // the source's rows in place of its own. kind "objects" or "themes";
    // needs an administrator. 4.x rights belong to the security engine.
    bool CopySecurityRecords(std::string_view input, const std::string& kind, std::string& errorText);

    // ---- The security document of 4.x databases (platform_security4.cpp,
    // security_engine4.h); "REQUIRED VERSION 4" on older ones. The update
    // needs an administrator and applies the whole document or nothing.
    bool GetSecurity(const std::string& params, std::ostream& out, std::string& errorText);
    bool UpdateSecurity(const std::string& params, std::string_view document, std::string& errorText);

    // ---- A session's stored selections and templates
    // (platform_selections.cpp, platform_template_writes.cpp). Parameter
    // texts as the protocol sends them; the owner rules above apply.
    // Selection key db and id (both needed), optional owner user.
    bool DeleteSelection(const std::string& params, std::string& errorText);
    // SOL_ID (4.x), location, extension, user (3.x owner); true also when
    // there is no such template.
    bool DeleteTemplate(const std::string& params, std::string& errorText);
    // The type-library scheme and the query cancel (platform_stored_items.cpp).
    // Stores the connection user's type-library scheme (parameter name needed).
    bool UploadTypeLibScheme(std::string_view scheme, const std::string& params, std::string& errorText);
    // The solution library of the parameter langid (platform_type_lib*.cpp),
    // for 3.x databases. The description of its components (data=1: with
    // the data objects) and the user's stored schemes; text: the error.
    bool GetTypeLibCompInfo(std::ostream& out, const std::string& params, std::string& text);
    // Copies the components the selection document names into the database
    // (administrators only), or with scriptOut writes the DBSETUP script
    // that does it instead. text: warnings on success, else the error.
    bool ImportFromTypeLib(std::string_view selection, const std::string& params, std::ostream* scriptOut,
                           std::string& text);
    // Stops the query run started under that request id; nothing otherwise.
    void CancelQuery(const std::string& queryId);
    // ---- Record information (platform_record_info.cpp).
    // text: a path of object names separated by "\" (4.x: the values path
    // and SOL_ID); becomes "db,id" of the object found or "NULL,NULL".
    bool ObjectKeyByPath(std::string& text, std::string& errorText);
    // Adds ClassName, IconDB and IconID of the class ClassDB, ClassID to list.
    bool GetClassDetail(std::vector<std::string>& list, std::string& errorText);
    // The keys of the deleted objects (4.x: of the solution SOL_ID) as 8-byte
    // records of two little-endian 32-bit integers; nothing when there are none.
    bool GetDeletedObjectsBinary(const std::string& params, std::ostream& out, std::string& errorText);
    // The store-card and interval values (special kinds 1 and 2) of source,
    // of destination and of destination's children, as one DATASET.
    bool GetBOInfo(std::ostream& out, const TRPL_KEY& source, std::string& errorText, const TRPL_KEY& destination);
    // The users connected to the database and the version row, as one DATASET.
    bool GetDatabaseInfo(std::ostream& out, const std::string& params, bool withoutGui, std::string& errorText);
    // The class (of the object, with objectKey), its properties and its
    // relations with their properties, for a new user form, as one DATASET.
    bool GetNewFormInfo(std::ostream& out, const TRPL_KEY& key, std::string& errorText, bool objectKey);
    // A COMPLEX_DATA_FILE document of a record: its row and its property
    // values. Only the table "objects" is known: others are refused.
    bool GetComplexDataFile(const std::string& table, const TRPL_KEY& key, std::string& errorText, std::ostream& out);
    // ---- Store cards and intervals (platform_store_cards.cpp): values of
    // the special kinds 1 (a quantity) and 2 (an interval DATA..DATA_TO),
    // keyed by their value id; 4.x. Each is one transaction.
    // Moves the quantity data from one store card to another of its property.
    bool StoreCardTransfer(const TRPL_KEY& source, const TRPL_KEY& destination, std::string& errorText,
                           const std::string& data);
    // Takes the quantity data into a new object under parent made like the value's object.
    bool StoreCardSplit(const TRPL_KEY& source, const TRPL_KEY& parent, std::string& errorText, TRPL_KEY& newKey,
                        int64_t levelIndex, const std::string& data);
    // The same for each quantity of data (separated by ";"): count new objects.
    bool StoreCardDeliver(const TRPL_KEY& source, const TRPL_KEY& parent, std::string& errorText, int& count,
                          TRPL_KEY& firstNewKey, int64_t levelIndex, const std::string& data);
    // Moves the piece data..dataTo at one end of the source interval onto
    // the destination interval, which it must adjoin (an empty one takes it).
    bool IntervalTransfer(const TRPL_KEY& source, const TRPL_KEY& destination, std::string& errorText,
                          const std::string& dataTo, const std::string& data);
    // Takes that piece into a new object under parent made like the value's object.
    bool IntervalSplit(const TRPL_KEY& source, const TRPL_KEY& parent, std::string& errorText, TRPL_KEY& newKey,
                       int64_t levelIndex, const std::string& dataTo, const std::string& data);
    // Puts the quantities of the store cards listed in input (DATASET rows
    // with OPROP_ID) into the destination value of destinationObject; the
    // listed values go to the recycle bin; out lists them, count how many.
    bool StoreCardDepot(const TRPL_KEY& destinationObject, const TRPL_KEY& destination, std::string& errorText,
                        int& count, std::ostream& out, std::string_view input);
    // ---- end of the session operations

    // ---- Posted user forms (platform_post_form.cpp, form_post.h) of 4.x
    // databases ("Unsupported database version" else). params: OBJECT_ID
    // and SOL_ID. The user must be allowed to update the object and every
    // value the post changes ("Access denied", nothing written); the post
    // is one transaction unless one is open.
    bool PostUserForm(const std::string& params, std::string_view input, std::string& errorText);
    // The same; out gets the record version and a change record per value
    // row or relation link written.
    bool PostObjectForm(const std::string& params, std::string_view input, std::ostream& out, std::string& errorText);
    // ---- end of the posted user forms

    // ---- Database setup scripts (platform_dbs_script.cpp). The runner's
    // duties that belong to the server: the task log and the mail of MAIL_TO.
    struct TDbsScriptMail {
        std::string Recipients, Subject, Body;
    };
    struct TDbsScriptHooks {
        // The task log: a line per step, commit, rollback and error.
        std::function<void(const std::string& line)> Status;
        // Sends a MAIL_TO step's mail; a non-empty answer ends the run with
        // it. Without a sender the run ends as if SMTP were not set.
        std::function<std::string(const TDbsScriptMail& mail)> Mail;
    };
    // Runs the script text, or when it is blank the stored DBSETUP template
    // the reference names (extension=dbs unless it names one), in the open
    // transaction or one of its own. This connection reads a stored
    // template; it runs on TemplateSqlPlatform, with its writer's rights.
    // resultText: with returnVariables the script's variables as a
    // parameter text, else the reference's done value with the variables
    // filled in. A template whose db_ver/db_ver_to
    // excludes this database is refused.
    bool ExecuteDbsScript(const std::string& reference, const std::string& script, bool returnVariables,
                          std::string& resultText, std::string& errorText, const TDbsScriptHooks& hooks = {});
    // ---- end of the database setup scripts

    // ---- Query template runs (platform_queries.cpp). The template comes by
    // the request's location, extension (default qry), user and SOL_ID.
    // Self-contained runs: 0 failed, 1 the result container written into
    // dest, 2 the parameter request written (QueryExecute) or the result of a
    // template that asked for nothing (QuerySetParams).
    int QueryExecute(std::string& dest, const std::string& params, bool compressed, std::string& errorText);
    int QuerySetParams(const std::string& values, std::string& dest, bool compressed, std::string& errorText,
                       const std::string& params);
    // A template text run with the given name=value values, asking for
    // nothing: the COMPLEX_QUERY_RESULT document itself.
    bool RunQueryTemplateText(const std::string& templateText, const std::vector<std::string>& values,
                              std::string& document, std::string& errorText);
    // The report runner's loader: the stored query template of storage run
    // with the values; the packed result container into dest.
    void ExecuteQueryTemplate(const TTemplateStorage& storage, std::string& dest, std::string& errorText,
                              const std::string& formData, const std::vector<std::string>& paramList,
                              const std::string& paramText);
    // A universal view: the stored query template of params run with the
    // values of the QUERY_PARAMS document input (blank: the defaults); the
    // result document itself. "Template not found." without the template.
    bool UniViewRequest(const std::string& params, const std::string& input, std::string& document,
                        std::string& errorText);
    // The one asynchronous run of a session (older clients): the outcome
    // goes to the callbacks with the query id of the request that started it.
    using TQueryDoneCallback = std::function<void(TWSClientInstance* client, THKStreams& result, const std::string& queryId)>;
    using TQueryTextCallback = std::function<void(TWSClientInstance* client, const std::string& text, const std::string& queryId)>;
    TQueryDoneCallback OnQueryDone;
    TQueryTextCallback OnQueryParams;  // the parameter request
    TQueryTextCallback OnQueryError;
    bool StartQueryTemplate(const std::string& params, bool compressed, const std::string& queryId,
                            std::string& errorText);
    // False when no run of that id exists.
    bool ContinueQuery(const std::string& values, const std::string& queryId);
    TQueryEngine* QueryEngine() const;
    void FreeQueryEngine();
    // The report runner's sub-commands on 4.x databases (3.x: true, nothing
    // done): TEMPLATE, CONFIG and CONF_TEMPLATE add files to the container
    // under filename; params holds location, ext, filename, execute and gets
    // last_update and filename (platform_queries_subcmds.cpp).
    bool ProcessSubCmds(int64_t solID, const std::string& command, std::string& errorText, THKStreams& container,
                        std::vector<std::string>& params);
    // ---- end of the query template runs

    void ScriptParseError(TIBScript& sender, const std::string& error,
                          const std::string& statement, int line);
    void ScriptExecuteError(TIBScript& sender, const std::string& error,
                            const std::string& statement, int line, bool& ignore);

protected:
    // The trimmed first column of the first row of a SELECT; empty without a row.
    std::string SelectFirstValue(const std::string& sql);

private:
    // What Login was given, for the client's SQL connection (client_sql_platform.cpp).
    struct TLoginArgs {
        std::string alias, database, userName, password, charSet, serverVersion;
    };
    TLoginArgs LoginArgs_;
    // The role the connection holds after Login (the server's or the user's own).
    std::string LoginRole_;
    std::unique_ptr<TPlatform> ClientSql_;
    // On a connection that runs a non-administrator's text (OpenRoleLess):
    // every statement is looked at before the engine sees it (user_sql_guard.h).
    bool GuardsUserSql_ = false;
    // The connection for SQL that another user stored (WriterSqlPlatform).
    std::unique_ptr<TPlatform> WriterSql_;
    // Both connections above: closed; their transactions rolled back.
    void CloseSideSql();
    void RollbackSideSql();
    // The user, the role and the password, or nullptr with the reason: a
    // second connection of this one's database without the server's role.
    std::unique_ptr<TPlatform> OpenRoleLess(const std::string& userName, const std::string& password,
                                            const std::string& role, std::string& errorText);
    // p (opened again when lost), inside this platform's explicit transaction
    // in one of its own.
    TPlatform* JoinExplicitTransaction(TPlatform& p);
    // The connection with the rights of userName, a user who is not this
    // connection's: his login without a role, which the embedded engine
    // opens without his password. On a database server the server does not
    // hold his password: nullptr with the reason.
    TPlatform* WriterSqlPlatform(const std::string& userName, std::string& errorText);
    // Attaches as the user with the role given to check his login, then as
    // the server's own login (server_account.h) with the server's role,
    // acting for him and the role he holds (the session context KX_USER and
    // KX_ROLE). On a database without that rule, or without the server's
    // login in the list, the user's attachment stays with his role, else
    // with the server's.
    void OpenWithRole(const std::string& role);
    void OpenAsUserWithServerRole(const std::string& heldRole);
    struct TAttachmentFacts {
        std::string role = "NONE";     // CURRENT_ROLE
        bool knowsActingUser = false;  // the schema's KX_USER rule is there
    };
    TAttachmentFacts ReadAttachmentFacts();
    // RDB$SET_CONTEXT in USER_SESSION; an empty value removes the name.
    void SetSessionContext(const std::string& name, const std::string& value);
    // Attached as the server's login acting for the user (OpenWithRole).
    bool ActsForUser_ = false;
    // The role the user holds and the server acts with; empty for none.
    std::string ActingRole_;
    // Generic SQL helpers (platform_generic_sql.cpp).
    // Close, set the text, prepare.
    void PrepareQuery(const std::string& sql);
    // The transaction pattern around one use of Query: starts a transaction
    // unless one runs; runs body (false, or an exception whose message becomes
    // errorText, is a failure); closes Query; when it started the transaction,
    // commits a success (a failed commit fails the operation) and rolls back or
    // commits a failure.
    template <class Body> bool RunOwned(std::string& errorText, bool rollbackOnFailure, Body&& body);
    // Where and how a select writes its rows.
    struct TSelectOutput {
        std::ostream& out;
        bool asText;           // text table
        bool streamingWriter;  // else the plain-text DATASET writer
        bool withTypes;
        bool* isEmpty;         // when given: no column or no row
    };
    // Runs a SELECT text (parameters from paramRow when the statement has
    // any) and writes the rows of the range; "noSelectStatement" otherwise.
    bool WriteSelect(const std::string& text, TRowRange range, const XmlNode* paramRow,
                     const TSelectOutput& output, std::string& errorText);
    // A select whose open statement read inspects; every failure is swallowed.
    template <class Read> bool SelectQuietly(const std::string& sql, Read&& read);
    // Prepares a record statement, sets its parameters from the children
    // (a child without a parameter fails when everyChildNamed, else is
    // skipped), reads the key columns into key, runs it. No transaction.
    bool ExecRecord(const std::string& statement, const std::vector<XmlNode>& children,
                    bool everyChildNamed, const std::string& dbIdColumn, const std::string& idColumn,
                    TRPL_KEY* key, std::string& resultText);
    // Runs a generator select; the first column is the DbID half, the last
    // the ID half (which must not be 0).
    bool DrawKey(const std::string& sql, const std::string& generator, TRPL_KEY& key, bool wantDbID,
                 bool wantID, std::string& errorText);

    bool LoginCommonDatabase(std::string& errorText, std::string& dbVersion);
    bool LoginCheckVersion(std::string& errorText, std::string& dbVersion, std::string& dbType);
    void CloseHistory();

    std::unique_ptr<TLockEngine> LockEngine_;
    std::unique_ptr<TTemplatesEngine4> TemplatesEngine_;
    // The asynchronous query run; released only after the engine call that
    // raised its last event has returned.
    std::unique_ptr<TQueryRun> QueryRun_;
    bool QueryReleasePending_ = false;
    void CreateQueryEngine(bool compressed, const std::string& params, const std::string& queryId);
    void ReleaseQueryEngineIfDone();
};

// The history database of a database file: "_HIST" before a final ".fdb"
// (any letter case, kept); empty for a name without that ending.
std::string GetHistoryDatabaseName(const std::string& databaseFileName);

// The database name as the platform opens it: a Windows drive path ("C:\...")
// gets "localhost:" in front; every other name stays as it is.
std::string PlatformDatabaseName(const std::string& database);

}  // namespace kx
