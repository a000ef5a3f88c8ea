// The upload panel's run over the replies a server may give: a general
// failure marks that file red with the reply as its hint and the run goes
// on; the Close button shows when a file failed. The sending is recorded
// here, so every reply kind can be given in turn.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>

#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/ui/designer/upload/ufd_upload_files.h"
#include "common/files/version_info.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Replaces the panel's sending with a list of recorded commands, so a test plays the server: it
// starts a run, looks at what was sent and hands back a reply of its choice. The run sends one
// file at a time, and a reply settles the current file before the next command appears. The tests
// also cover the panel's width, the drop action reported to the source, version comparison and
// line colours. Work that the panel queues needs the event loop, which Reply, processEvents or
// WaitUntil runs.
class TRecordingUpload : public TfrmUploadFiles {
public:
    using TfrmUploadFiles::TfrmUploadFiles;
    // Keeps the command and its parameters and drops the stream. It returns 0 at once, and the
    // file stays waiting until a test calls Reply.
    int SendStream(std::string_view, const std::string& command, const std::string& params, const std::string&,
                   int) override {
        sent.push_back(command + " " + params);
        return 0;
    }
    // Feeds the reply in where a server's answer would arrive, then runs the event loop so that
    // the next file's command is recorded before the caller looks at the list.
    void Reply(const std::string& event, const std::string& text) {
        TPrcResponse response;
        response.Event = event;
        response.Params = text;
        ProcessCommand(response);
        QCoreApplication::processEvents();
    }
    std::vector<std::string> sent;
};

// The location holds a full path such as C:\forms\A.ifm, which lets a test see what is cut away
// before sending.
std::string UploadForm(const std::string& name) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FORM name=\"" + name + "\" location=\"C:\\forms\\" + name +
           ".ifm\"><MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[object F: TForm\r\nend\r\n]]></MAIN></FORM>";
}

TEST(FormDesignerUploadRun, EveryFailureReplyMarksItsFileAndTheRunGoesOn) {
    test::TempDir dir;
    // Locals are destroyed in reverse order, so the panel and the holder leave their parents
    // before the host goes. In another order the host would delete a child that lives on the
    // stack.
    QWidget host, holder(&host);
    TRecordingUpload panel(&host, &holder);
    std::vector<std::string> files;
    for (const char* name : {"A", "B", "C", "D"}) {
        files.push_back((dir / (std::string(name) + ".ifm")).string());
        test::WriteFile(files.back(), UploadForm(name));
    }
    host.show();
    panel.ShowForDrop();
    panel.StartRun(files);
    QCoreApplication::processEvents();
    struct TCase {
        const char* Event;
        TUploadFile::TState State;
    };
    // A success stands between the failures, so the run is seen to go on after either outcome. A
    // commandWarning counts as a failure as well.
    const std::vector<TCase> replies = {{"commandFail", TUploadFile::Failed},
                                        {"templateUploaded", TUploadFile::Uploaded},
                                        {"commandWarning", TUploadFile::Failed},
                                        {"Error", TUploadFile::Failed}};
    for (size_t i = 0; i < replies.size(); ++i) {
        // Checked before replying: with i = 0 one command is out, with i = 1 two. More would mean
        // that the run did not wait for the answer.
        ASSERT_EQ(panel.sent.size(), i + 1) << replies[i].Event;
        panel.Reply(replies[i].Event, std::string("odpověď ") + replies[i].Event);
        EXPECT_EQ(panel.Files()[i].State, replies[i].State) << replies[i].Event;
    }
    EXPECT_EQ(panel.Files()[0].Hint, "odpověď commandFail");
    EXPECT_EQ(panel.List()->item(0)->toolTip().toStdString(), "odpověď commandFail");
    // The storage location travels without its folder and extension.
    EXPECT_NE(panel.sent[0].find("location=A"), std::string::npos) << panel.sent[0];
    EXPECT_FALSE(panel.AllUploaded());
    // Asks for visibility relative to the holder, so this check covers the panel's own state and
    // the next one the holder's.
    EXPECT_TRUE(test::WaitUntil([&] { return panel.BottomPanel()->isVisibleTo(&holder); }));
    EXPECT_TRUE(holder.isVisible());
}

// The main window's drop panel: the frame fills it.
struct TDropPanel {
    // The holder is a child of the host and is declared after it, so it is destroyed first and the
    // host does not delete it a second time.
    QWidget host, holder{&host};
    TRecordingUpload* panel;
    TDropPanel() {
        host.resize(900, 400);
        holder.setGeometry(0, 0, 200, 120);
        holder.hide();
        auto* layout = new QVBoxLayout(&holder);
        layout->setContentsMargins(0, 0, 0, 0);
        panel = new TRecordingUpload(&host, &holder);
        // The layout makes the panel a child of the holder and resizes it with the holder, so the
        // panel needs no geometry or delete of its own.
        layout->addWidget(panel);
        host.show();
    }
};

