// The template upload panel against the real KxSrv4: files dropped on its
// drop target (Qt drop events, as a file manager sends them) are stored one
// after the other; what is not a template turns red at once.
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>

#include "client/core/plugins/plugin_host_callbacks.h"
#include "client/ui/designer/upload/ufd_upload_files.h"
#include "client/ui/solution_session.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::WaitUntil;

// Drops template files on a host widget and follows them through the upload panel to the rows of
// TEMPLATES on a running server. The fixture owns the host, whose hidden holder contains the
// panel; a drag shows the holder and a drop starts the run. Since sending is asynchronous, tests
// wait until no file is waiting before they read states, the console log or the database.
std::string FormFile(const std::string& name) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FORM name=\"" + name + "\" location=\"" + name +
           "\" for=\"KARTEX\" version=\"3.5\"><MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[object F: TForm\r\nend\r\n]]>"
           "</MAIN></FORM>";
}

// The session base supplies the server, connection and console, and as a base it outlives the
// widgets declared here. The holder and the panel are freed through their Qt parents.
class FormDesignerUploadPanel : public ::testing::Test, protected test::TSolutionSession {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start());
        // The connections log the panel writes to, as the program has it.
        SetConnectionsManager(&manager);
        host.resize(600, 400);
        holder = new QWidget(&host);
        holder->setGeometry(0, 0, 200, 120);
        holder->hide();
        panel = new TfrmUploadFiles(&host, holder);
        panel->setGeometry(0, 0, 200, 120);
        panel->SetConnection(&rec);
        host.show();
    }
    void TearDown() override {
        // The panel lets go of the connection and the global log pointer is cleared while the
        // session's objects still exist, so neither is left pointing at a destroyed one.
        panel->SetConnection(nullptr);
        SetConnectionsManager(nullptr);
    }
    std::string File(const std::string& name, const std::string& text) {
        const auto path = dir / name;
        test::WriteFile(path, text);
        return path.string();
    }
    // Sends the drag before the drop, as the holder has to be visible by then. Both events point
    // to the local mime data, which is enough because sendEvent returns after the event was
    // handled.
    void Drop(const std::vector<std::string>& files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& f : files) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(f)));
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&host, &enter);
        EXPECT_TRUE(holder->isVisible());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&host, &drop);
    }
    size_t Uploads() const {
        const std::string log = ui.AllConsole();
        size_t count = 0;
        // The blanks around the command keep longer words such as UploadTemplates from being
        // counted. The search resumes one character after each hit.
        for (size_t at = log.find(" uploadTemplate "); at != std::string::npos; at = log.find(" uploadTemplate ", at + 1))
            ++count;
        return count;
    }
    // An empty list counts as settled too, so callers first compare the number of files with what
    // they dropped.
    bool Settled() const {
        return std::none_of(panel->Files().begin(), panel->Files().end(),
                            [](const TUploadFile& f) { return f.State == TUploadFile::Waiting; });
    }

    test::TempDir dir;
    QWidget host;
    QWidget* holder = nullptr;
    TfrmUploadFiles* panel = nullptr;
};

TEST_F(FormDesignerUploadPanel, TwoDroppedTemplatesAreStoredInOrderAndThePanelHides) {
    Drop({File("Faktura.ifm", FormFile("Faktura")), File("Dodaci.ifm", FormFile("Dodaci"))});
    // The server's log is printed if the wait runs out, since the reason for a refused template
    // may be found there.
    ASSERT_TRUE(WaitUntil([&] { return panel->Files().size() == 2 && Settled(); })) << server.ReadLog();
    for (const TUploadFile& f : panel->Files()) EXPECT_EQ(f.State, TUploadFile::Uploaded) << f.FileName << f.Hint;
    ASSERT_TRUE(WaitUntil([&] { return !holder->isVisible(); }));
    EXPECT_EQ(Uploads(), 2u);
    const std::string log = ui.AllConsole();
    // Compares the first mention of each name in the console, which shows that Faktura was sent
    // ahead of Dodaci.
    EXPECT_LT(log.find("Faktura"), log.find("Dodaci"));
    EXPECT_EQ(Value("SELECT COUNT(*) AS V FROM TEMPLATES WHERE NAME IN ('Faktura', 'Dodaci') AND EXTENSION = 'ifm'"), "2");
    // A template of another version is stored and says so, in its hint and in the connections log.
    EXPECT_NE(panel->Files()[0].Hint.find("found 3.5"), std::string::npos);
    EXPECT_NE(log.find("TMPL UploadTemplates> Expected version"), std::string::npos) << log;
    EXPECT_EQ(panel->List()->item(0)->background().color(), TfrmUploadFiles::LineColour(TUploadFile::Uploaded, false));
}

