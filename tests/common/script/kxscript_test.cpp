// The test program kxscript: check, compile failures, run-time errors and
// limits, with their exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/fb_test_db.h"

namespace kx::test {
namespace {

// Gives each test a folder of its own, named after the process id and the test, so that test
// processes running side by side do not share files. The folder and the scripts in it are removed
// after the test.
class KxScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("kxscript_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Writes a numbered file, so one test can hold several at once; form texts go through here
    // too. Binary mode keeps the line ends as given. The stream is a temporary that closes at the
    // end of its statement, so the file is complete before another process opens it.
    std::string Script(const std::string& text) {
        const std::filesystem::path path = dir_ / ("s" + std::to_string(++count_) + ".pas");
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Puts the program's path in front of the arguments. The output holds the error stream as
    // well: the usage text, which the program writes to std::cerr, is looked for in it below.
    static ProcessResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), KX_KXSCRIPT);
        return RunProcess(args);
    }

    std::filesystem::path dir_;
    int count_ = 0;
};

TEST_F(KxScript, CheckPrintsTheMessages) {
    ProcessResult r = Run({"check", Script("begin\n  x := 1;\nend.\n")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "[Error] (2:3): Unknown identifier 'x'\n");
    r = Run({"check", Script("var i: Integer;\nbegin i := 1; end.")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "");
    // A script that does not compile ends "run" just as it ends "check": messages and exit code 1,
    // with nothing executed. Column 11 is the semicolon after the bracket.
    r = Run({"run", Script("begin\n  Writeln(;\nend.")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "[Error] (2:11): Expression expected but symbol found\n");
}

TEST_F(KxScript, RunTimeErrorsNameTheProcedureAndPosition) {
    const ProcessResult r = Run({"run", Script("procedure P;\nvar a, b: Integer;\nbegin\n  a := 1; b := 0; "
                                               "Writeln('before');\n  a := a div b;\nend;\n\nbegin\n  P;\nend.\n")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.output, "before\nerror: Division by zero\nProcedure name=P,Position=5:3\n");
}

TEST_F(KxScript, EndlessScriptsStopWithAnError) {
    // The recursion has no end of its own; the engine turns it into an ordinary run-time error
    // with a position instead of letting the process crash.
    ProcessResult r = Run({"run", Script("procedure R;\nbegin\n  R;\nend;\n\nbegin\n  R;\nend.\n")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.output, "error: Stack overflow\nProcedure name=R,Position=3:3\n");
    // The message repeats the number from the command line. Code outside a routine is reported
    // under the name (main).
    r = Run({"run", "--max-steps", "1000000", Script("while True do ;\n")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.output, "error: Script exceeded the step limit of 1000000\nProcedure name=(main),Position=1:1\n");
}

TEST_F(KxScript, CallRunsARoutineByName) {
    // The main block is empty, so what is printed comes from the called routine or from the
    // program's own error report.
    const std::string lib = Script(
        "function Add(a, b: Integer): Integer;\nbegin\n  Result := a + b;\nend;\n\n"
        "function Greet(Name: string): string;\nbegin\n  Result := 'Hello ' + Name;\nend;\n\n"
        "procedure Boom;\nbegin\n  raise Exception.Create('boom');\nend;\n\nbegin\nend.\n");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string output;
    };
    // Arguments travel as texts and are converted by the parameters, so "2" and "3" add up to 5.
    // An unknown name is found before the call and exits 1, while a call that fails exits 2. With
    // too few arguments the routine does not start, so there is no position line.
    const Case cases[] = {
        {{"Add", "2", "3"}, 0, "5\n"},
        {{"Greet", "Ann"}, 0, "Hello Ann\n"},
        {{"Boom"}, 2, "error: boom\nObj=Exception,Procedure name=Boom,Position=13:3\n"},
        {{"Nope"}, 1, "error: Unknown procedure 'Nope'\n"},
        {{"Add", "2"}, 2, "error: Wrong number of arguments for 'Add'\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"call", lib};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult r = Run(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0];
        EXPECT_EQ(r.output, c.output) << c.args[0];
    }
}

TEST_F(KxScript, FormsAreReadOffscreenAndTheirComponentsNamed) {
    const std::string form = Script(
        "object frmTest: TForm\n  Caption = 'Form'\n  object Edit1: TEdit\n  end\n"
        "  object Button1: TButton\n    Caption = 'B'\n  end\nend\n");
    const std::string other = Script("object frmOther: TForm\nend\n");
    // Only the first form's components become variables, and Self is that form, hence "x" +
    // "Form". Click runs the handler assigned just before it.
    ProcessResult r = Run({"run", "--form", form, "--form", other, Script(
        "procedure Clicked(Sender: TObject);\nbegin\n  Writeln('clicked');\nend;\n\n"
        "begin\n  Edit1.Text := 'x';\n  Writeln(Edit1.Text + Self.Caption);\n"
        "  Button1.OnClick := @Clicked;\n  Button1.Click;\nend.\n")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "xForm\nclicked\n");
    // Freeing a component leaves its variable behind; using it is a script error. Only the start
    // of the message is compared.
    r = Run({"run", "--form", form, Script("begin\n  Edit1.Free;\n  Writeln(Edit1.Text);\nend.\n")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.output.rfind("error: Invalid object", 0), 0u) << r.output;
}

TEST_F(KxScript, AFormsScriptCannotFreeItsForm) {
    const std::string form = Script("object frmTest: TForm\n  Caption = 'Form'\n  object Edit1: TEdit\n  end\nend\n");
    ProcessResult r = Run({"run", "--form", form, Script("begin\n  Self.Free;\n  Writeln('after');\nend.\n")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.output, "error: Invalid object: a form is not freed by a script\nProcedure name=(main),Position=2:3\n");
    // The script may handle it; the form stays.
    r = Run({"run", "--form", form, Script("begin\n  try\n    Self.Free;\n  except\n  end;\n"
                                           "  Writeln(Self.Caption);\nend.\n")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "Form\n");
}

TEST_F(KxScript, ARunsMemoryIsBoundedByDefault) {
    // The first SetLength succeeds; the inner ones ask for 100000 * 100000 = 10^10 integers in
    // total. No option is given, so the default limit stops the run, at the call inside the loop
    // (4:26).
    const ProcessResult r = Run({"run", Script("var a: array of array of Integer; i: Integer;\nbegin\n"
                                               "  SetLength(a, 100000);\n"
                                               "  for i := 0 to 99999 do SetLength(a[i], 100000);\n"
                                               "  Writeln('all of it');\nend.\n")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.output, "error: Out of memory\nProcedure name=(main),Position=4:26\n");
}

TEST_F(KxScript, BadCommandLinesGiveTheUsage) {
    // None of these names a file that exists: the arguments must be refused before any file is
    // read. An option needs both a value and a file after it, so "--max-steps 5" alone is refused.
    for (std::vector<std::string> args : {std::vector<std::string>{}, {"run"}, {"walk", "x.pas"},
                                          {"run", "--max-steps", "5"}, {"run", "--max-steps", "x", "a.pas"},
                                          {"call", "a.pas"}, {"run", "--form", "a.dfm"}, {"run", "--walk", "x", "a.pas"}}) {
        const ProcessResult r = Run(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.output.rfind("error: usage: kxscript", 0), 0u) << r.output;
    }
    // A file that cannot be read also exits 1, so the text is what tells it from a wrong command
    // line.
    const ProcessResult r = Run({"run", (dir_ / "missing.pas").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace kx::test
