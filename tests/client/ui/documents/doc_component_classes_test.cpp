/*
 * Builds a form from its stored text and checks that the document frames, the player and the
 * barcode come out as real components, not placeholders. The component registry is shared by the
 * whole process, so a guard object registers the client's classes for the length of the test and
 * then puts the placeholders back.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "client/ui/client_component_classes.h"
#include "client/ui/documents/doc_cmm.h"
#include "client/ui/documents/doc_text.h"
#include "client/ui/documents/media/doc_media.h"
#include "client/ui/documents/media/media_player.h"
#include "client/ui/documents/ole/doc_ole.h"
#include "client/ui/documents/rtf/doc_rtf.h"
#include "client/ui/documents/values/barcode_component.h"
#include "common/files/component_text.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/components/component_placeholders.h"
#include "common/ui/components/component_registry.h"
#include "common/ui/model/component_model.h"

namespace kx {
namespace {

// The registry is the process's: the placeholders that the client's
// registration replaces come back afterwards, as other tests expect them.
class TClientClassesRegistered {
public:
    TClientClassesRegistered() {
        // Runs before the registration, while the placeholders can still be told apart. A class
        // that is already real is not noted, so the destructor does not turn it into a
        // placeholder.
        for (const std::string& name : PlaceholderClassNames())
            if (const TComponentClass* c = FindFormComponentClass(name); c && c->Placeholder) placeholders_.push_back(name);
        RegisterClientComponentClasses();
    }
    ~TClientClassesRegistered() {
        for (const std::string& name : placeholders_) RegisterPlaceholderClass(name);
    }

private:
    std::vector<std::string> placeholders_;
};

TEST(DocFrame, StoredFormsMakeThePerKindFramesAndThePlayer) {
    // The guard needs a name: an unnamed temporary would be destroyed at the end of this statement
    // and restore the placeholders before the form is loaded.
    const TClientClassesRegistered registered;
    const std::pair<const char*, const char*> classes[] = {
        {"TfrmDocText", "fraText"}, {"TfrmDocRtf", "fraRtf"},      {"TfrmDocCmm", "fraCmm"},
        {"TfrmDocMedia", "fraMedia"}, {"TfrmDocOle", "fraOle"},    {"TMediaPlayer2", "mpPlayer"},
        {"TBarcode", "bcCode"},
    };
    std::string form = "object frmDoc: TfrmUFDForm\n  ClientWidth = 400\n  ClientHeight = 300\n";
    for (const auto& [cls, name] : classes)
        form += std::string("  object ") + name + ": " + cls + "\n    Left = 8\n    Top = 8\n    Width = 100\n"
                "    Height = 50\n  end\n";
    form += "end\n";
    QWidget root;
    LoadComponentText(&root, form);
    for (const auto& [cls, name] : classes) {
        QObject* made = FindComponent(&root, name);
        ASSERT_TRUE(made) << name;
        // A placeholder would also be found by name, so finding the component is not enough.
        EXPECT_FALSE(qobject_cast<TComponentPlaceholder*>(made)) << cls;
        EXPECT_EQ(StoredClassName(made), cls);
    }
    EXPECT_TRUE(qobject_cast<TfrmDocText*>(FindComponent(&root, "fraText")));
    EXPECT_TRUE(qobject_cast<TMediaPlayer2*>(FindComponent(&root, "mpPlayer")));
    EXPECT_TRUE(qobject_cast<TBarcode*>(FindComponent(&root, "bcCode")));
}

}  // namespace
}  // namespace kx
