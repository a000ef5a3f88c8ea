// The property inspector over designed components: the rows and editors a
// component's mapped properties get, common properties of several,
// refused values, Esc, translations and what a change writes back.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "common/ui/designer/design_fixture.h"
#include "common/text/text_case.h"
#include "common/ui/designer/property_inspector.h"

namespace kx {

// A runtime window stand-in: its handler counts.
class TRecalcCountingHost : public QWidget {
    Q_OBJECT
public:
    int Recalculated = 0;
public slots:
    // The name has to match the OnChange value in the form text of SettingAValueRunsNoHandler.
    // Being a slot of a Q_OBJECT class makes it reachable by name, which is also why the .moc is
    // included at the end.
    void RecalcComponents() { ++Recalculated; }
};

namespace {

using namespace design_test;

// The last "end" closes the form itself, so inserting before it makes the menu a direct child of
// the form and not of the control written last.
const std::string kMenuForm = std::string(kPlainForm).insert(std::string(kPlainForm).rfind("end"),
                                                             "  object pmEdit: TPopupMenu\n    Left = 8\n    Top = 8\n  end\n");

// Form is declared before Inspector and so destroyed after it: the inspector doesn't outlive the
// components it was given. The root is set before the objects, in the order the other tests here
// use too.
struct TInspected {
    TDesigned Form{kMenuForm};
    TPropertyInspector Inspector;
    explicit TInspected(const std::vector<const char*>& names) {
        Inspector.SetRoot(Form.Root.get());
        std::vector<QObject*> objects;
        // W finds widgets only. A name it doesn't know, such as that of the popup menu, is looked
        // up among all designed components.
        for (const char* n : names) objects.push_back(Form.W(n) ? Form.W(n) : FindDesignedComponent(Form.Root.get(), n));
        Inspector.SetObjects(objects);
        Inspector.resize(300, 600);
        Inspector.show();
    }
    // Negative when the selection has no such row, which is how the tests check that a property is
    // hidden or not common.
    int Row(const char* name) const { return Inspector.RowOf(name); }
    QString Value(const char* name) const { return Inspector.RowValue(Row(name)); }
};

// Collects the item data, not the visible texts: the data holds the stored names even when the
// texts are translated. A widget that is no combo box gives an empty list, so a wrong editor fails
// the comparison instead of crashing.
std::vector<std::string> ComboData(QWidget* w) {
    std::vector<std::string> out;
    if (auto* c = qobject_cast<QComboBox*>(w))
        for (int i = 0; i < c->count(); ++i) out.push_back(FromQString(c->itemData(i).toString()));
    return out;
}

TEST(PropertyInspectorRows, AnEditShowsItsMappedPropertiesSortedWithTheirEditors) {
    TInspected in({"edtName"});
    struct Case {
        const char* name;
        TValueKind kind;
        const char* editorClass;
        const char* value;
    };
    const Case cases[] = {
        {"Name", TValueKind::Text, "QLineEdit", "edtName"},
        {"Left", TValueKind::Integer, "QLineEdit", "16"},
        {"Text", TValueKind::Text, "QLineEdit", ""},
        {"Visible", TValueKind::Boolean, "QComboBox", "True"},
        {"Align", TValueKind::Enumeration, "QComboBox", ""},
        {"Anchors", TValueKind::Set, "QLineEdit", ""},
        {"Color", TValueKind::Colour, "QComboBox", ""},
        {"Font.Name", TValueKind::Font, "QLineEdit", ""},
        {"PopupMenu", TValueKind::Reference, "QComboBox", ""},
        {"Tag", TValueKind::Integer, "QLineEdit", ""},
    };
    for (const Case& c : cases) {
        const int row = in.Row(c.name);
        ASSERT_GE(row, 0) << c.name;
        EXPECT_EQ(c.kind, in.Inspector.RowProperty(row).Kind) << c.name;
        // An empty value in the table means "not checked here", not that the row must be blank.
        if (*c.value) EXPECT_EQ(c.value, in.Inspector.RowValue(row).toStdString()) << c.name;
        QWidget* editor = in.Inspector.EditRow(row);
        ASSERT_TRUE(editor) << c.name;
        EXPECT_STREQ(c.editorClass, editor->metaObject()->className()) << c.name;
        // Esc closes the editor without a commit, so opening one row after another leaves the
        // component as it was.
        QTest::keyClick(editor, Qt::Key_Escape);
    }
    EXPECT_EQ((std::vector<std::string>{"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}),
              ComboData(in.Inspector.EditRow(in.Row("Align"))));
    // The list offers components of the fitting class only: pmEdit is there, but not the button,
    // the edits or the panel of the same form.
    EXPECT_EQ(std::vector<std::string>{"pmEdit"}, ComboData(in.Inspector.EditRow(in.Row("PopupMenu"))));
    // Sorted by name.
    for (int row = 1; row < in.Inspector.RowCount(); ++row)
        EXPECT_LT(AsciiUpperCase(in.Inspector.RowProperty(row - 1).Name), AsciiUpperCase(in.Inspector.RowProperty(row).Name));
    // The tests use one row number for both the inspector and its table, so the two counts must
    // agree. The strict comparison above also rules out the same name twice.
    EXPECT_EQ(in.Inspector.RowCount(), in.Inspector.Table()->rowCount());
}

TEST(PropertyInspectorRows, SeveralEditsShowTheirCommonPropertiesBlankWhereTheyDiffer) {
    TInspected in({"edtName", "edtInner"});
    // A name belongs to one component, so it isn't offered for a selection of two.
    EXPECT_LT(in.Row("Name"), 0);
    // Both are 21 high, so the common value shows. Left and Tag differ between the two, edtInner
    // carrying Tag 7, and stay blank.
    EXPECT_EQ("21", in.Value("Height").toStdString());
    EXPECT_EQ("", in.Value("Left").toStdString());
    EXPECT_EQ("", in.Value("Tag").toStdString());
    // One call changes every selected component, as the two heights below show.
    ASSERT_TRUE(in.Inspector.SetValue("Height", "24"));
    EXPECT_EQ(24, in.Form.W("edtName")->height());
    EXPECT_EQ(24, in.Form.W("edtInner")->height());
    // An edit and a panel share no Text.
    TInspected mixed({"edtName", "pnlBox"});
    EXPECT_LT(mixed.Row("Text"), 0);
    EXPECT_GE(mixed.Row("Left"), 0);
}

TEST(PropertyInspectorValues, AValueThatDoesNotConvertIsRefusedAndEscRestores) {
    TInspected in({"edtName"});
    struct Case {
        const char* name;
        const char* text;
    };
    // Besides texts of the wrong type, the table has values that are well formed but don't fit: a
    // name already taken, a name starting with a digit, and a reference to a component that is no
    // popup menu. One unknown member refuses the whole set, though akLeft alone would do.
    const Case refused[] = {{"Left", "abc"}, {"Visible", "maybe"}, {"Align", "alMiddle"},
                            {"Anchors", "[akLeft, akNowhere]"}, {"Color", "clNoSuchColour"}, {"Name", "btnOK"},
                            {"Name", "9lives"}, {"PopupMenu", "btnOK"}};
    for (const Case& c : refused) {
        const QString before = in.Value(c.name);
        EXPECT_FALSE(in.Inspector.SetValue(c.name, c.text)) << c.name;
        EXPECT_EQ(before, in.Value(c.name)) << c.name;
        // The message has to quote the refused text, so that the user sees which input was meant.
        EXPECT_NE(-1, in.Inspector.Message().indexOf(c.text)) << c.name << ": " << FromQString(in.Inspector.Message());
    }
    // Checks the widget itself, since a row could show the old value while the component had
    // already moved.
    EXPECT_EQ(QPoint(16, 16), in.Form.W("edtName")->pos());
    // Through the editor: Enter commits (and is refused), Esc restores.
    QWidget* editor = in.Inspector.EditRow(in.Row("Left"));
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
    qobject_cast<QLineEdit*>(editor)->setText("abc");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor commits from the event loop
    EXPECT_EQ(16, in.Form.W("edtName")->x());
    EXPECT_NE(-1, in.Inspector.Message().indexOf("abc"));
    editor = in.Inspector.EditRow(in.Row("Left"));
    qobject_cast<QLineEdit*>(editor)->setText("40");
    QTest::keyClick(editor, Qt::Key_Escape);
    // Gives a commit that might still be queued the chance to run, so that the checks below would
    // catch an Esc that saved the 40 after all.
    QApplication::processEvents();
    EXPECT_EQ(16, in.Form.W("edtName")->x());
    EXPECT_EQ("16", in.Value("Left").toStdString());
    editor = in.Inspector.EditRow(in.Row("Left"));
    qobject_cast<QLineEdit*>(editor)->setText("40");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor commits from the event loop
    EXPECT_EQ(40, in.Form.W("edtName")->x());
    // An accepted value also clears the message left by the refused "abc".
    EXPECT_TRUE(in.Inspector.Message().isEmpty());
}

// A number the property cannot hold is refused as a text that is no number
// is, not cut to the nearest one it can.
TEST(PropertyInspectorValues, ANumberOutsideThePropertysRangeIsRefusedAsAnIllFormedOne) {
    TInspected in({"edtName"});
    struct Case {
        const char* name;
        const char* text;
    };
    // The limits, each tried one step outside: sizes take 0 to 32767, positions -32768 to 32767,
    // Tag a signed 32-bit number. "$" starts a hexadecimal number, so $100000000 needs 33 bits,
    // and a bare "$" has no digits. Trailing letters, an exponent, a doubled sign and an empty
    // text are refused too.
    const Case refused[] = {
        {"Width", "99999999999"}, {"Width", "32768"},  {"Width", "-1"},           {"Height", "40000"},
        {"Left", "32768"},        {"Left", "-32769"},  {"Top", "99999999999999999999"},
        {"Tag", "2147483648"},    {"Tag", "-2147483649"}, {"TabOrder", "$100000000"}, {"Color", "99999999999"},
        {"Width", "12abc"},       {"Width", ""},       {"Width", "1e3"},          {"Width", "$"},
        {"Tag", "--1"},
    };
    for (const Case& c : refused) {
        const QString before = in.Value(c.name);
        EXPECT_FALSE(in.Inspector.SetValue(c.name, c.text)) << c.name << " " << c.text;
        EXPECT_EQ(before, in.Value(c.name)) << c.name << " " << c.text;
        // The whole message is compared, so a number out of range and a text that is no number
        // must give the very same wording.
        EXPECT_EQ(in.Inspector.Message().toStdString(),
                  "Hodnotu \"" + std::string(c.text) + "\" nelze přiřadit vlastnosti " + c.name + ".")
            << c.name << " " << c.text;
    }
    // Still the size from the form: none of the refused widths was cut to 32767 or 0.
    EXPECT_EQ(QSize(121, 21), in.Form.W("edtName")->size());
    // The limits themselves are accepted. A colour may use all 32 bits: $FF000005 is 4278190085,
    // more than Tag could hold. The rows run in order on one component and leave Width at 0 and
    // Left at -32768, which the checks below rely on.
    const Case taken[] = {{"Width", "32767"}, {"Left", "-32768"}, {"Tag", "-2147483648"},
                          {"Tag", "$7FFFFFFF"}, {"Color", "$FF000005"}, {"Width", "0"}};
    for (const Case& c : taken) {
        EXPECT_TRUE(in.Inspector.SetValue(c.name, c.text)) << c.name << " " << c.text;
        EXPECT_TRUE(in.Inspector.Message().isEmpty()) << c.name << " " << c.text;
    }
    EXPECT_EQ(-32768, in.Form.W("edtName")->x());
    // Typed into the editor, the same message shows and the width stays.
    QWidget* editor = in.Inspector.EditRow(in.Row("Width"));
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
    qobject_cast<QLineEdit*>(editor)->setText("99999999999");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor commits from the event loop
    // 0 is the last accepted width from the table above, not the width in the form.
    EXPECT_EQ(0, in.Form.W("edtName")->width());
    EXPECT_EQ("0", in.Value("Width").toStdString());
    EXPECT_EQ(in.Inspector.Message().toStdString(), "Hodnotu \"99999999999\" nelze přiřadit vlastnosti Width.");
}

TEST(PropertyInspectorValues, ColourAsBlueNumberShowsBlue) {
    TInspected in({"edtName"});
    // The stored number has blue in the high byte and red in the low one, $00BBGGRR, so $00FF0000
    // is RGB 0, 0, 255. Reading it as RRGGBB would show red.
    ASSERT_TRUE(in.Inspector.SetValue("Color", "$00FF0000"));
    EXPECT_EQ(QColor(0, 0, 255), in.Form.W("edtName")->palette().color(QPalette::Base));
    // Column 1 holds the value and column 0 the caption. The decoration is the colour sample next
    // to the text.
    const QTableWidgetItem* cell = in.Inspector.Table()->item(in.Row("Color"), 1);
    EXPECT_EQ(QColor(0, 0, 255), cell->data(Qt::DecorationRole).value<QColor>());
    // A number that has a named constant is shown by that name, though it was typed as a number.
    EXPECT_EQ("clBlue", in.Value("Color").toStdString());
    ASSERT_TRUE(in.Inspector.SetValue("Color", "clRed"));
    EXPECT_EQ(QColor(255, 0, 0), in.Form.W("edtName")->palette().color(QPalette::Base));
    EXPECT_EQ("clRed", in.Value("Color").toStdString());
}

TEST(PropertyInspectorValues, AChangeWritesBackTheTextChangedOnlyInThatProperty) {
    struct Case {
        const char* name;
        const char* value;
        const char* line;  // the one line that differs
    };
    // Some values are written in another form than typed: the set gets a space after each comma,
    // "á" becomes its character code 225 outside the quotes, and a colour without a name is
    // written in decimal, $00123456 being 1193046.
    const Case cases[] = {
        {"Left", "24", "Left = 24"},
        {"Align", "alClient", "Align = alClient"},
        {"Anchors", "[akLeft,akTop,akRight]", "Anchors = [akLeft, akTop, akRight]"},
        {"Tag", "5", "Tag = 5"},
        {"Text", "Jan Novák", "Text = 'Jan Nov'#225'k'"},
        {"Font.Style", "[fsBold]", "Font.Style = [fsBold]"},
        {"Color", "$00FF0000", "Color = clBlue"},
        {"Color", "$00123456", "Color = 1193046"},
    };
    for (const Case& c : cases) {
        // A new form for each row, so that "before" is the untouched text and no earlier change
        // shows up in the difference.
        TInspected in({"edtName"});
        const std::string before = in.Form.Text();
        ASSERT_TRUE(in.Inspector.SetValue(c.name, c.value)) << c.name << ": " << FromQString(in.Inspector.Message());
        const std::string after = in.Form.Text();
        EXPECT_NE(std::string::npos, after.find(c.line)) << after;
        const std::string stem = std::string(c.name) + " = ";
        // The property's own lines are left out on both sides, because the line may be changed,
        // like Left, or newly added. All other text has to be identical. The four spaces are the
        // indent of a property in a control directly on the form.
        EXPECT_EQ(WithoutLines(before, {"    " + stem}), WithoutLines(after, {"    " + stem})) << c.name;
        // And the written text reads back to the same value.
        TDesigned again(after);
        EXPECT_EQ(after, again.Text());
    }
}

TEST(PropertyInspectorLook, HiddenPropertiesCaptionColoursAndTranslations) {
    TInspected in({"edtName"});
    in.Inspector.SetHiddenProperties("TEdit", {"Tag", "Cursor"});
    EXPECT_LT(in.Row("Tag"), 0);
    EXPECT_LT(in.Row("Cursor"), 0);
    // The hidden list goes by class, so what is hidden for a button still shows for an edit.
    in.Inspector.SetHiddenProperties("TButton", {"Left"});
    EXPECT_GE(in.Row("Left"), 0);
    // The property name is matched without regard to case: "hint" colours the row Hint.
    in.Inspector.SetCaptionColour("hint", QColor(0, 0x80, 0));
    EXPECT_EQ(QColor(0, 0x80, 0), in.Inspector.RowCaptionColour(in.Row("Hint")));
    EXPECT_EQ(QColor(0, 0x80, 0), in.Inspector.Table()->item(in.Row("Hint"), 0)->foreground().color());
    // An invalid colour means that none was set for this row.
    EXPECT_FALSE(in.Inspector.RowCaptionColour(in.Row("Left")).isValid());
    TInspectorTranslations t;
    // Captions are keyed by property. Values are keyed by property and then by stored name, so a
    // translation of alClient applies to Align alone.
    t.Names["Align"] = "Zarovnání";
    t.Values["Align"]["alClient"] = "Celá plocha";
    in.Inspector.SetTranslations(t);
    const int row = in.Row("Align");
    EXPECT_EQ("Zarovnání", in.Inspector.RowCaption(row).toStdString());
    auto* list = qobject_cast<QComboBox*>(in.Inspector.EditRow(row));
    ASSERT_TRUE(list);
    // The item is found by its data, which keeps the stored name while the visible text is
    // translated.
    const int client = list->findData(QString("alClient"));
    EXPECT_EQ("Celá plocha", list->itemText(client).toStdString());
    list->setCurrentIndex(client);
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ("Celá plocha", in.Value("Align").toStdString());
    // The translation is for display only. Writing "Celá plocha" into the form would give a value
    // that Align doesn't know.
    EXPECT_NE(std::string::npos, in.Form.Text().find("Align = alClient"));
    in.Inspector.SetTranslations({});
    // Without translations the row goes back to the stored name, which is what the component has
    // held all along.
    EXPECT_EQ("alClient", in.Value("Align").toStdString());
}

TEST(PropertyInspectorValues, ListsPicturesAndReferencesWriteTheirStoredNotation) {
    // Both components go in before the form's closing "end". The memo and the image bring the two
    // kinds of property that the edits don't have, a list of lines and picture data.
    const std::string form = std::string(kMenuForm).insert(
        std::string(kMenuForm).rfind("end"),
        "  object mmNote: TMemo\n    Left = 8\n    Top = 240\n    Width = 100\n    Height = 40\n    TabOrder = 3\n  end\n"
        "  object imgLogo: TImage\n    Left = 120\n    Top = 240\n    Width = 32\n    Height = 32\n  end\n");
    TDesigned d(form);
    TPropertyInspector inspector;
    inspector.SetRoot(d.Root.get());
    inspector.SetObjects({d.W("mmNote")});
    ASSERT_EQ(TValueKind::Lines, inspector.RowProperty(inspector.RowOf("Lines.Strings")).Kind);
    ASSERT_TRUE(inspector.SetValue("Lines.Strings", "první\ndruhý"));
    // A row has a single line, so the lines of the list are joined with " | " for display. The
    // value itself keeps its line breaks.
    EXPECT_EQ("první | druhý", inspector.RowValue(inspector.RowOf("Lines.Strings")).toStdString());
    ASSERT_TRUE(inspector.SetValue("PopupMenu", "pmEdit"));
    inspector.SetObjects({d.W("imgLogo")});
    QTemporaryDir dir;
    const QString png = dir.filePath("logo.png");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(png));
    ASSERT_TRUE(inspector.SetPicture("Picture.Data", FromQString(png))) << FromQString(inspector.Message());
    // The missing file is tried after the good one, so the picture data found in the text below
    // also shows that a failed load leaves the earlier picture in place.
    EXPECT_FALSE(inspector.SetPicture("Picture.Data", FromQString(dir.filePath("missing.png"))));
    const std::string text = d.Text();
    // One quoted string per line inside the parentheses, with "í" and "ý" written as the codes 237
    // and 253.
    EXPECT_NE(std::string::npos, text.find("Lines.Strings = (\n      'prvn'#237\n      'druh'#253)")) << text;
    EXPECT_NE(std::string::npos, text.find("PopupMenu = pmEdit"));
    // The search starts at imgLogo, so picture data of a component written earlier can't satisfy
    // it.
    EXPECT_NE(std::string::npos, text.find("Picture.Data = {", text.find("object imgLogo")));
    TDesigned back(text);
    EXPECT_EQ(text, back.Text());
}

TEST(PropertyInspectorValues, SettingAValueRunsNoHandler) {
    const char* form = R"(object frmX: TForm
  object edtA: TEdit
    Left = 8
    Top = 8
    Width = 80
    Height = 21
    OnChange = RecalcComponents
  end
end
)";
    auto* host = new TRecalcCountingHost;
    TDesigned d(form, host);
    // The handler must be bound before the count means anything: with no binding, the zero below
    // would hold for the wrong reason.
    ASSERT_EQ("RecalcComponents", BoundHandler(d.W("edtA"), "OnChange"));
    TPropertyInspector inspector;
    inspector.SetRoot(d.Root.get());
    inspector.SetObjects({d.W("edtA")});
    ASSERT_TRUE(inspector.SetValue("Text", "nový"));
    EXPECT_EQ(0, host->Recalculated);
    EXPECT_EQ("nový", inspector.RowValue(inspector.RowOf("Text")).toStdString());
}

}  // namespace
}  // namespace kx

#include "property_inspector_test.moc"
