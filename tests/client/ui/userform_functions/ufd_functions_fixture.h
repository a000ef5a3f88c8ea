/*
 * Sets up a user form for tests of script functions, with the answers of its dialogs and boxes
 * decided by the test. SetUp opens the form and loads it from a stored XML text that joins a form
 * definition with the values of its fields, then waits until the loading timers are idle. A test
 * runs script text in the form's own engine and reads the fields, the recorded boxes or the
 * collected error lines. Derived fixtures can replace the stored form or do work before it loads.
 */
#pragma once
// The user form window of the script function tests: a form whose file
// dialogs and boxes the test answers, loaded from a stored form offscreen,
// with a script runner in the form's own engine.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/core/session/refresh_manager.h"
#include "client/ui/connections/file_dialog.h"
#include "client/ui/records_mime_data.h"
#include "client/ui/scripting/glue/script_run.h"
#include "client/ui/userforms/functions/ufd_bound_rows.h"
#include "client/ui/userforms/functions/ufd_link_targets.h"
#include "client/ui/userforms/functions/ufd_refresh_events.h"
#include "client/ui/userforms/ufd_binding_rules.h"
#include "client/ui/userforms/ufd_form.h"
#include "client/ui/userforms/ufd_script_host.h"
#include "common/files/folders.h"
#include "common/text/base64.h"
#include "common/text/param_list.h"
#include "common/xml/xml_document.h"
#include "support/folder_roots.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace ufd_script_functions_test {

namespace fs = std::filesystem;

// A window whose file dialogs and boxes the test answers.
class TFunctionsForm : public TfrmUFDForm {
public:
    // An empty chosen list acts as a cancelled dialog. Otherwise all its names are returned, the
    // first also as the single file name. The filter is recorded even when the dialog is
    // cancelled.
    bool ExecuteFileDialog(TFileDialog& dialog) override {
        dialogFilters.push_back(dialog.Filter);
        multiSelect = dialog.MultiSelect;
        if (chosen.empty()) return false;
        dialog.Files = chosen;
        dialog.FileName = chosen.front();
        return true;
    }
    // Answers 1 at once. Questions and messages go into the same list as "text|detail", so SetUp
    // can tell from one list that loading showed neither.
    int AskUser(const std::string& text, const std::string&, int, const std::string& detail) override {
        boxes.push_back(text + "|" + detail);
        return 1;
    }
    void ShowMessage(uint8_t, const std::string& text, const std::string& detail) override {
        boxes.push_back(text + "|" + detail);
    }
    // Reports 0 without sending anything, so no server is needed.
    int SendCommand(const std::string&, const std::string&, const std::string&) override { return 0; }
    std::vector<std::string> chosen, dialogFilters, boxes;
    bool multiSelect = false;
};

// EDLINK has drag handlers and EDLINK2 has none, though both are mapped to the same relation, so
// the two differ only in that and in their position.
inline const char* const kDefinition = R"(object frmFunkce: TForm
  Caption = 'Funkce'
  object EDA: TEdit
    Left = 8
    Top = 8
    Width = 200
    Height = 21
  end
  object EDB: TEdit
    Left = 8
    Top = 36
    Width = 200
    Height = 21
  end
  object EDFILE: TEdit
    Left = 8
    Top = 64
    Width = 200
    Height = 21
  end
  object EDLINK: TEdit
    Left = 8
    Top = 92
    Width = 200
    Height = 21
    OnDragDrop = TargetDragDrop
    OnDragOver = TargetDragOver
  end
  object EDLINK2: TEdit
    Left = 8
    Top = 118
    Width = 200
    Height = 21
  end
  object P: TPanel
    Left = 220
    Top = 8
    Width = 120
    Height = 120
  end
  object IMG: TImage
    Left = 350
    Top = 8
    Width = 32
    Height = 32
  end
  object GRID: TAdvStringGrid
    Left = 8
    Top = 140
    Width = 300
    Height = 100
    ColCount = 3
    RowCount = 4
  end
end
)";

// The definition sits in a CDATA section, so it needs no escaping but must not contain "]]>". The
// element names under MAPPING have to match the control names of the definition.
inline std::string FunctionsTemplate() {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><FORM name=\"Funkce\" special=\"OBJFORM_CZ_1_1\" "
                       "langid=\"CZ\"><MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[") +
           kDefinition + "]]></MAIN><MAPPING><EDA source=\"OBJECT.NAME\"><NAME>Adam</NAME></EDA>"
           "<EDLINK source=\"RELATION.TARGET\" key_db=\"1\" key_id=\"-5\"><OREL_ID>4</OREL_ID><TARGET_DB>1</TARGET_DB><TARGET_ID>5</TARGET_ID></EDLINK>"
           "<EDLINK2 source=\"RELATION.TARGET\" key_db=\"1\" key_id=\"-5\"><OREL_ID>4</OREL_ID><TARGET_DB>1</TARGET_DB><TARGET_ID>5</TARGET_ID></EDLINK2></MAPPING></FORM>";
}

class FormScriptFunctions : public ::testing::Test {
protected:
    // The stored form the window loads.
    virtual std::string FormTemplate() const { return FunctionsTemplate(); }
    // Before the form loads (an open database, say).
    virtual void BeforeLoad() {}
    // The refresh manager is set before the form is created, and the error line is hooked up
    // before the form opens, so early errors are caught too.
    void SetUp() override {
        InitClientFolders();
        SetMainRefreshManager(&bus);
        form = std::make_unique<TFunctionsForm>();
        form->OnErrorLine = [this](const std::string& line) { errors.push_back(line); };
        form->OpenForm(nullptr, {1, 42}, {}, "Funkce", true, "U", "Funkce", "CZ");
        BeforeLoad();
        form->LoadFormFromStream("location=Funkce", FormTemplate());
        // Loading goes on by timer after the call returns. Without this wait a script could meet a
        // half-loaded form.
        ASSERT_TRUE(test::WaitUntil([&] { return form->TimerWaitTag == uwNone && !form->TimerWait.isActive(); }));
        ASSERT_TRUE(errors.empty()) << errors.front();
        ASSERT_TRUE(form->boxes.empty()) << form->boxes.front();
    }
    void TearDown() override {
        // The form goes first, while the refresh manager is still set, and only then is the
        // manager taken away.
        form.reset();
        SetMainRefreshManager(nullptr);
    }
    // Runs a script text in the window's main engine.
    void Run(const std::string& text) {
        // A script that throws fails the test here, but only this function is left: the test
        // itself goes on.
        ASSERT_NO_THROW(ExecuteScriptText(text, "PascalScript", {}, &form->Scripts().pasScript(), {}));
    }
    // The name must be that of a line edit on the form, such as EDA, because the result of the
    // search is used directly.
    std::string Text(const char* name) const { return form->findChild<QLineEdit*>(name)->text().toStdString(); }

    // Declared before the form, so it outlives the form even if TearDown did not release it.
    TRefreshManager bus;
    std::vector<std::string> errors;
    test::TempDir dir;
    std::unique_ptr<TFunctionsForm> form;
};

}  // namespace ufd_script_functions_test
}  // namespace kx
