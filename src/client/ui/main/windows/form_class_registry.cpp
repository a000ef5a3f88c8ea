#include "client/ui/main/windows/form_class_registry.h"

namespace kx {

TFormClassRegistry::TFormClassRegistry() {
    for (const char* name : {"TfrmReportsUI", "TfrmSrvConsole", "TfrmObjects4", "TfrmHPEditor", "TfrmIcons4",
                             "TfrmProperties", "TfrmProperty", "TfrmRelations", "TfrmScriptEdMDI", "TfrmTimeSheet",
                             "TfrmSchedTasks", "TfrmSelections4", "TfrmRelation", "TfrmClasses", "TfrmClass",
                             "TfrmDocForm", "TfrmFilters4", "TfrmRecycleBin", "TfrmSecurityMng", "TfrmSecurityMng4",
                             "TfrmSearch4", "TfrmEvcClasses", "TfrmJoinClasses", "TfrmReminders4", "TfrmLocks4",
                             "TfrmShortcuts4", "TfrmActionSetting", "TfrmHomePage", "TfrmPlugInMDI", "TfrmView_Tree",
                             "TfrmKxcClasses"})
        classes_[name] = TFormClass{TFormClassKind::NewWindow, nullptr};
    for (const char* name : {"TfrmHelpWin", "TfrmErrorsList", "TfrmUFDesign4", "TfrmBookmarks", "TfrmLibrary"})
        classes_[name] = TFormClass{TFormClassKind::SingleWindow, nullptr};
    classes_["TfrmUFDForm"] = TFormClass{TFormClassKind::Nothing, nullptr};
}

void TFormClassRegistry::Register(const std::string& className,
                                  std::function<QWidget*(QWidget*, const std::string&)> create) {
    TFormClass& entry = classes_[className];
    entry.Create = std::move(create);
}

const TFormClass* TFormClassRegistry::Find(const std::string& className) const {
    const auto it = classes_.find(className);
    return it == classes_.end() ? nullptr : &it->second;
}

}  // namespace kx
