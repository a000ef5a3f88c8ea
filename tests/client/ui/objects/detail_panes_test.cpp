// The detail pages of the objects window offscreen, laid out for real: the
// two document preview panels keep the height the splitter, the program or
// the desktop gave them as the window resizes and grow to what their frame
// needs, their captions keep the
// close button at the right end over a gradient of the grid's colours, and
// the history's kind buttons drop and regain their captions by the width
// of their bar; a document viewer that cannot close holds the history
// list's focus.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <QLabel>
#include <QSlider>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "client/core/options/kartex_conf.h"
#include "client/ui/documents/doc_frame.h"
#include "client/ui/documents/doc_kind_frame.h"
#include "client/ui/documents/media/doc_media.h"
#include "client/ui/documents/rtf/doc_rtf.h"
#include "client/ui/documents/values/doc_barcode.h"
#include "client/ui/objects/doc_preview_panel.h"
#include "client/ui/objects/history/object_history.h"
#include "client/ui/objects/objects_window.h"
#include "common/files/folders.h"
#include "common/ui/controls/splitter_ex.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/property_paths.h"
#include "common/ui/richtext/rich_text_edit.h"
#include "support/folder_roots.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// The panels follow the user, not the focused row, while this lasts.
class ManualPreviews {
public:
    ManualPreviews() : saved_(KartexConf().AutoDocPreview) { KartexConf().AutoDocPreview = false; }
    ~ManualPreviews() { KartexConf().AutoDocPreview = saved_; }

private:
    bool saved_;
};

struct PanelCase {
    const char* visiblePath;
    const char* heightPath;
    int page;
    TDocPreviewPanel* TfrmObjects4::*panel;
    TVirtualStringTree* TfrmObjects4::*list;
};

const PanelCase kPanels[] = {
    {"DocPreviewVisible", "pDocPreview.height", 1, &TfrmObjects4::pDocPreview, &TfrmObjects4::vstSysEdit},
    {"HistDocPreviewVisible", "pHistDocPreview.height", 2, &TfrmObjects4::pHistDocPreview, &TfrmObjects4::vstHistory},
};

// The panel lies along the bottom of its area, the splitter right above it,
// the list in the rest.
void ExpectStacked(const TDocPreviewPanel& panel, const QWidget& list) {
    const QWidget* area = panel.parentWidget();
    const auto* splitter = area->findChild<TSplitterEx*>();
    ASSERT_NE(splitter, nullptr);
    EXPECT_TRUE(splitter->isVisible());
    EXPECT_EQ(panel.geometry().bottom(), area->height() - 1);
    EXPECT_EQ(panel.width(), area->width());
    EXPECT_EQ(splitter->geometry().bottom() + 1, panel.y());
    EXPECT_EQ(list.geometry().bottom() + 1, splitter->y());
    EXPECT_EQ(list.y(), 0);
}

std::string Read(TfrmObjects4& w, const char* path) {
    std::string value;
    GetPropertyByPathEx(&w, path, value);
    return value;
}

TEST(DocPreviewPanels, APanelKeepsItsHeightBelowItsSplitterAndFromTheDesktop) {
    ManualPreviews manual;
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.heightPath);
        TfrmObjects4 w;
        w.resize(900, 600);
        w.show();
        w.SetDetailIndex(c.page);
        TDocPreviewPanel& panel = *(w.*c.panel);
        QWidget& list = *(w.*c.list);
        SetPropertyByPathStr(&w, c.visiblePath, "True");
        SetPropertyByPathStr(&w, c.heightPath, "150");
        test::DrainEvents();
        EXPECT_EQ(panel.height(), 150);
        ExpectStacked(panel, list);

        // The window grows and shrinks: the panel keeps its height.
        w.resize(1000, 700);
        test::DrainEvents();
        EXPECT_EQ(panel.height(), 150);
        ExpectStacked(panel, list);

        // Dragging the splitter up by 30 pixels makes the panel 30 higher.
        auto* splitter = panel.parentWidget()->findChild<TSplitterEx*>();
        ASSERT_NE(splitter, nullptr);
        EXPECT_EQ(splitter->objectName().toStdString(), c.page == 1 ? "sDocPreview" : "sHistDocPreview");
        QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(20, 1));
        QTest::mouseMove(splitter, QPoint(20, -29));
        QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(20, -29));
        test::DrainEvents();
        EXPECT_EQ(panel.height(), 180);
        ExpectStacked(panel, list);

        // Never lower than the splitter's minimum.
        SetPropertyByPathStr(&w, c.heightPath, "20");
        test::DrainEvents();
        EXPECT_EQ(panel.height(), splitter->MinSize);
        ExpectStacked(panel, list);

        // Hidden, the list takes the whole area; what the desktop kept comes back.
        SetPropertyByPathStr(&w, c.heightPath, "170");
        const std::string visible = Read(w, c.visiblePath), height = Read(w, c.heightPath);
        EXPECT_EQ(height, "170");
        SetPropertyByPathStr(&w, c.visiblePath, "False");
        test::DrainEvents();
        EXPECT_FALSE(splitter->isVisible());
        EXPECT_EQ(list.height(), panel.parentWidget()->height());

        TfrmObjects4 reopened;
        reopened.resize(900, 600);
        reopened.show();
        reopened.SetDetailIndex(c.page);
        SetPropertyByPathStr(&reopened, c.visiblePath, visible);
        SetPropertyByPathStr(&reopened, c.heightPath, height);
        test::DrainEvents();
        EXPECT_EQ((reopened.*c.panel)->height(), 170);
        ExpectStacked(*(reopened.*c.panel), *(reopened.*c.list));
    }
}

