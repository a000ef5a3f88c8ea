// Scripts over a form read from component text: published properties reach
// the widgets, events run script procedures, string lists, and widgets that
// die while a script holds them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>

#include "common/script_ui/script_widgets.h"
#include "common/ui/components/component_factory.h"

namespace kx::test {
namespace {

// The tests count on this layout. Five components in this order give ComponentCount 5 and make
// Components[1] the button; the combo box starts with one item, and the memo has two lines, so
// Lines[1] is 'two' and Lines[2] is the first index out of range. Adding or moving an object
// changes expected results.
constexpr const char* kForm = R"(object frmTest: TForm
  Caption = 'Zkouška'
  object Edit1: TEdit
    Text = 'a'
  end
  object Button1: TButton
    Caption = 'OK'
  end
  object CheckBox1: TCheckBox
    Caption = 'C'
  end
  object ComboBox1: TComboBox
    Items.Strings = (
      'a')
  end
  object Memo1: TMemo
    Lines.Strings = (
      'one'
      'two')
  end
end
)";

// Members are destroyed from the last to the first, so widgets goes before the engine it was built
// on and before the form. Keep that order when adding members. The Writeln handler holds this, so
// an instance has to stay where it was constructed.
struct FormScript {
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    TScriptEngine engine;
    std::unique_ptr<TScriptWidgets> widgets;
    // Grows over the whole life of the fixture and is not cleared by Run. Handlers that fire after
    // the script has ended append here as well, which the event test reads.
    std::string output;
    FormScript() {
        // The form is filled first, so its children exist when DeclareForm receives it; all
        // declarations are made before Run compiles a script that uses them.
        LoadComponentText(form.get(), kForm);
        engine.AddFunction("procedure Writeln(s: string);", [this](TScriptCall& c) { output += c.Arg(0).s + "\n"; });
        widgets = std::make_unique<TScriptWidgets>(engine);
        widgets->DeclareForm(form.get());
    }
    template <class W>
    W* Find(const char* name) {
        // Matches the object name and the widget type, and gives nullptr if no such child exists.
        // The tests of dead widgets use that to see that a widget is gone.
        return form->findChild<W*>(name);
    }
    // The result tells three endings apart: "compile: " and the messages, the output so far
    // followed by "run: " and the error, or the output alone. Because output comes before "run: ",
    // a test that finds "run: " at position 0 also shows that nothing was printed before the
    // failure.
    std::string Run(const std::string& text) {
        if (!engine.Compile(text)) return "compile: " + engine.MessagesText();
        if (!engine.Execute()) return output + "run: " + engine.Error().message;
        return output;
    }
};

struct Case {
    const char* script;
    const char* output;
};

TEST(ScriptWidgetsForm, ScriptsReadAndWriteTheWidgets) {
    const Case cases[] = {
        {"Edit1.Text := 'x'; Writeln(Edit1.Text);", "x\n"},
        {"procedure Clicked(Sender: TObject); begin Writeln('clicked ' + TButton(Sender).Caption); end;\n"
         "begin Button1.OnClick := @Clicked; Button1.Click; end.",
         "clicked OK\n"},
        {"CheckBox1.Checked := not CheckBox1.Checked; if CheckBox1.Checked then Writeln('on');", "on\n"},
        {"ComboBox1.Items.Add('b'); ComboBox1.ItemIndex := 1; Writeln(ComboBox1.Text + IntToStr(ComboBox1.Items.Count));",
         "b2\n"},
        {"Writeln(IntToStr(Memo1.Lines.Count) + Memo1.Lines[1]);", "2two\n"},
        {"var l: TStringList; begin l := TStringList.Create; l.Values['k'] := 'v'; l.Add('z'); "
         "Writeln(l.Values['K'] + l[1] + IntToStr(l.IndexOf('Z'))); l.Free; end.",
         "vz1\n"},
        {"Self.Caption := Self.Caption + '!'; Writeln(Self.Caption);", "Zkouška!\n"},
        {"Writeln(Self.FindComponent('edit1').Name + IntToStr(Self.ComponentCount) + Edit1.Owner.Name);",
         "Edit15frmTest\n"},
        {"Writeln(Self.Components[1].ClassName + ' ' + Edit1.Owner.ClassName);", "TButton TForm\n"},
        {"Edit1.Enabled := False; Edit1.Width := 77; Edit1.Hint := 'h'; "
         "Writeln(IntToStr(Ord(Edit1.Enabled)) + IntToStr(Edit1.Width) + Edit1.Hint);",
         "077h\n"},
    };
    for (const Case& c : cases) {
        // The scripts change the form, so each case starts from a new one.
        FormScript f;
        EXPECT_EQ(f.Run(c.script), c.output) << c.script;
    }
}

TEST(ScriptWidgetsForm, AnIndexOutsideAListIsAScriptErrorInTheUsersLanguage) {
    // Index 2 is the first one past the two memo lines and catches an off-by-one check; the others
    // cover a negative index on writing, a deletion and the component list. The rejected index
    // must appear in the message.
    const Case cases[] = {
        {"Writeln(Memo1.Lines[2]);", "run: Index seznamu je mimo rozsah (2)."},
        {"Memo1.Lines[-1] := 'x';", "run: Index seznamu je mimo rozsah (-1)."},
        {"Memo1.Lines.Delete(5);", "run: Index seznamu je mimo rozsah (5)."},
        {"Writeln(Self.Components[9].Name);", "run: Index seznamu je mimo rozsah (9)."},
    };
    for (const Case& c : cases) {
        FormScript f;
        EXPECT_EQ(f.Run(c.script), c.output) << c.script;
    }
}

// Reads the values back through Qt, which would expose a setter and getter that agree only with
// each other.
TEST(ScriptWidgetsForm, WidgetsHoldWhatTheScriptWrote) {
    FormScript f;
    // An empty result means compiled, run to the end and nothing printed.
    ASSERT_EQ(f.Run("Edit1.Text := 'x'; CheckBox1.Checked := True; ComboBox1.Items.Add('b'); ComboBox1.ItemIndex := 1;"),
              "");
    EXPECT_EQ(f.Find<QLineEdit>("Edit1")->text(), "x");
    EXPECT_TRUE(f.Find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(f.Find<QComboBox>("ComboBox1")->currentText(), "b");
}

TEST(ScriptWidgetsForm, OnlyMappedPropertiesAreReachable) {
    // objectName is a real Qt property and Caption works on the button, yet on Edit1 both must
    // already be refused by the compiler, not at run time.
    for (const char* script : {"Edit1.StyleSheet := 'x';", "Writeln(Edit1.objectName);", "Edit1.Caption := 'x';"}) {
        FormScript f;
        const std::string out = f.Run(script);
        EXPECT_EQ(out.rfind("compile: ", 0), 0u) << script << " -> " << out;
    }
}

// Events by name: the host raises them after the script ends, and each runs
// the procedure the script assigned, the focus events from the event loop.
TEST(ScriptWidgetsForm, EventsAssignedByNameRunWhenTheWidgetRaisesThem) {
    FormScript f;
    // The script only assigns handlers, so it prints nothing. The procedures must stay callable
    // after Execute has returned.
    ASSERT_EQ(f.Run("procedure Said(Sender: TObject); begin Writeln(TControl(Sender).Name); end;\n"
                    "procedure Changed(Sender: TObject); begin Writeln('changed ' + TComponent(Sender).Name); end;\n"
                    "begin Edit1.OnDblClick := @Said; Edit1.OnEnter := @Said; Edit1.OnExit := @Said; "
                    "Memo1.OnChange := @Changed; ComboBox1.OnChange := @Changed; Self.OnClick := @Said; end."),
              "");
    auto* edit = f.Find<QLineEdit>("Edit1");
    QTest::mouseDClick(edit, Qt::LeftButton);
    // sendEvent delivers at once and does not take ownership, so events on the stack are fine;
    // postEvent would need them on the heap.
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QCoreApplication::sendEvent(edit, &in);
    QCoreApplication::sendEvent(edit, &out);
    EXPECT_EQ(f.output, "Edit1\n") << "the focus handlers wait for the event loop";
    QCoreApplication::processEvents();
    f.Find<QPlainTextEdit>("Memo1")->setPlainText("x");
    // Adding to a combo box that already has an item leaves the current index alone, so only the
    // next call counts as a change and one "changed ComboBox1" line is expected.
    f.Find<QComboBox>("ComboBox1")->addItem("b");
    f.Find<QComboBox>("ComboBox1")->setCurrentIndex(1);
    QTest::mouseClick(f.form.get(), Qt::LeftButton);
    // The three Edit1 lines are the double click, then enter and exit from the event loop.
    EXPECT_EQ(f.output, "Edit1\nEdit1\nEdit1\nchanged Memo1\nchanged ComboBox1\nfrmTest\n");
}

TEST(ScriptWidgetsForm, EventsAControlDoesNotRaiseAreRefused) {
    // OnChange is accepted for the memo and the combo box in the test above, so the refusal
    // depends on the kind of control.
    const Case cases[] = {
        {"procedure P(Sender: TObject); begin end;\nbegin Button1.OnChange := @P; end.", "compile: "},
        {"procedure P(Sender: TObject); begin end;\nbegin Self.OnChange := @P; end.", "compile: "},
    };
    for (const Case& c : cases) {
        FormScript f;
        EXPECT_EQ(f.Run(c.script).rfind(c.output, 0), 0u) << c.script;
    }
}

TEST(ScriptWidgetsObjects, DeadWidgetsAreScriptErrors) {
    {
        FormScript f;
        EXPECT_EQ(f.Run("Edit1.Free; Writeln(Edit1.Text);").rfind("run: Invalid object", 0), 0u);
        // The widget must be gone as soon as Run returns; a deletion left to the event loop would
        // fail here.
        EXPECT_EQ(f.Find<QLineEdit>("Edit1"), nullptr);
    }
    {
        FormScript f;
        // Added after the form was declared but before Run compiles the script that calls it. The
        // script copies Edit1 to e first, so the access after the deletion goes through a variable
        // that still refers to the dead widget.
        f.engine.AddFunction("procedure HostDeletes;", [&f](TScriptCall&) { delete f.Find<QLineEdit>("Edit1"); });
        const std::string out = f.Run("var e: TEdit; begin e := Edit1; HostDeletes; Writeln(e.Text); end.");
        EXPECT_EQ(out.rfind("run: Invalid object", 0), 0u) << out;
    }
    {
        FormScript f;
        // The list belongs to the memo: a reference to Lines taken earlier must become invalid
        // together with its widget.
        const std::string out =
            f.Run("var l: TStrings; begin l := Memo1.Lines; Memo1.Free; Writeln(IntToStr(l.Count)); end.");
        EXPECT_EQ(out.rfind("run: Invalid object", 0), 0u) << out;
    }
}

TEST(ScriptWidgetsObjects, CastsToAnotherKindOfObjectAreScriptErrors) {
    // The compiler accepts these casts, and the mismatch shows only when the object is used. They
    // go from list to widget, from widget to list and from the form to a string list.
    for (const char* script : {"Writeln(TEdit(Memo1.Lines).Text);", "Writeln(IntToStr(TStrings(Edit1).Count));",
                               "Writeln(TStringList(Self).Text);"}) {
        FormScript f;
        const std::string out = f.Run(script);
        EXPECT_EQ(out.rfind("run: Invalid object", 0), 0u) << script << " -> " << out;
    }
}

TEST(ScriptWidgetsObjects, AHandlerFailureFailsTheClickingScript) {
    FormScript f;
    const std::string out = f.Run(
        "procedure Clicked(Sender: TObject); begin raise Exception.Create('no'); end;\n"
        "begin Button1.OnClick := @Clicked; Button1.Click; Writeln('after'); end.");
    // Equality with the whole result shows that 'after' was never printed: the exception leaves
    // the handler, passes through Click and ends the calling script with its own message.
    EXPECT_EQ(out, "run: no");
}

}  // namespace
}  // namespace kx::test
