// The document host offscreen, without a server: a chosen file becomes the
// private working file, and a program or script taken in as a value is
// never handed to another program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTest>

#include <fstream>

#include "client/ui/documents/doc_frame.h"
#include "common/files/folders.h"
#include "support/folder_roots.h"

namespace kx {
namespace {

class TQuietHost : public TfrmDocFrame {
public:
    int AskUser(const std::string& text, const std::string&, int, const std::string& detail) override {
        boxes.push_back(text + "|" + detail);
        return 2;
    }
    std::vector<std::string> boxes;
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

    const auto script = roots.root() / "run.sh";
    const auto marker = roots.root() / "started";
    { std::ofstream(script) << "#!/bin/sh\ntouch '" << marker.string() << "'\n"; }
    ::chmod(script.c_str(), 0755);
    host.LoadExternalFile(script);
    ASSERT_EQ(host.Extension(), "sh");
    struct stat st{};
    ASSERT_EQ(::stat(host.FileName().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);  // the working file is private and never executable
    EXPECT_TRUE(host.Modified());

    host.boxes.clear();
    host.ShellOpen({});
    host.ShellOpen("/bin/sh");
    QTest::qWait(100);
    EXPECT_EQ(host.boxes.size(), 2u);
    for (const std::string& box : host.boxes) EXPECT_NE(box.find("DocFrame.ShellExec"), std::string::npos) << box;
    EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
}  // namespace kx