TEST(DocPreviewPanels, TheCaptionKeepsItsCloseButtonRightOverTheGridsGradient) {
    ManualPreviews manual;
    TfrmObjects4 w;
    QPalette palette = w.vstSysEdit->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Midlight, Qt::black);
    palette.setColor(QPalette::Dark, Qt::red);
    w.vstSysEdit->setPalette(palette);
    w.resize(900, 600);
    w.show();
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.heightPath);
        w.SetDetailIndex(c.page);
        SetPropertyByPathStr(&w, c.visiblePath, "True");
        TDocPreviewPanel& panel = *(w.*c.panel);
        for (const int width : {900, 700}) {
            w.resize(width, 600);
            test::DrainEvents();
            const QWidget& caption = *panel.Caption;
            EXPECT_EQ(caption.height(), 16);
            EXPECT_EQ(panel.CloseButton->x(), caption.width() - panel.CloseButton->width() - 1);
            EXPECT_EQ(panel.CloseButton->size(), QSize(14, 14));
            EXPECT_EQ(panel.Title->pos(), QPoint(4, 1));
            EXPECT_LE(panel.Title->geometry().right(), panel.CloseButton->x());
            EXPECT_EQ(panel.TitleBox->geometry(), caption.rect());
        }
        // From the grid's colour at the top to its grid lines, closed by a tree line.
        const QImage image = panel.TitleBox->grab().toImage();
        const int h = image.height();
        EXPECT_EQ(QColor(image.pixel(5, h - 1)), QColor(Qt::red));
        EXPECT_GT(qGray(image.pixel(5, 0)), 200);
        EXPECT_LT(qGray(image.pixel(5, h - 2)), 60);
    }
}

// A stored-document viewer whose boxes are answered OK without a user.
class TAnsweringHost : public TfrmDocFrame {
public:
    int AskUser(const std::string&, const std::string&, int, const std::string&) override { return IDOK; }
};

// A stored-document viewer whose save question is answered Cancel.
class TCancellingHost : public TfrmDocFrame {
public:
    int AskUser(const std::string&, const std::string&, int, const std::string&) override { return IDCANCEL; }
};

TEST(ObjectHistory, AViewerThatCannotCloseKeepsTheListsFocusOnItsRow) {
    test::TestFolderRoots roots;
    InitClientFolders();
    TfrmObjects4 w;
    w.resize(900, 600);
    w.show();
    w.SetDetailIndex(2);
    PVirtualNode first = w.vstHistory->AddChild(nullptr), second = w.vstHistory->AddChild(nullptr);
    w.vstHistory->SetFocusedNode(first);
    TObjPropData value;
    value.Kind = 10;
    TfrmDocFrame::TBinding binding;
    binding.Key = {0, 5};
    binding.PropData = &value;
    auto* host = new TCancellingHost;
    host->Initialize(nullptr, nullptr, binding, {});
    host->BeginLoad();
    w.pHistDocPreview->SetFrame(host);
    w.pHistDocPreview->Row = first;
    QPointer<TfrmDocFrame> alive(host);

    ASSERT_TRUE(host->IsLoading());
    QTest::keyClick(w.vstHistory, Qt::Key_Down);
    EXPECT_EQ(w.vstHistory->FocusedNode(), first) << "while loading";
    ASSERT_TRUE(test::WaitUntil([&] { return !host->IsLoading(); }));
    host->edData->setModified(true);
    QTest::mouseClick(w.vstHistory->viewport(), Qt::LeftButton, {}, w.vstHistory->CellRect(second, 0).center());
    EXPECT_EQ(w.vstHistory->FocusedNode(), first) << "save question cancelled";
    EXPECT_EQ(w.pHistDocPreview->Frame, host);

    host->edData->setModified(false);
    QTest::keyClick(w.vstHistory, Qt::Key_Down);
    EXPECT_EQ(w.vstHistory->FocusedNode(), second);
    EXPECT_EQ(w.pHistDocPreview->Frame, nullptr);
    EXPECT_EQ(w.pHistDocPreview->Row, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());  // the viewer was freed
}

