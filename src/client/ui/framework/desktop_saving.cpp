// Writing a desktop: every window's placement and chosen properties, and
// which windows the desktop opens.
#include <QWidget>

#include "client/ui/framework/desktop_form.h"
#include "client/ui/framework/desktop_manager.h"
#include "common/logging/class_name.h"
#include "common/logging/logger.h"
#include "common/ui/model/property_paths.h"

namespace kx {

// Does nothing while the manager is inactive or has no file name. With onlyForm, the sections and
// visible flags of the other windows stay as they were.
void TDesktopManager::SaveDesktop(QWidget* onlyForm, bool noVisibleFlags) {
    if (!active_ || fileName_.empty()) return;
    // The whole file is built in memory and replaces the old one in one
    // step, so a failure half way leaves the previous desktop whole.
    try {
        IniUpdate(fileName_, [&](TIniDocument& ini) {
            if (ini.ToText().empty()) ini.SetCrLf(true);
            // The list is rebuilt from the open windows, so closed ones drop out of it. Their
            // placement sections are not erased here.
            if (!onlyForm) ini.EraseSection(kVisibleForms);
            for (const TNumberedForm& entry : NumberedForms())
                if (!onlyForm || entry.form == onlyForm) SaveForm(ini, onlyForm, entry, noVisibleFlags);
            if (!onlyForm && OnSaveSpecial) OnSaveSpecial(*this, ini, nullptr);
        });
    } catch (const std::exception& e) {
        LogException(e, this, "TDesktopManager.SaveDesktop " + fileName_);
    }
}

void TDesktopManager::SaveForm(TIniDocument& ini, QWidget* onlyForm, const TNumberedForm& entry,
                               bool noVisibleFlags) {
    QWidget* form = entry.form;
    const std::string section = kDesktopPrefix + entry.section;
    // Starting from an empty section drops the properties that the window no longer chooses to
    // store.
    ini.EraseSection(section);
    QRect r = form->normalGeometry();
    if (!r.isValid()) r = form->geometry();
    ini.WriteInteger(section, "State", StoredWindowState(form));
    ini.WriteInteger(section, "Left", r.x());
    ini.WriteInteger(section, "Top", r.y());
    ini.WriteInteger(section, "Right", r.x() + r.width());
    ini.WriteInteger(section, "Bottom", r.y() + r.height());

    bool isVisible = form->isVisible();
    if (auto* stored = dynamic_cast<IDesktopForm*>(form)) {
        StringList paths;
        stored->GetDesktopProperties(paths, isVisible);
        // Cuts the number off the section: "TfrmConns.2" with the form section "TfrmConns" leaves
        // ".2". SaveProperty joins the two again, so the values land in the section written above.
        const std::string suffix = entry.section.substr(entry.formSection.size());
        for (const std::string& path : paths) {
            try {
                SaveProperty(ini, form, entry.formSection, suffix, path);
            } catch (const std::exception&) {
                // A path the window no longer has is left out.
            }
        }
    }
    // Called after the section was erased and refilled, so what the handler adds to it survives.
    // For a whole desktop the handler runs once instead, at the end of SaveDesktop.
    if (onlyForm && OnSaveSpecial) OnSaveSpecial(*this, ini, onlyForm);
    // The home page window gets its placement section but no entry in the list of visible windows.
    if (!noVisibleFlags && ClassNameOfObject(*form) != "TfrmHomePage")
        ini.WriteBool(kVisibleForms, entry.section, isVisible);
}

void TDesktopManager::SaveProperty(TIniDocument& ini, QWidget* form, const std::string& formSection,
                                   const std::string& suffix, const std::string& path) {
    try {
        std::string value;
        GetPropertyByPathEx(form, path, value);
        // An empty value is stored as "[]", so the key does not stand without text.
        ini.WriteString(kDesktopPrefix + formSection + suffix, path, value.empty() ? "[]" : value);
    } catch (const std::exception&) {
        throw EKxError("TDesktopManager.SaveProperty: " + ClassNameOfObject(*form) + " [" + path + "]");
    }
}

// SaveDesktop writes to whatever fileName_ names, so both names are switched before the call.
// Without restoreAfter the manager stays on the new desktop and later saves go there. SaveDesktop
// logs its failures instead of passing them on, so the old names come back even when writing
// fails.
void TDesktopManager::SaveDesktopAs(const std::string& name, bool restoreAfter) {
    const std::string oldName = desktopName_;
    const std::string oldFile = fileName_;
    desktopName_ = name;
    fileName_ = DesktopFile(name);
    SaveDesktop();
    if (restoreAfter) {
        desktopName_ = oldName;
        fileName_ = oldFile;
    }
}

}  // namespace kx
