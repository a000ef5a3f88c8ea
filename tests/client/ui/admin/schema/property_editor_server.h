#pragma once
// The property editor's tests against the server: an editor opened on a
// stored property and waited for, a name typed, and a window closed at once.
#include <gtest/gtest.h>

#include <algorithm>

#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>

#include "client/ui/admin/schema/property_editor.h"
#include "client/ui/admin/schema/schema_editor_server.h"

namespace kx::test {

class PropertyEditorServerBase : public SchemaEditorServer {
protected:
    static void CloseNow(QPointer<TfrmProperty>& editor) {
        if (!editor) return;
        editor->Closing = true;
        editor->Close();
        delete editor.data();
    }
    TfrmProperty* OpenLoaded(TConnectionRec* connection, const TRPL_KEY& key) {
        return WaitLoaded(ShowPropertyEditor(nullptr, 1, connection, {}, &key), connection);
    }
    static void TypeName(TfrmProperty* editor, const char* name) {
        editor->edName->setText(QString::fromUtf8(name));
        editor->edName->textEdited(editor->edName->text());
    }
    static std::vector<std::string> ShownValues(TfrmProperty* editor) {
        std::vector<std::string> values;
        for (int i = 0; i < editor->vstValues->topLevelItemCount(); ++i)
            if (!editor->vstValues->topLevelItem(i)->isHidden())
                values.push_back(editor->vstValues->topLevelItem(i)->text(0).toStdString());
        return values;
    }
    // Whether a command of that name went out since the test began.
    bool Sent(const std::string& line) const { return std::find(sent.begin(), sent.end(), line) != sent.end(); }
};

}  // namespace kx::test