TEST(FormDesignerUploadRun, ALongNameWidensThePanelAndTheNextDragRestoresIt) {
    test::TempDir dir;
    // Sixty letters in the folder name make the full path, which the list shows, too long for a
    // holder 200 wide.
    const auto folder = dir / std::string(60, 'f');
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "A.ifm").string();
    test::WriteFile(file, UploadForm("A"));
    TDropPanel drop;
    // The second round is the real check of restoring: it begins with the holder widened by the
    // first, and ShowForDrop has to bring it back to 200.
    for (int round = 0; round < 2; ++round) {
        drop.panel->ShowForDrop();
        EXPECT_EQ(drop.holder.width(), 200) << "round " << round;
        drop.panel->StartRun({file});
        QCoreApplication::processEvents();
        // The whole name shows, with the margins of its line.
        const int widest = QFontMetrics(drop.panel->List()->font()).horizontalAdvance(QString::fromStdString(file));
        EXPECT_GT(drop.holder.width(), widest) << "round " << round;
        // The viewport is at least as wide as the column's size hint, so the line fits without
        // scrolling sideways.
        EXPECT_GE(drop.panel->List()->viewport()->width(), drop.panel->List()->sizeHintForColumn(0)) << "round " << round;
    }
}

// Dropped files are only read: a source that offers a copy is told the
// files were copied, so that it removes nothing it thinks was moved.
TEST(FormDesignerUploadRun, DroppedFilesAreTakenAsACopyWheneverTheSourceOffersOne) {
    test::TempDir dir;
    const std::string file = (dir / "A.ifm").string();
    test::WriteFile(file, UploadForm("A"));
    struct TCase {
        Qt::DropActions Offered;
        Qt::DropAction Proposed, Taken;
    };
    // A copy is taken even if a move was proposed, as in the first row. The last source offers a
    // move alone, so the move has to be accepted as it is.
    const std::vector<TCase> cases = {{Qt::CopyAction | Qt::MoveAction, Qt::MoveAction, Qt::CopyAction},
                                      {Qt::CopyAction | Qt::LinkAction, Qt::CopyAction, Qt::CopyAction},
                                      {Qt::MoveAction, Qt::MoveAction, Qt::MoveAction}};
    for (const TCase& c : cases) {
        TDropPanel drop;
        TConnectionRec rec;
        drop.panel->SetConnection(&rec);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
        QDragEnterEvent enter(QPoint(10, 10), c.Offered, &data, Qt::LeftButton, Qt::NoModifier);
        // The constructor picks a proposed action by itself, so the case's own proposal is set
        // before the event is sent. The same is done for the drop.
        enter.setDropAction(c.Proposed);
        QCoreApplication::sendEvent(&drop.host, &enter);
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_EQ(enter.dropAction(), c.Taken) << int(c.Offered);
        QDropEvent dropped(QPointF(10, 10), c.Offered, &data, Qt::LeftButton, Qt::NoModifier);
        dropped.setDropAction(c.Proposed);
        QCoreApplication::sendEvent(&drop.host, &dropped);
        EXPECT_TRUE(dropped.isAccepted());
        EXPECT_EQ(dropped.dropAction(), c.Taken) << int(c.Offered);
        // Accepting the drop is not enough: its file must also reach SendStream, which happens
        // later through the event loop.
        EXPECT_TRUE(test::WaitUntil([&] { return drop.panel->sent.size() == 1; })) << int(c.Offered);
        // The record is declared after the drop panel and so is destroyed first; the panel must
        // let go of it before the end of the loop body.
        drop.panel->SetConnection(nullptr);
    }
}

TEST(FormDesignerUploadRun, ProgramVersionsCompareMajorAndMinor) {
    const TVersionRec program = ProgramVersionInfo().GetFileVersionRec();
    // The major number is in the upper 16 bits of MS and the minor in the lower 16, so 0x00030005
    // would give 3.5.
    const std::string same = std::to_string(program.MS >> 16) + "." + std::to_string(program.MS & 0xFFFF);
    EXPECT_TRUE(TfrmUploadFiles::SameProgramVersion(same + ".99"));
    EXPECT_TRUE(TfrmUploadFiles::SameProgramVersion(same));
    // One more in the major number is always a different version, whatever version the test
    // program has.
    EXPECT_FALSE(TfrmUploadFiles::SameProgramVersion(std::to_string((program.MS >> 16) + 1) + ".0"));
    EXPECT_EQ(TfrmUploadFiles::LineColour(TUploadFile::Waiting, false), QColor(0xFF, 0xFF, 0x88));
    EXPECT_EQ(TfrmUploadFiles::LineColour(TUploadFile::Failed, true), QColor(0xBB, 0x88, 0x88));
}

}  // namespace
}  // namespace kx