TEST(ObjectHistory, TheCloseButtonAsksTheHistoryViewerToo) {
    test::TestFolderRoots roots;
    InitClientFolders();
    ManualPreviews manual;
    TfrmObjects4 w;
    w.resize(900, 600);
    w.show();
    w.SetDetailIndex(2);
    w.SetDocPreviewVisible(true);
    w.SetHistDocPreviewVisible(true);
    TObjPropData value;
    value.Kind = 10;
    TfrmDocFrame::TBinding binding;
    binding.Key = {0, 5};
    binding.PropData = &value;
    auto* host = new TCancellingHost;
    host->Initialize(nullptr, nullptr, binding, {});
    w.pHistDocPreview->SetFrame(host);
    w.pHistDocPreview->Row = host;
    host->edData->setModified(true);
    QTest::mouseClick(w.pHistDocPreview->CloseButton, Qt::LeftButton);
    EXPECT_TRUE(w.HistDocPreviewVisible);
    EXPECT_TRUE(w.DocPreviewVisible);
    EXPECT_EQ(w.pHistDocPreview->Frame, host);

    host->edData->setModified(false);
    QTest::mouseClick(w.pHistDocPreview->CloseButton, Qt::LeftButton);
    EXPECT_FALSE(w.HistDocPreviewVisible);
    EXPECT_FALSE(w.DocPreviewVisible);
    EXPECT_TRUE(w.pHistDocPreview->isHidden());
    EXPECT_EQ(w.pHistDocPreview->Frame, nullptr);
}

