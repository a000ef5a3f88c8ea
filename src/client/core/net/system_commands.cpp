/*
 * Looks up system commands by index or name in a constant table and cuts a command identifier into
 * kind, module and name. An identifier without a point gets the kind "system", and its name is
 * then what FindSystemCommand can turn into an index for SystemCommand. Nothing here runs a
 * command, and the table never changes.
 */
#include "client/core/net/system_commands.h"

#include <array>

#include "common/text/text_case.h"

namespace kx {

namespace {

// The position of an entry is its command number, counted from 0: loginDatabase is 0, showObject
// is 2. Inserting or moving an entry renumbers those after it. kSystemCommandCount fixes the array
// size, so a surplus entry does not compile, while a shortfall would leave entries with empty
// names at the end.
constexpr std::array<TGenSystemCommand, kSystemCommandCount> kSystemCommands{{
    {"loginDatabase", "server,dbalias,loginprompt"},
    {"closeAllConnections", ""},
    {"showObject", "server,dbalias,sol,key"},
    {"requestObjectForm", "server,dbalias,sol,key,ckey,editable,selobj,selplace,selfilter"},
    {"showUserForm", "server,dbalias,sol,key,tmplLangid,tmplLocation,tmplUsername,editable,opennew"},
    {"showData", "server,dbalias,sol,opennew"},
    {"showFilter", "server,dbalias,sol,tmplLocation,opennew,show"},
    {"editTheme", "server,dbalias,tkey"},
    {"showThemes", "server,dbalias,opennew"},
    {"editClass", "server,dbalias,sol,ckey"},
    {"showClasses", "server,dbalias,sol,opennew"},
    {"editProperty", "server,dbalias,sol,pkey"},
    {"editDocument", "server,dbalias,sol,akey,isRelProp,isInHist,openReadOnly"},
    {"showProperties", "server,dbalias,sol,opennew"},
    {"editRelation", "server,dbalias,sol,rkey"},
    {"showRelations", "server,dbalias,sol,opennew"},
    {"linkRelationTo", "rkey,key"},
    {"showIcons", "server,dbalias,sol,opennew"},
    {"showBookmarks", "server,dbalias,sol"},
    {"showRecycleBin", "server,dbalias,sol"},
    {"search", "server,dbalias,sol,searchtext,searchscope,opennew,options"},
    {"showReport", "server,dbalias,sol,tmplLocation,tmplUsername,opennew,show"},
    {"showReports", "server,dbalias,sol,opennew"},
    {"showFormEditor", "server,dbalias,sol"},
    {"showSecurityManager", "server,dbalias,sol"},
    {"securityObject", "server,dbalias,key"},
    {"securityTheme", "server,dbalias,tkey"},
    {"securityClass", "server,dbalias,ckey"},
    {"securityProperty", "server,dbalias,pkey"},
    {"securityRelation", "server,dbalias,rkey"},
    {"showConsole", "server,dbalias,sol,opennew"},
    {"showDatabases", ""},
    {"showOptions", ""},
    {"contextHelp", ""},
    {"helpTopics", ""},
    {"shellExec", "filename,cmdparams,cmdverb"},
    {"newObject", "server,dbalias,sol,ckey,selclass,ukey,selunder,selplace,selfilter,asFirst,newname,location"},
    {"sql", "server,dbalias,sol,confirm,done,refreshAll,refreshOne"},
    {"dbsetup", "server,dbalias,sol,tmplLocation,tmplUsername,confirm,done,refreshAll,refreshOne"},
    {"showTimeSheet", "server,dbalias,sol,tmplLocation,tmplUsername,opennew,dview,dtime"},
    {"duplicateObject", "server,dbalias,sol,key,ukey,selunder,selplace,selfilter"},
    {"showObjectByProp", "server,dbalias,sol,pkey,value"},
    {"inlineReport", "server,dbalias,sol,tmplLocation,tmplUsername,opennew,show"},
}};

}  // namespace

const TGenSystemCommand& SystemCommand(int index) {
    // A negative index becomes a huge size_t in the cast, so at() throws std::out_of_range for it
    // just as for one past the end.
    return kSystemCommands.at(static_cast<size_t>(index));
}

int FindSystemCommand(std::string_view name) {
    for (int i = 0; i < kSystemCommandCount; ++i)
        if (SameTextAscii(kSystemCommands[static_cast<size_t>(i)].Name, name)) return i;
    return -1;
}

bool RunsOnConnection(const TGenSystemCommand& command) {
    // A plain prefix test on the parameter text: sql qualifies, linkRelationTo (rkey,key) and
    // shellExec do not.
    return command.ParamNames.starts_with("server,dbalias");
}

void SplitCommandName(std::string_view identifier, std::string& kind, std::string& module, std::string& name) {
    kind.clear();
    module.clear();
    name.clear();
    std::string text(identifier);
    // showOptions becomes system.showOptions, so the split below finds a point in every case.
    if (text.find('.') == std::string::npos) text = "system." + text;
    const size_t kindEnd = text.find('.');
    kind = AsciiLowerCase(std::string_view(text).substr(0, kindEnd));
    const std::string_view rest = std::string_view(text).substr(kindEnd + 1);
    const size_t moduleEnd = rest.find('.');
    if (moduleEnd == std::string_view::npos) {
        // With only two parts the module stays empty. rest is a view into the local text, and the
        // assignment copies it.
        name = rest;
        return;
    }
    module = LowerCaseUser(rest.substr(0, moduleEnd));
    // Only the first two points split: Script.Mod.Run.Now gives script, mod and Run.Now.
    name = rest.substr(moduleEnd + 1);
}

}  // namespace kx
