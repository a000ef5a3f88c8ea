// Every text identifier the sources look up has a text in each language file
// of the build. The identifiers are collected from the sources: the literal
// first argument of LangConst and LangFormat, a literal prefix with the
// suffixes the code adds to it, and the identifiers of the server's texts.
// A lookup of an identifier held in a variable names its identifiers in the
// table below, so a new kind of lookup cannot slip past.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/language/language_manager.h"
#include "common/text/code_pages.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

const fs::path kSources = fs::path(KX_SOURCE_DIR) / "src";

// Identifiers built from a literal prefix and the suffixes the code adds.
const std::map<std::string, std::vector<std::string>> kPrefixes = {
    {"CONNECTION_JOBSTATE_", {"0", "1", "2", "3", "4"}},  // transfer states
    {"STR_PROGRESS_", {"NoChange", "None", "Process", "OpenProcess", "Cancel", "Closing"}},
    {"TTK_", {"rpt", "qry", "gph", "flt", "adv", "dbs", "ifm", "tms", "sht", "tsp", "hpb", "hpu", "dll"}},
    {"STR_EVERYMONTH", {"ANYDAY", "WORKDAY"}},
    {"STR_SOMEMONTH", {"ANYDAY", "WORKDAY"}},
    {"STR_DBTYPE_", {"DATA", "SMP", "TEST"}},  // database types of the solutions menu
    {"STR_SEC_GROUP_", {"PUBLIC", "POWER", "DESIGN", "DBADMIN"}},  // rights levels
    {"STR_PROPKIND_", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"}},
    {"STR_RECYCLEBINKIND_", {"0", "1", "2", "3", "4", "5", "6"}},
    // the data box window's 26 detail rows
    {"STR_DETAIL_CONTACT_", {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12",
                             "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25"}},
    {"STR_BOA_", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},  // operations between objects
    {"STR_PROPSPECIAL_", {"0", "1", "2", "3", "4"}},
    {"STR_SECURITY_PAGE_", {"0", "1", "2", "3", "4", "5"}},  // rights dialog, by securable kind
    {"STR_SECURITY_HINT_", {"0", "1", "2", "3", "4", "5"}},
    {"STR_SECURITYRIGHTS_", {"0", "1", "2", "3", "4", "5"}},  // rights of the 3.x record rights dialog
    {"STR_SKLBL_DATA_", {"0", "1", "2", "3", "4"}},    // value labels by special kind
    {"STR_SKLBL_DATATO_", {"0", "1", "2", "3", "4"}},
    {"STR_REMINDERS_COL_", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},  // the manager's columns
    {"RM_AGAIN_", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18"}},
    {"UIMP_WARN_", {"1", "2", "3", "4", "5"}},  // findings of the import's ready check
    {"UIMP_COL_OPT_", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"}},
    {"UIMP_COL_ADD_", {"0", "1", "2", "3", "4", "5", "6", "7", "8"}},  // the mapping grid's lists
    {"UIMP_COL_UPD_", {"0", "1", "2"}},
    {"UIMP_COL_OBJREL_", {"0", "1", "2"}},
    {"ERR_NOT_LOAD_OPTIONS_", {"LOCATION", "REPORT", "GENERATOR", "EXPROP", "ALLOWPRICE"}},  // stockpad options
    {"STR_OBJHISTEVENT_", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}},  // history events
    {"STR_GROUPCONFIRM", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},  // by group action
    // the options' colour pickers of the window kinds, by control name
    {"TFRMOPTIONS_", {"CPBWCOLORDATA", "CPBWCOLORICONS", "CPBWCOLORTHEMES", "CPBWCOLORCLASSES", "CPBWCOLORPROPERTIES",
                      "CPBWCOLORRELATIONS", "CPBWCOLORDB", "CPBWCOLORBOOKMARKS", "CPBWCOLORRECBIN", "CPBWCOLORSEARCH",
                      "CPBWCOLORSM", "CPBWCOLORUF", "CPBWCOLORUFE", "CPBWCOLORMAIN", "CPBTSCOLORBACK"}},
    // The filter designer's fixed columns, summaries and value kinds, and the
    // relative values (those the language file offers).
    {"FC_", {"CLASS", "FULL_PATH", "PARENT_PATH", "NAME", "LAST_UPDATE", "LAST_UPDATE_UN", "LOCATED", "LOCATED_UN",
             "CREATED", "CREATED_UN", "LOCKED_UN"}},
    {"FS_", {"0", "1", "2", "3", "4", "5"}},
    {"FVK_", {"Normal", "Integer", "Float", "Date", "Time", "DateTime", "Logical", "Relative", "Relative-Free"}},
    // The form designer's mapping and events grids.
    {"UF_SPECHI_", {"OBJECT", "PROPERTY", "PARENT_PROPERTY", "PARENT", "CHILD", "RELATION"}},
    {"UF_SPECLO_", {"NAME", "FULL_NAME", "NOTE", "CLASS", "ICON", "LAST_UPDATE", "LAST_UPDATE_UN", "LOCATED",
                    "LOCATED_UN", "LOCKED_UN", "STATE_FLAG", "SYSTEM_FLAG", "GUID", "VALUE", "DATA", "DATA_TO",
                    "EXTENSION", "DATA_BINARY", "DATA_BINARY_NC", "KIND", "SPECIAL_KIND", "REG_LIST", "TARGET",
                    "BIDIRECTIONAL"}},
    {"UF_DATA_PART_", {"DATA", "DATA_TO", "EXTENSION", "DISPLAY"}},
    {"UF_DATA_BINARY_", {"0", "1", "2", "3"}},
    {"UF_SELSRC_", {"SQL", "FLT", "QRY", "BKM", "SRCH", "CURR"}},
    {"UF_EVENT_", {"0", "1", "2", "3", "4", "5", "6", "7", "8"}},
    {"FV_", {"TODAY", "YESTERDAY", "TOMORROW", "2DAYSBEFORE", "2DAYSAFTER", "NOW", "DATE", "TIME", "USER", "THISWEEK",
             "THISMONTH", "THISYEAR", "PASTWEEK", "PASTMONTH", "PASTYEAR", "NEXTWEEK", "NEXTMONTH", "NEXTYEAR"}},
};

// Lookups of an identifier held in a variable: the file that looks up, and
// the identifiers it can get (each a literal of the file or of source).
struct TVariableLookup {
    std::string File;
    std::string Source;  // where the identifiers are written, when elsewhere
    std::vector<std::string> Keys;
    // Identifiers the source builds from a literal prefix and a number below the count.
    std::vector<std::pair<std::string, int>> Numbered = {};
};
const std::vector<TVariableLookup> kVariableLookups = {
    // The group actions wizard: its captions and page texts, the action list, the result messages.
    {"client/ui/groupactions/group_actions.cpp", "",
     {"GA_NEXT", "GA_BACK", "GA_PROCED", "GA_CANCEL", "GA_CLOSE", "GA_RENAMETITLE", "GA_AUTOINCREMENT", "GA_WARNING",
      "GA_COPYPROPS", "GA_COPYRELS", "GA_COPYRELPROPS", "GA_COPYCHILDREN", "GA_CLEARNOTES", "GA_SELECTICON",
      "GA_DELETECONFIRM", "GA_CAPTION"},
     {{"GA_PAGE_", 20}, {"GA_HINT_", 20}}},
    {"client/ui/groupactions/group_actions.cpp", "client/ui/groupactions/group_action_kinds.cpp",
     {"STR_GROUPRENAMETEXT", "STR_GROUPCOPYTEXT", "STR_GROUPMOVETEXT", "STR_GROUPCHANGECLASSTEXT",
      "STR_GROUPDELETEOBJECTSTEXT", "STR_GROUPOBJECTSNOTETEXT", "STR_GROUPOBJECTSICONTEXT", "STR_GROUPADDPROPERTYTEXT",
      "STR_GROUPCHANGEPROPERTYTEXT", "STR_GROUPDELETEPROPERTYTEXT", "STR_GROUPADDRELATIONTEXT",
      "STR_GROUPCHANGERELATIONTEXT", "STR_GROUPDELETERELATIONTEXT"}},
    {"client/ui/groupactions/group_replies.cpp", "",
     {"GA_OBJECTSCOPIED", "GA_PROPERTIESDELETED", "GA_RELATIONSDELETED", "GA_PROPERIESADDED", "GA_RELATIONSADDED",
      "GA_PROPERTIESCHANGED", "GA_RELATIONSCHANGED", "GA_OBJECTSRENAMED", "GA_OBJECTSMOVED", "GA_CLASSCHANGED",
      "GA_RELATIONSCHANGEFAILED"}},
    {"client/ui/connections/database_dialog.cpp", "",
     {"STR_DBTYPE_DATA", "STR_DBTYPE_SMP", "STR_DBTYPE_TEST", "STR_DBTYPE_"}},
    // The list windows name the purge question of their kind.
    {"client/ui/admin/schema/schema_def_list.cpp", "client/ui/admin/schema/property_list.cpp", {"STR_REMOVE_PROPERTY"}},
    {"client/ui/admin/schema/schema_def_list.cpp", "client/ui/admin/schema/relation_list.cpp", {"STR_REMOVE_RELATION"}},
    {"client/ui/documents/doc_open_filter.cpp", "common/files/file_formats.cpp",
     {"FK_PDF", "FK_WORD", "FK_EXCEL", "FK_RTF", "FK_HTML", "FK_TEXT", "FK_PICTURE"}},
    // The summary texts of the operations between objects, by operation.
    {"client/ui/admin/classes/bobj_wizard_texts.cpp", "",
     {"STR_BOA_1_INFO_1", "STR_BOA_1_INFO_3", "STR_BOA_2_INFO_1", "STR_BOA_2_INFO_3", "STR_BOA_3_INFO_1",
      "STR_BOA_3_INFO_2", "STR_BOA_3_INFO_3", "STR_BOA_5_INFO_1", "STR_BOA_5_INFO_2", "STR_BOA_5_INFO_3",
      "STR_BOA_7_INFO_1", "STR_BOA_7_INFO_2", "STR_BOA_7_INFO_3", "STR_BOA_8_INFO_1", "STR_BOA_8_INFO_2",
      "STR_BOA_8_INFO_3", "STR_BOA_9_INFO_1", "STR_BOA_9_INFO_2", "STR_BOA_9_INFO_3", "STR_BOA_10_INFO_1",
      "STR_BOA_10_INFO_2", "STR_BOA_10_INFO_3", "STR_BOA_11_INFO_1", "STR_BOA_11_INFO_2", "STR_BOA_11_INFO_3",
      "STR_BOA_12_INFO_1", "STR_BOA_12_INFO_2", "STR_BOA_12_INFO_3"}},
    // The server's fixed refusals of a login, explained.
    {"client/core/connections/login_refusal.cpp", "",
     {"STR_LOGIN_BADPASSWORD", "STR_LOGIN_UNKNOWNDB", "STR_LOGIN_NOSERVERUSER", "STR_LOGIN_UNREADABLELIST"}},
    {"client/core/reminders/reminder_times.cpp", "",
     {"RM_DDURATION_DAYS", "RM_DDURATION_HRS", "RM_DDURATION_MIN", "RM_DURATION_DAYS", "RM_DURATION_HRS",
      "RM_DURATION_MIN", "RM_TODAY"}},
    {"client/core/reminders/reminder_records.cpp", "",
     {"MHID_DELETED", "MHID_SUBJECT", "MHID_USER_NAME_FROM", "MHID_USER_NAME_TO", "MHID_SENT", "MHID_BODY",
      "MHID_RECEIVED", "MHID_DELIVER_AT", "MHID_CMD", "MHID_ICON"}},
    // The captions of the synchronisation wizard's tree nodes, by node kind.
    {"client/core/outlook/outlook_nodes.cpp", "",
     {"OTL_SETTING_CONTACTS", "OTL_SETTING_TASKS", "OTL_SETTING_APPOINTMENTS", "OTL_SETTING_INBOX",
      "OTL_SETTING_SENTMAIL", "OTL_SETTING_MAPPING_CONTACTS", "OTL_SETTING_MAPPING_TASKS",
      "OTL_SETTING_MAPPING_APPOINTMENTS", "OTL_SETTING_MAPPING_INBOX", "OTL_SETTING_MAPPING_SENTMAIL",
      "OTL_SETTING_LOCATION_CONTACTS", "OTL_SETTING_LOCATION_TASKS", "OTL_SETTING_LOCATION_APPOINTMENTS",
      "OTL_SETTING_LOCATION_INBOX", "OTL_SETTING_LOCATION_SENTMAIL", "OTL_RANGE_LOCATION_IN_CONTACTS",
      "OTL_RANGE_LOCATION_OUT_CONTACTS", "OTL_RANGE_LOCATION_IN_TASKS", "OTL_RANGE_LOCATION_OUT_TASKS",
      "OTL_RANGE_LOCATION_IN_APPOINTMENTS", "OTL_RANGE_LOCATION_OUT_APPOINTMENTS",
      "OTL_RANGE_LOCATION_INBOX", "OTL_RANGE_LOCATION_SENTMAIL", "OTL_SETTING_OUTLOOKFOLDERS_INBOX",
      "OTL_SETTING_OUTLOOKFOLDERS_SENTMAIL", "OTL_SETTING_BOOLEAN_TASK",
      "OTL_SETTING_BOOLEAN_APPOINTMENT", "OTL_RANGE_BOOLEAN_SYNCCONTACT",
      "OTL_RANGE_BOOLEAN_OUTLOOKCONTACT", "OTL_RANGE_BOOLEAN_SYNCTASK", "OTL_RANGE_BOOLEAN_OUTLOOKTASK",
      "OTL_RANGE_BOOLEAN_SYNCAPPOINTMENT", "OTL_RANGE_BOOLEAN_OUTLOOKAPPOINTMENT",
      "OTL_RANGE_BOOLEAN_SYNCINBOX", "OTL_RANGE_BOOLEAN_SYNCSENTMAIL", "OTL_RANGE_DATETIME_TASK",
      "OTL_RANGE_DATETIME_APPOINTMENT"}},
    // The synchronisation wizard fills the display tables of item values and field names.
    {"client/ui/outlook/outlook_sync_form.cpp", "client/core/outlook/outlook_display_texts.cpp",
     {"OTL_LAST_SYNC"},
     {{"OTL_BUSYSTATUS_", 4}, {"OTL_IMPORTANCE_", 3}, {"OTL_TASKSTATUS_", 5}, {"OTL_GENDER_", 3},
      {"OTL_CONTACTPROP_", 14}, {"OTL_CONTACTNAMEPROP_", 4}, {"OTL_TASKPROP_", 9}, {"OTL_APPPROP_", 8},
      {"OTL_MAILPROP_", 9}, {"STR_OSYNCA_", 8}}},
    // The settings page's menus and item actions, by setting kind.
    {"client/ui/outlook/outlook_settings_page.cpp", "",
     {"OTL_ADDCONTACT", "OTL_ADDTASK", "OTL_ADDAPPOINTMENT", "OTL_ADDINBOX", "OTL_ADDSENTMAIL", "OTL_REMCONTACT",
      "OTL_REMTASK", "OTL_REMAPPOINTMENT", "OTL_REMINBOX", "OTL_REMSENTMAIL", "OTL_SETTING_CONTACTS",
      "OTL_SETTING_TASKS", "OTL_SETTING_APPOINTMENTS", "OTL_SETTING_INBOX", "OTL_SETTING_SENTMAIL", "OTL_SHOW_ALL",
      "OTL_SHOW_SELECTED"}},
    {"client/ui/main/main_form.cpp", "", {"PG_LOADINGSCRIPTS", "PG_LOADINGPLUGINS", "MT_ERROR", "MT_WARNING"}},
    {"client/ui/main/windows/main_form_desktop.cpp", "", {"FD_HIDSEC_SAVING"}},
    {"client/ui/browser/page_dialogs.cpp", "",
     {"RUI_SAVE_COMPLETE", "RUI_SAVE_ARCHIVE", "RUI_SAVE_HTMLONLY", "RUI_SAVE_TEXT", "RUI_PROP_TITLE",
      "RUI_PROP_ADDRESS", "RUI_PROP_TYPE", "RUI_PROP_SIZE", "RUI_PROP_CREATED", "RUI_PROP_MODIFIED"}},
    {"common/ui/dialogs/message_dialog.cpp", "",
     {"MB_BYES", "MB_BNO", "MB_BCANCEL", "MB_BABORT", "MB_BRETRY", "MB_BIGNORE", "MB_BOK", "MT_ERROR", "MT_WARNING",
      "MT_QUESTION", "MT_INFORMATION"}},
    {"common/ui/dialogs/report_actions.cpp", "", {"MT_SAVEAS", "MT_EMAILTO", "MT_COPYTOCLIPBOARD"}},
    {"common/ui/dialogs/shell_dialogs.cpp", "",
     {"OUT_OF_MEMORY", "ERROR_FILE_NOT_FOUND", "ERROR_PATH_NOT_FOUND", "SE_ERR_ACCESSDENIED", "SE_ERR_OOM",
      "ERROR_BAD_FORMAT", "SE_ERR_SHARE", "SE_ERR_ASSOCINCOMPLETE", "SE_ERR_DDETIMEOUT", "SE_ERR_DDEFAIL",
      "SE_ERR_DDEBUSY", "SE_ERR_NOASSOC", "SE_ERR_DLLNOTFOUND"}},
    // The server's texts (TServerText), collected from their definitions.
    {"server/runtime/daemon/server_texts.cpp", "", {}},
    {"server/runtime/daemon/tcp_daemon.cpp", "", {}},
    {"server/runtime/daemon/client_session.cpp", "", {}},
    // The plug-ins' menu items and events, captions and hints by item name.
    {"plugins/stockpad/stockpad_data_module.cpp", "",
     {"MNU_OPERATIVE_STORE", "MNU_ORDER_FOR_STORE", "MNU_INCOME_INTO_STORE", "MNU_DISTRIBUTE_FROM_STORE",
      "MNU_TRANSFER_BETWEEN_STORE"}},
    {"plugins/stockpad/stockpad_data_module.cpp", "data/lang/plugins/STOCKPAD.EN",
     {"MNU_OPERATIVE_STOREHINT", "MNU_ORDER_FOR_STOREHINT", "MNU_INCOME_INTO_STOREHINT",
      "MNU_DISTRIBUTE_FROM_STOREHINT", "MNU_TRANSFER_BETWEEN_STOREHINT"}},
    // The progress texts of the stockpad's loading and saving steps.
    {"plugins/stockpad/model/stockpad_loader.cpp", "",
     {"STR_LOADING_USER", "STR_LOADING_GENERATOR", "STR_LOADING_REPORT", "STR_LOADING_REPORT_DATA",
      "STR_LOADING_PROPERTY", "STR_LOADING_PROPERTY_VALUE", "STR_LOADING_STORE", "STR_LOADING_STORE_MATERIAL",
      "STR_LOADING_STORE_MATERIAL_EXPROP", "STR_LOADING_MATERIAL_TYPE", "STR_LOADING_MATERIAL_TYPE_EXPROP",
      "STR_LOADING_SUPPLIER", "STR_LOADING_SUPPLIER_MATERIAL", "STR_LOADING_CUSTOMER",
      "STR_LOADING_CUSTOMER_MATERIAL", "STR_LOADING_OPTIONS", "STR_SAVING_DATA", "STR_SAVING_OPTIONS"}},
    // The versions window: the update service's error names ("WWW_" + the
    // name it sends) have no fixed set; an unknown one shows its name.
    {"client/ui/updates/app_versions_window.cpp", "", {}},
    {"plugins/mailvault/mailvault_library.cpp", "plugins/mailvault/mailvault_events.cpp",
     {"MNU_SHOW_CONTACT", "MNU_SHOW_MESSAGE", "MNU_MAILVAULT_SIGNEXT", "MNU_MAILVAULT_VERIFYEXT",
      "MNU_SETUP_MAILVAULT"}},
    {"plugins/mailvault/mailvault_library.cpp", "data/lang/plugins/MAILVAULT.EN",
     {"MNU_SHOW_CONTACT_HINT", "MNU_SHOW_MESSAGE_HINT", "MNU_MAILVAULT_SIGNEXT_HINT",
      "MNU_MAILVAULT_VERIFYEXT_HINT", "MNU_SETUP_MAILVAULT_HINT"}},
    // The data box settings' check, line by line, and the records' storage.
    {"plugins/mailvault/core/mailvault_settings.cpp", "",
     {"ERR_SETTING_NOTINBOXLOC", "ERR_SETTING_NOTOUTBOXLOC", "ERR_SETTING_NOTCONTACTLOC", "ERR_SETTING_NOTCONTACTTYPE",
      "ERR_SETTING_NOTMESSINTYPE", "ERR_SETTING_NOTMESSOUTTYPE", "ERR_SETTING_NOTPATH",
      "ERR_SETTING_NOTOBJECTKEY_CONTACT", "ERR_SETTING_NOTDBID_CONTACT", "ERR_SETTING_NOTOBJECTKEY_MESSIN",
      "ERR_SETTING_NOTDMID_MESSIN", "ERR_SETTING_NOTOBJECTKEY_MESSOUT", "ERR_SETTING_NOTDMID_MESSOUT"}},
    {"plugins/mailvault/core/record_storage.cpp", "",
     {"ERR_SETTING_NOTCONTACTTYPE", "ERR_SETTING_NOTCONTACTLOC", "ERR_SETTING_NOTMESSINTYPE"}},
    // The data box window's texts of its tables: the next button's captions,
    // the selection buttons, lists, filter boxes and search fields by name, and
    // the page captions and hints built from the page names.
    {"plugins/mailvault/ui/mailvault_window.cpp", "",
     {"STR_BT_SAVE", "STR_BT_SEARCH", "STR_BT_RECEIVE_SEND", "STR_BT_CHECK", "STR_BT_ASSIGN", "STR_BT_FINISH"}},
    {"plugins/mailvault/ui/mailvault_window.cpp", "plugins/mailvault/ui/mailvault_window_pages.cpp",
     {"sbContact", "sbContactSearch", "sbMessage", "sbOutbox", "sbLogger", "sbClose", "vstContact",
      "vstContactDetail", "vstNewContact", "vstNewContactDetail", "vstContactSearch", "vstContactSearchDetail",
      "vstMessageIn", "vstMessageOut", "vstOutbox"}},
    {"plugins/mailvault/ui/mailvault_window.cpp", "plugins/mailvault/ui/mailvault_window_files.h",
     {"ShowMarkReceive", "ShowSavedReceive", "ShowDeliveryOutbox", "ShowAcceptanceOutbox", "ShowMarkOutbox",
      "ShowSavedOutbox"}},
    {"plugins/mailvault/ui/mailvault_window.cpp", "plugins/mailvault/ui/mailvault_window_search.cpp",
     {"edtDbID", "edtIC", "edtFirmName", "edtFirstName", "edtLastName", "edtCity", "edtStreet",
      "edtNumberInMunicipality", "edtNumberInStreet"}},
    {"plugins/mailvault/ui/mailvault_window.cpp", "data/lang/plugins/MAILVAULT.EN",
     {"tsConnect_CAPTION", "tsConnect_HINT", "tsSelection_CAPTION", "tsSelection_HINT", "tsContact_CAPTION",
      "tsContact_HINT", "tsSearch_CAPTION", "tsSearch_HINT", "tsNewContact_CAPTION", "tsNewContact_HINT",
      "tsContactSearch_CAPTION", "tsContactSearch_HINT", "tsMessage_CAPTION", "tsMessage_HINT", "tsOutbox_CAPTION",
      "tsOutbox_HINT", "tsSettings_CAPTION", "tsSettings_HINT", "tsWorking_CAPTION", "tsWorking_HINT",
      "tsFinish_CAPTION", "tsFinish_HINT"}},
    // A message file's failure names its text by the reader's code.
    {"plugins/mailvault/core/message_file_names.cpp", "plugins/mailvault/core/message_file.cpp",
     {"DZB_EMPTY", "DZB_NOT_DZB", "DZB_NOT_MESSAGE", "DZB_BROKEN_FILE"}},
    // The media frame's file details.
    {"client/ui/documents/media/doc_media.cpp", "", {"FF_FILEKIND", "FF_FILESIZE", "STR_LENGTH"}},
    // The plan descriptions build their identifiers in many ways; the plan
    // description tests read their sentences in both languages.
    {"common/templates/schedules/plan_description.cpp", "", {}},
    // The design surface's messages, by their number.
    {"common/ui/designer/designer_texts.cpp", "",
     {"UF_DSG_UNKNOWNCLASS", "UF_DSG_NOTCONTAINER", "UF_DSG_CANNOTHOLD", "UF_DSG_BADPASTE", "UF_DSG_PASTECLASS",
      "UF_DSG_BADVALUE", "UF_DSG_NOPROPERTY", "UF_DSG_NAMETAKEN", "UF_DSG_BADNAME"}},
    // The filter conditions' view looks its texts up through a lookup function:
    // its own texts, the designer menu's condition and union items, and the
    // operators, field captions and relative values of the language files.
    {"client/ui/filters/filter_condition_view.cpp", "",
     {"FD_INPUT", "STR_YES", "STR_NO", "FLO_ANDITEM", "FLO_ROOT", "FO_CONTAINING", "STR_BETWEENTO"}},
    {"client/ui/filters/filter_condition_view.cpp", "client/ui/filters/filter_designer_conditions.cpp",
     {"FLO_OR", "FLO_AND", "FLO_UNION", "FI_OBJECT_NAME", "FI_OBJECT_FULL_NAME", "FI_OBJECT_NOTE",
      "FI_OBJECT_IS_OF_CLASS", "FI_OBJECT_CLASS", "FI_OBJECT_IS_UNDER", "FI_OBJECT_PROPERTY", "FI_OBJECT_PROPERTY_DOC",
      "FI_OBJECT_HAS_PROPERTY", "FI_OBJECT_PROPERTY_2", "FI_OBJECT_HAS_RELATION_WITH",
      "FI_OBJECT_HAS_ANY_RELATION_WITH", "FI_OBJECT_HAS_RELATION", "FI_OBJECT_RELATION_PROPERTY",
      "FI_OBJECT_RELATION_PROPERTY_DOC", "FI_OBJECT_HAS_RELATION_PROPERTY", "FI_OBJECT_PROPERTY_WAS",
      "FI_OBJECT_PROPERTY_DOC_WAS", "FI_OBJECT_HAD_PROPERTY", "FI_OBJECT_HAD_RELATION_WITH",
      "FI_OBJECT_HAD_ANY_RELATION_WITH", "FI_OBJECT_HAD_RELATION", "FI_OBJECT_RELATION_PROPERTY_WAS",
      "FI_OBJECT_RELATION_PROPERTY_DOC_WAS", "FI_OBJECT_HAD_RELATION_PROPERTY", "FI_OBJECT_ICON", "FI_OBJECT_LOCATED",
      "FI_OBJECT_LOCATED_UN", "FI_OBJECT_CREATED", "FI_OBJECT_CREATED_UN", "FI_OBJECT_LAST_UPDATE",
      "FI_OBJECT_LAST_UPDATE_UN", "FI_OBJECT_LEVEL_INDEX", "FI_OBJECT_ANY_PROPERTY_LAST_UPDATE",
      "FI_OBJECT_PROPERTY_LAST_UPDATE", "FI_OBJECT_PROPERTY_LAST_UPDATE_UN"}},
    {"client/ui/filters/filter_condition_view.cpp", "data/lang/english.xml",
     {"FO_CONTAINING", "FO_NOT_CONTAINING", "FO_STARTING", "FO_NOT_STARTING", "FO_LIKE", "FO_NOT_LIKE", "FO_EQUAL",
      "FO_NOT_EQUAL", "FO_GREATER", "FO_LOWER", "FO_GRATER_EQUAL", "FO_LOWER_EQUAL", "FO_BETWEEN", "FO_NOT_BETWEEN",
      "FO_IN", "FO_NOT_IN", "FO_EMPTY", "FO_NOT_EMPTY", "FD_PROPERTY", "FD_RELATION", "FD_OBJECT", "FD_CLASS",
      "FD_ICON", "FD_THEME", "FV_TODAY", "FV_YESTERDAY", "FV_TOMORROW", "FV_2DAYSBEFORE", "FV_2DAYSAFTER", "FV_NOW",
      "FV_DATE", "FV_TIME", "FV_USER", "FV_THISWEEK", "FV_THISMONTH", "FV_THISYEAR", "FV_PASTWEEK", "FV_PASTMONTH",
      "FV_PASTYEAR", "FV_NEXTWEEK", "FV_NEXTMONTH", "FV_NEXTYEAR"}},
};

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The string literal that starts at text[at] (after blanks), or nothing.
std::optional<std::string> LiteralAt(const std::string& text, size_t& at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    if (at >= text.size() || text[at] != '"') return std::nullopt;
    const size_t end = text.find('"', at + 1);
    if (end == std::string::npos) return std::nullopt;
    std::string literal = text.substr(at + 1, end - at - 1);
    at = end + 1;
    return literal;
}

struct TFound {
    std::map<std::string, std::string> Keys;  // identifier -> a file that uses it
    std::set<std::string> VariableFiles;
    std::set<std::string> UnknownPrefixes;
};

void ScanCalls(const std::string& text, const std::string& file, TFound& found) {
    for (const char* call : {"LangConst(", "LangFormat(", "LangText(", "LangKey("}) {
        for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
            if (at > 0 && IsIdentChar(text[at - 1])) continue;
            size_t arg = at + std::string_view(call).size();
            while (arg < text.size() && std::isspace(static_cast<unsigned char>(text[arg]))) ++arg;
            const bool wrapped = text.compare(arg, 12, "std::string(") == 0;
            if (wrapped) arg += 12;
            const std::optional<std::string> literal = LiteralAt(text, arg);
            if (!literal) {
                found.VariableFiles.insert(file);
                continue;
            }
            size_t next = text.find_first_not_of(" \t\r\n", arg);
            if (wrapped && next != std::string::npos && text[next] == ')') next = text.find_first_not_of(" \t\r\n", next + 1);
            if (next != std::string::npos && text[next] == '+') {
                auto prefix = kPrefixes.find(*literal);
                if (prefix == kPrefixes.end()) found.UnknownPrefixes.insert(*literal + " in " + file);
                else
                    for (const std::string& suffix : prefix->second) found.Keys.emplace(*literal + suffix, file);
            } else {
                found.Keys.emplace(*literal, file);
            }
        }
    }
    // The server's texts: TServerText Name{"IDENTIFIER", "default"}.
    for (size_t at = text.find("TServerText "); at != std::string::npos; at = text.find("TServerText ", at + 1)) {
        const size_t brace = text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_", at + 12);
        if (brace == std::string::npos || text[brace] != '{') continue;
        size_t arg = brace + 1;
        if (const auto literal = LiteralAt(text, arg)) found.Keys.emplace(*literal, file);
    }
}

TFound ScanSources() {
    TFound found;
    for (const auto& entry : fs::recursive_directory_iterator(kSources)) {
        const fs::path& path = entry.path();
        if (path.extension() != ".cpp" && path.extension() != ".h") continue;
        const std::string file = fs::relative(path, kSources).generic_string();
        if (file.starts_with("common/language/") || file == "client/ui/lang_text.h" ||
            file.starts_with("common/ui/model/lang_texts."))
            continue;  // the lookup itself
        ScanCalls(ReadText(path), file, found);
    }
    return found;
}

TEST(LanguageKeys, EveryIdentifierTheSourcesLookUpHasATextInEachLanguage) {
    const TFound found = ScanSources();
    ASSERT_GT(found.Keys.size(), 100u);
    EXPECT_TRUE(found.UnknownPrefixes.empty()) << "add the suffixes of: " << ::testing::PrintToString(found.UnknownPrefixes);

    std::map<std::string, std::string> keys = found.Keys;
    std::set<std::string> listed;
    for (const TVariableLookup& lookup : kVariableLookups) {
        listed.insert(lookup.File);
        const std::string source =
            ReadText(lookup.Source.starts_with("data/") ? fs::path(KX_SOURCE_DIR) / lookup.Source
                                                        : kSources / (lookup.Source.empty() ? lookup.File : lookup.Source));
        for (const std::string& key : lookup.Keys) {
            EXPECT_NE(source.find("\"" + key + "\""), std::string::npos) << key << " is not written in " << lookup.File;
            keys.emplace(key, lookup.File);
        }
        for (const auto& [prefix, count] : lookup.Numbered) {
            EXPECT_NE(source.find("\"" + prefix + "\""), std::string::npos) << prefix << " is not written in " << lookup.File;
            for (int i = 0; i < count; ++i) keys.emplace(prefix + std::to_string(i), lookup.File);
        }
    }
    for (const std::string& file : found.VariableFiles)
        EXPECT_TRUE(listed.count(file)) << file << " looks up identifiers held in variables: list them above";

    // The server's, the manager's and the plug-ins' texts are those of their
    // projects (the plug-ins' sources lie in data/lang/plugins); the rest
    // serve the client.
    const auto projectOf = [](const std::string& file) -> std::string_view {
        if (file.starts_with("server/")) return "KxSrv4";
        if (file.starts_with("manager/")) return "KXMNGR";
        if (file.starts_with("plugins/stockpad/")) return "STOCKPAD";
        if (file.starts_with("plugins/mailvault/")) return "MAILVAULT";
        return "KARTEX";
    };
    test::TempDir dir;
    const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
    for (const std::string project : {"KARTEX", "KxSrv4", "KXMNGR", "STOCKPAD", "MAILVAULT"}) {
        const bool plugIn = project == "STOCKPAD" || project == "MAILVAULT";
        const std::string folder = plugIn ? langs + "plugins/" : langs;
        TLanguageManager manager;
        manager.Initialize(project, folder, plugIn ? project + ".*" : "*.xml", langs, (dir / project).string());
        const std::vector<std::string> languages =
            plugIn ? std::vector<std::string>{project + ".CZ", project + ".EN"}
                   : std::vector<std::string>{"czech.xml", "english.xml"};
        for (const std::string& language : languages) {
            ASSERT_TRUE(manager.SetLanguage(language)) << language;
            std::string missing;
            for (const auto& [key, file] : keys)
                if (projectOf(file) == project && !manager.FindConst(key))
                    missing += "\n  " + key + " (" + file + ")";
            EXPECT_EQ(missing, "") << project << ", " << language << " lacks:" << missing;
        }
    }
}

// The compiled language files hold windows-1250: a text with a character the
// code page lacks would reach the user with a question mark in its place.
TEST(LanguageKeys, EveryTextOfTheLanguageFilesIsWrittenInWindows1250) {
    const fs::path langs = fs::path(KX_SOURCE_DIR) / "data/lang";
    int texts = 0;
    for (const char* file : {"czech.xml", "english.xml"}) {
        SCOPED_TRACE(file);
        const std::string xml = ReadText(langs / file);
        for (size_t at = xml.find(" value=\""); at != std::string::npos; at = xml.find(" value=\"", at + 1)) {
            const size_t start = at + 8, end = xml.find('"', start);
            const std::string text = xml.substr(start, end - start);
            ++texts;
            EXPECT_EQ(Cp1250ToUtf8(Utf8ToCp1250(text)), text);
        }
    }
    EXPECT_GT(texts, 1000);
}

}  // namespace
}  // namespace kx