TEST(ObjectHistory, TheCaptionRuleDropsAndRegainsCaptionsByTheBarsWidth) {
    struct Case {
        const char* what;
        bool shown;
        int client, buttons, captions;
        double scale;
        bool result;
    };
    const Case cases[] = {
        {"shown, fits with the margin", true, 412, 400, 0, 1.0, true},
        {"shown, the margin does not fit", true, 411, 400, 0, 1.0, false},
        {"shown, margin scaled at 144 dpi", true, 417, 400, 0, 1.5, false},
        {"hidden, buttons, captions and margin fit", false, 324, 100, 200, 1.0, true},
        {"hidden, one pixel short", false, 323, 100, 200, 1.0, false},
        {"hidden, margin scaled", false, 335, 100, 200, 1.5, false},
        {"hidden, wide enough for the buttons only stays hidden", false, 150, 100, 200, 1.0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObjHistFilterCaptions(c.shown, c.client, c.buttons, c.captions, c.scale), c.result) << c.what;
}

TEST(ObjectHistory, TheKindButtonsShowTheirCaptionsWhileTheirBarIsWideEnough) {
    TfrmObjects4 w;
    w.resize(1400, 600);
    w.show();
    w.SetDetailIndex(2);
    const auto captions = [&] {
        test::DrainEvents();
        std::vector<bool> shown;
        for (const QToolButton* b : w.HistoryButtons) shown.push_back(b->toolButtonStyle() != Qt::ToolButtonIconOnly);
        return shown;
    };
    const std::vector<bool> all(5, true), none(5, false);
    ASSERT_EQ(w.HistoryButtons.size(), 5u);
    EXPECT_EQ(w.HistoryButtons[1]->text().toStdString(), "Objekt");
    EXPECT_EQ(w.HistoryButtons[4]->text().toStdString(), "Vlast. vaz.");
    for (const QToolButton* b : w.HistoryButtons) EXPECT_FALSE(b->icon().isNull());

    SetPropertyByPathStr(&w, "nbDetail.Width", "1100");
    EXPECT_EQ(captions(), all);
    const int margin = qRound(12 * w.tbHistoryFilter->logicalDpiX() / 96.0);
    int wide = 0;
    for (const QToolButton* b : w.HistoryButtons) wide += b->sizeHint().width();
    EXPECT_LE(wide + margin, w.tbHistoryFilter->contentsRect().width());

    SetPropertyByPathStr(&w, "nbDetail.Width", "250");
    EXPECT_EQ(captions(), none);
    EXPECT_LT(w.tbHistoryFilter->contentsRect().width(), wide + margin);

    SetPropertyByPathStr(&w, "nbDetail.Width", "1100");
    EXPECT_EQ(captions(), all);
}


// A stored document shown in a host of its own, loaded from a local file.
TfrmDocFrame* HostShowing(const std::filesystem::path& file, int16_t kind) {
    TObjPropData value;
    value.Kind = kind;
    TfrmDocFrame::TBinding binding;
    binding.Key = {0, 5};
    binding.PropData = &value;
    auto* host = new TAnsweringHost;
    host->Initialize(nullptr, nullptr, binding, {});
    host->BeginLoad();
    EXPECT_TRUE(test::WaitUntil([&] { return !host->IsLoading(); }));
    host->LoadExternalFile(file);
    return host;
}

// Every control of the frame stands at its full height inside it: none
// squeezed below what it needs, none past its bottom. (The pane's width is
// the user's to give.)
void ExpectWhole(const QWidget& frame, const std::vector<const QWidget*>& parts) {
    for (const QWidget* part : parts) {
        SCOPED_TRACE(part->objectName().toStdString());
        EXPECT_GE(part->height(), part->minimumSizeHint().height());
        const int top = part->mapTo(&frame, QPoint(0, 0)).y();
        EXPECT_GE(top, 0);
        EXPECT_LE(top + part->height(), frame.height());
        EXPECT_LE(part->y() + part->height(), part->parentWidget()->height()) << "in its parent";
    }
}

// The objects window at the size it opens with in the work area of the
// main window: the preview of an RTF letter, a sound and a barcode gives
// each its frame whole (before, 100 pixels cut the tool bars' captions, left
// the RTF editor 19 pixels high and cut the barcode's digits off).
TEST(DocPreviewPanels, AFrameInThePreviewShowsWholeAtTheWindowsSize) {
    test::TestFolderRoots roots;
    InitClientFolders();
    ManualPreviews manual;
    test::TempDir dir;
    const auto write = [&](const char* name, const std::string& bytes) {
        const std::filesystem::path file = dir.path() / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    };
    const std::filesystem::path letter =
        write("dopis.rtf", R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20 Vazeny pane,\par dekujeme.\par})");
    // A tenth of a second of silence: 8 kHz, 16 bits, one channel.
    const std::string samples(1600, '\0');
    const std::filesystem::path sound = write("zvuk.wav", std::string("RIFF\x64\x06\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0"
                                                                      "\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data\x40\x06\0\0",
                                                                      44) + samples);
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        TfrmObjects4 w;
        w.resize(1280, 790);
        w.show();
        w.SetDetailIndex(1);
        w.SetDocPreviewVisible(true);
        test::DrainEvents();
        const QWidget* frame = nullptr;
        std::vector<const QWidget*> parts;
        if (kind == 0) {
            TfrmDocFrame* host = HostShowing(letter, 10);
            w.pDocPreview->SetFrame(host);
            auto* rtf = dynamic_cast<TfrmDocRtf*>(host->DocFrame());
            ASSERT_NE(rtf, nullptr);
            frame = host;
            parts.push_back(rtf->reDocument);
            for (const QToolBar* bar : rtf->findChildren<QToolBar*>()) parts.push_back(bar);
        } else if (kind == 1) {
            TfrmDocFrame* host = HostShowing(sound, 8);
            w.pDocPreview->SetFrame(host);
            auto* media = dynamic_cast<TfrmDocMedia*>(host->DocFrame());
            ASSERT_NE(media, nullptr);
            frame = host;
            parts = {media->tbPosition, media->findChild<QToolBar*>("ToolBarTools")};
            // The sound's kind, size and length, in the document panel.
            ASSERT_TRUE(media->lbFileInfo->isVisibleTo(media));
            parts.push_back(media->lbFileInfo);
        } else {
            auto* code = new TfrmDocBarcode(nullptr, nullptr, "EAN_13", "123456789012-12");
            w.pDocPreview->SetValueFrame(code);
            frame = code;
            parts = {code->pPreview, code->sbPrint};
        }
        test::DrainEvents();
        ASSERT_TRUE(test::WaitUntil([&] { return w.pDocPreview->Container->height() >= frame->minimumSizeHint().height(); }))
            << w.pDocPreview->Container->height() << " for " << frame->minimumSizeHint().height();
        ExpectWhole(*frame, parts);
        ExpectStacked(*w.pDocPreview, *w.vstSysEdit);
        // Without the frame the panel takes the height the user gave it again.
        w.pDocPreview->Clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(test::WaitUntil([&] { return w.pDocPreview->height() == 100; })) << w.pDocPreview->height();
    }
}

}  // namespace
}  // namespace kx
