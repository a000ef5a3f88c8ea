/*
 * Checks that component text becomes live Qt widgets and can be written back as text. A null
 * target pointer makes the reader create the component, which the test then owns, while a pointer
 * to an existing component is filled in place. The panel text serves both the creation test and
 * the round trip, so changing it affects both.
 */
#include "common/ui/model/component_stream.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>
#include <sstream>

#include "common/ui/model/component_model.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Mixes character codes, such as #237 for í and #382 for ž, with letters written directly as
// UTF-8, so both spellings are read.
const char* kPanel = R"(object pnlMain: TPanel
  Left = 10
  Top = 20
  Width = 300
  Height = 200
  Hint = 'Hlavn'#237' panel'
  object btnSave: TButton
    Caption = '&Ulo'#382'it'
    Font.Size = 14
    Font.Style = [fsBold]
    Enabled = False
  end
  object memNotes: TMemo
    Lines.Strings = (
      'první'
      'druhá')
  end
end
)";

TEST(ComponentStream, StringToComponentCreatesTheClassesItNames) {
    QObject* component = nullptr;
    StringToComponent(component, kPanel);
    // The created component has no parent to delete it. Its children go with it, so only the root
    // needs an owner.
    std::unique_ptr<QObject> owner(component);
    auto* panel = qobject_cast<QWidget*>(component);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ComponentClassName(panel), "TPanel");
    EXPECT_EQ(panel->geometry(), QRect(10, 20, 300, 200));
    EXPECT_EQ(panel->toolTip(), "Hlavní panel");
    auto* save = panel->findChild<QPushButton*>("btnSave");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), "&Uložit");
    EXPECT_EQ(save->font().pointSize(), 14);
    EXPECT_TRUE(save->font().bold());
    EXPECT_FALSE(save->isEnabled());
    auto* notes = panel->findChild<QPlainTextEdit*>("memNotes");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->toPlainText(), "první\ndruhá");

    QObject* button = nullptr;
    StringToComponent(button, "object btnAlone: TButton\n  Caption = 'Sám'\nend\n");
    std::unique_ptr<QObject> buttonOwner(button);
    ASSERT_NE(qobject_cast<QPushButton*>(button), nullptr);
    EXPECT_EQ(static_cast<QPushButton*>(button)->text(), "Sám");
}

TEST(ComponentStream, RoundTripsThroughTheTextForm) {
    QObject* component = nullptr;
    StringToComponent(component, kPanel);
    std::unique_ptr<QObject> owner(component);
    std::ostringstream out;
    ASSERT_TRUE(ComponentToTextStream(component, out));
    const std::string text = out.str();
    EXPECT_NE(text.find("object btnSave: TButton"), std::string::npos) << text;
    EXPECT_NE(text.find("Font.Style = [fsBold]"), std::string::npos) << text;
    // The four leading spaces match a property line of a child component, not the word anywhere in
    // the text.
    EXPECT_EQ(text.find("    Visible"), std::string::npos) << "only values that differ from a new component";

    test::TempDir dir;
    test::WriteFile(dir / "panel.txt", text);
    QObject* again = nullptr;
    ReadComponentFromFile(again, (dir / "panel.txt").string());
    std::unique_ptr<QObject> againOwner(again);
    std::ostringstream out2;
    ComponentToTextStream(again, out2);
    // Comparing the two texts covers every property that is written, without naming each one.
    EXPECT_EQ(out2.str(), text);
}

TEST(ComponentStream, ReadsIntoAnExistingComponent) {
    QWidget form;
    auto* label = new QLabel(&form);
    label->setObjectName("lblName");
    QObject* target = &form;
    StringToComponent(target, "object frm: TForm\n  object lblName: TLabel\n    Caption = 'Jméno'\n  end\nend\n");
    // The pointer must stay the same: the form is filled, not replaced. The single label counted
    // below shows that lblName was matched by name and no second label was created.
    EXPECT_EQ(target, &form);
    EXPECT_EQ(label->text(), "Jméno");
    EXPECT_EQ(form.findChildren<QLabel*>().size(), 1);
}

TEST(ComponentStream, ErrorsAreClear) {
    QObject* component = nullptr;
    EXPECT_THROW(StringToComponent(component, "object x: TNoSuchClass\nend\n"), EComponentError);
    EXPECT_THROW(StringToComponent(component, "object x: TButton\n  NoSuchProperty = 1\nend\n"), EComponentError);
    EXPECT_THROW(StringToComponent(component, "object x: TButton\n  Enabled = Maybe\nend\n"), EConvertError);
    EXPECT_THROW(StringToComponent(component, "object x: TButton\n"), EComponentTextError);
    // A failed read leaves the pointer null. The calls above share it and rely on this, since a
    // component left by one of them would turn the next into a read into an existing component.
    EXPECT_EQ(component, nullptr);
}

}  // namespace
}  // namespace kx