TEST_F(FormDesignerUploadPanel, ATextFileIsRedAtOnceAndTheOthersGo) {
    // The file names differ from the form names, so the query below shows that a template with a
    // location is stored as Prvni and not as A.
    Drop({File("A.ifm", FormFile("Prvni")), File("notes.txt", "just text"), File("C.ifm", FormFile("Treti"))});
    ASSERT_TRUE(WaitUntil([&] { return panel->Files().size() == 3 && Settled(); })) << server.ReadLog();
    EXPECT_EQ(panel->Files()[0].State, TUploadFile::Uploaded);
    EXPECT_EQ(panel->Files()[1].State, TUploadFile::Failed);
    EXPECT_EQ(panel->Files()[2].State, TUploadFile::Uploaded);
    // Three files but two commands: notes.txt fails in the panel and is not sent to the server.
    EXPECT_EQ(Uploads(), 2u);
    // With a failed file in the list the holder stays open and the bottom panel appears, unlike
    // after a run where everything was stored.
    ASSERT_TRUE(WaitUntil([&] { return panel->BottomPanel()->isVisible(); }));
    EXPECT_TRUE(holder->isVisible());
    EXPECT_EQ(Value("SELECT COUNT(*) AS V FROM TEMPLATES WHERE NAME IN ('Prvni', 'Treti')"), "2");
}

TEST_F(FormDesignerUploadPanel, TemplatesGoToTheSolutionTheUserWorksInNow) {
    // The row for solution 2 is committed, as the server works in a transaction of its own and
    // would not see it otherwise.
    isql->Run("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (2, 'Two', 'h2');\ncommit;\n");
    // Chosen after the database was opened and the panel got its connection.
    session->Solutions->ForceActiveSolution(2);
    Drop({File("Objednavka.ifm", FormFile("Objednavka"))});
    ASSERT_TRUE(WaitUntil([&] { return panel->Files().size() == 1 && Settled(); })) << server.ReadLog();
    EXPECT_EQ(panel->Files()[0].State, TUploadFile::Uploaded) << panel->Files()[0].Hint;
    // A solution number remembered from the moment the panel got its connection would not give 2
    // here.
    EXPECT_EQ(Value("SELECT SOL_ID AS V FROM TEMPLATES WHERE NAME = 'Objednavka'"), "2");
}

TEST_F(FormDesignerUploadPanel, ATemplateWithoutALocationIsStoredUnderItsFileName) {
    std::string nameless = FormFile("Bez");
    // Cuts out the location attribute alone; the name Bez stays. Two files with the same content
    // must therefore become two rows, Vydejka and Prevodka, named after their files.
    nameless.replace(nameless.find(" location=\"Bez\""), std::string(" location=\"Bez\"").size(), "");
    Drop({File("Vydejka.ifm", nameless), File("Prevodka.ifm", nameless)});
    ASSERT_TRUE(WaitUntil([&] { return panel->Files().size() == 2 && Settled(); })) << server.ReadLog();
    EXPECT_EQ(Value("SELECT COUNT(*) AS V FROM TEMPLATES WHERE NAME IN ('Vydejka', 'Prevodka')"), "2");
    EXPECT_EQ(Value("SELECT COUNT(*) AS V FROM TEMPLATES WHERE NAME = ''"), "0");
}

TEST_F(FormDesignerUploadPanel, WithoutADatabaseADragShowsNothing) {
    // The file is a valid template, so the missing connection is the one reason for the holder to
    // stay hidden.
    panel->SetConnection(nullptr);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(File("A.ifm", FormFile("A"))))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&host, &enter);
    EXPECT_FALSE(holder->isVisible());
}

}  // namespace
}  // namespace kx
