// The document host offscreen, without a server: a chosen file becomes the
// private working file, and a program or script taken in as a value is
// never handed to another program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <fstream>

#include "client/ui/documents/doc_frame.h"
#include "common/files/folders.h"
#include "support/folder_roots.h"

namespace kx {
namespace {

// Runs the document host without a connection, where loading ends in an error but the host still
// takes local files. The tests initialize it, begin the load, wait for it to end and then hand in
// a file, either directly or by a drop. TQuietHost records each message box and answers it at
// once, so no test blocks on a dialog, and it opens the protected dropEvent to the tests.
class TQuietHost : public TfrmDocFrame {
public:
    int AskUser(const std::string& text, const std::string&, int, const std::string& detail) override {
        boxes.push_back(text + "|" + detail);
        return 2;
    }
    std::vector<std::string> boxes;
    void Drop(QDropEvent* event) { dropEvent(event); }
};

TEST(DocFrame, ScriptsTakenInAsAValueAreNeverStarted) {
    test::TestFolderRoots roots;
    InitClientFolders();
    TObjPropData data;
    data.Kind = 10;
    data.OwnerKey = {1, 2};
    TfrmDocFrame::TBinding binding;
    binding.Key = {0, 5};
    binding.PropData = &data;
    TQuietHost host;
    host.Initialize(nullptr, nullptr, binding, {});
    host.BeginLoad();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.IsLoading(); }));
    EXPECT_EQ(host.ErrorText(), "DocFrame: no connection");

    // If the script were ever run it would create the marker file, so the marker's absence shows
    // that it was not.
    const auto script = roots.root() / "run.sh";
    const auto marker = roots.root() / "started";
    { std::ofstream(script) << "#!/bin/sh\ntouch '" << marker.string() << "'\n"; }
    ::chmod(script.c_str(), 0755);
    // The source has mode 0755, so the 0600 checked below cannot have been copied from it.
    host.LoadExternalFile(script);
    ASSERT_EQ(host.Extension(), "sh");
    struct stat st{};
    ASSERT_EQ(::stat(host.FileName().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);  // the working file is private and never executable
    EXPECT_TRUE(host.Modified());

    // Cleared so that the count of two belongs to the two ShellOpen calls alone, one without a
    // program and one naming the shell.
    host.boxes.clear();
    host.ShellOpen({});
    host.ShellOpen("/bin/sh");
    // A started process would run on its own, so it gets time to create the marker before the
    // check.
    QTest::qWait(100);
    EXPECT_EQ(host.boxes.size(), 2u);
    for (const std::string& box : host.boxes) EXPECT_NE(box.find("DocFrame.ShellExec"), std::string::npos) << box;
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(DocFrame, AFileDroppedOnTheHostBecomesTheValue) {
    test::TestFolderRoots roots;
    InitClientFolders();
    const auto text = roots.root() / "note.txt";
    { std::ofstream(text) << "obsah"; }
    const QUrl local = QUrl::fromLocalFile(QString::fromStdString(text.string()));
    const QUrl remote("https://example.com/a.pdf");
    struct Case {
        bool readOnly;
        QList<QUrl> urls;
        bool taken;
    };
    // A remote address is passed over and the local file after it is taken; a remote address
    // alone, or a read-only host, takes nothing.
    const Case cases[] = {
        {false, {remote, local}, true},
        {false, {remote}, false},
        {true, {local}, false},
    };
    for (const Case& c : cases) {
        TObjPropData data;
        data.Kind = 10;
        data.OwnerKey = {1, 2};
        TfrmDocFrame::TBinding binding;
        binding.Key = {0, 6};  // no connection: the load fails, the host stays usable
        binding.PropData = &data;
        binding.ReadOnly = c.readOnly;
        TQuietHost host;
        host.Initialize(nullptr, nullptr, binding, {});
        host.BeginLoad();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !host.IsLoading(); }));
        QMimeData mime;
        mime.setUrls(c.urls);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Holds for the read-only host too: it refuses in dropEvent by leaving the event
        // unaccepted.
        EXPECT_TRUE(host.acceptDrops());
        host.Drop(&drop);
        EXPECT_EQ(drop.isAccepted(), c.taken) << c.readOnly << c.urls.size();
        EXPECT_EQ(host.Modified(), c.taken);
        if (!c.taken) continue;
        EXPECT_EQ(host.Extension(), "txt");
        std::ifstream in(host.FileName());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "obsah");
    }
}

}  // namespace
}  // namespace kx
