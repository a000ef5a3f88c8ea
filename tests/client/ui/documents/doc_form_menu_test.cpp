// The document window offscreen: its icon from the property-kind images, the
// per-kind frame's popup merged into its Edit menu, the focus on the shown
// document, and the host's read-only switch reaching the per-kind frame.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <set>

#include "client/ui/connections/prop_kind_images.h"
#include "client/ui/documents/doc_form.h"
#include "client/ui/documents/doc_image.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "support/folder_roots.h"

namespace kx {
namespace {

// Opens the stand-alone document window on a value without a key or a connection, then checks that
// the window, its host and the frame inside agree on icon, menus, focus and read-only state. The
// window tests go through Open, which returns once loading has ended, so the frame is there to be
// cast to TfrmDocImage. The binding keeps a pointer to the fixture's data, so the window has to be
// gone before the fixture is; TearDown sees to that. One test needs no window and only draws the
// kind images.
class DocFormMenu : public ::testing::Test {
protected:
    void SetUp() override { InitClientFolders(); }
    // The QPointer turns null when the window is deleted, which may come only after close()
    // returns, so the wait keeps events running. A test that never called Open leaves form null
    // and skips this.
    void TearDown() override {
        if (form) {
            form->close();
            ASSERT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }));
        }
    }

    // A window on a new value of the kind (no key yet).
    TfrmDocFrame& Open(int kind, bool readOnly = false) {
        data.Kind = static_cast<int16_t>(kind);
        data.Name = "Foto";
        data.OwnerKey = {1, 2};
        TfrmDocFrame::TBinding binding;
        binding.PropData = &data;
        binding.ReadOnly = readOnly;
        form = OpenDocumentForm(nullptr, binding, {});
        // EXPECT, because the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_TRUE(form);
        TfrmDocFrame* host = form->Host();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !host->IsLoading(); }));
        return *host;
    }

    // Members are destroyed in reverse order, so the test folders outlast the value and the window
    // pointer.
    test::TestFolderRoots roots;
    TObjPropData data;
    QPointer<TfrmDocForm> form;
};

// Icons are compared by their pixels, as QIcon has no equality operator.
QImage IconImage(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }

// A separator becomes "-", so comparing two lists also compares where the separators stand.
std::vector<std::string> Texts(const QMenu& menu) {
    std::vector<std::string> texts;
    for (const QAction* a : menu.actions()) texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return texts;
}

TEST(DocFrame, PropertyKindImagesAreOnePerKindAndTellKindsApart) {
    const TImageList& images = PropKindImages16();
    ASSERT_EQ(images.Count(), kPropKindImageCount);
    std::set<QByteArray> seen;
    for (int kind = 0; kind < images.Count(); ++kind) {
        const QImage image = IconImage(images.Image(kind));
        ASSERT_FALSE(image.isNull()) << kind;
        EXPECT_EQ(image.size(), QSize(16, 16)) << kind;
        // QByteArray copies the pixels here, so the entry stays valid after image goes. Two kinds
        // drawn alike would collapse into one entry and leave the set smaller than the count.
        seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(kPropKindImageCount));
    for (const int size : {12, 32}) {
        TImageList other(size);
        FillPropKindImages(other);
        EXPECT_EQ(other.Count(), kPropKindImageCount);
        // The 16 does not set the size: the pixmap comes out 12x12 or 32x32, as the list was
        // built.
        EXPECT_EQ(other.Pixmap(16).size(), QSize(size, size));
    }
}

TEST_F(DocFormMenu, WindowIconAndCaptionFollowTheValue) {
    TfrmDocFrame& host = Open(7);
    ASSERT_EQ(host.Kind(), 7);
    EXPECT_EQ(form->windowTitle().toStdString(), host.FormCaption());
    EXPECT_EQ(IconImage(form->windowIcon()), IconImage(PropKindImages16().Image(7)));
    // Without a second kind to differ from, the check above would also pass if each kind had the
    // same picture.
    EXPECT_NE(IconImage(form->windowIcon()), IconImage(PropKindImages16().Image(8)));
}

TEST_F(DocFormMenu, EditMenuOffersTheFramesPopupAfterItsOwnItems) {
    TfrmDocFrame& host = Open(7);
    auto* image = dynamic_cast<TfrmDocImage*>(host.DocFrame());
    ASSERT_NE(image, nullptr);
    QMenu& edit = *form->miEdit;
    const QList<QAction*> items = edit.actions();
    // Three own actions, one separator and one submenu; the indexes below rely on this count.
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0], host.acCut);
    EXPECT_EQ(items[1], host.acCopy);
    EXPECT_EQ(items[2], host.acPaste);
    EXPECT_TRUE(items[3]->isSeparator());
    QMenu* more = items[4]->menu();
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->objectName(), "miMoreItems");
    EXPECT_EQ(more->title().toStdString(), LangConst("MI_MOREITEMS"));
    EXPECT_EQ(Texts(*more), Texts(*image->ContextMenu()));

    // A chosen copy runs the frame's own action.
    ASSERT_TRUE(image->ZoomFitOn());
    // The entry is found by the text of the popup's second action. Triggering it turns ZoomFitOn
    // from true to false, which shows that the submenu entry acts on the frame itself.
    for (QAction* a : more->actions())
        if (a->text() == image->ContextMenu()->actions()[1]->text()) a->trigger();
    EXPECT_FALSE(image->ZoomFitOn());

    // Merging again (a language change) replaces what follows the own items.
    edit.addAction("stray");
    // The stray action makes six entries; being back at five proves that the tail was rebuilt and
    // not appended to.
    host.LanguageChanged();
    ASSERT_EQ(edit.actions().size(), 5);
    EXPECT_NE(edit.actions()[4]->menu(), nullptr);
    EXPECT_EQ(Texts(*edit.actions()[4]->menu()), Texts(*image->ContextMenu()));
}

TEST_F(DocFormMenu, TheShownDocumentTakesTheFocus) {
    TfrmDocFrame& host = Open(7);
    auto* image = dynamic_cast<TfrmDocImage*>(host.DocFrame());
    ASSERT_NE(image, nullptr);
    // focusWidget() gives the widget that would hold the focus inside this window, so the check
    // does not need the window to be active.
    QWidget* focus = form->focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(image->isAncestorOf(focus));
    EXPECT_TRUE(focus->focusPolicy() & Qt::TabFocus);
}

TEST_F(DocFormMenu, ReadOnlySwitchReachesTheFrameAndTheActions) {
    TfrmDocFrame& host = Open(7);
    auto* image = dynamic_cast<TfrmDocImage*>(host.DocFrame());
    ASSERT_NE(image, nullptr);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The picture has to be on the clipboard before the loop; with nothing to paste, CanPaste
    // could be false for a reason other than read-only.
    QApplication::clipboard()->setImage(picture);
    // The order covers switching both ways and ends read-only, which the refused paste below
    // depends on.
    for (const bool readOnly : {true, false, true}) {
        host.SetReadOnly(readOnly);
        EXPECT_EQ(host.ReadOnly(), readOnly);
        EXPECT_EQ(image->ReadOnly(), readOnly);
        EXPECT_EQ(host.edData->isReadOnly(), readOnly);
        EXPECT_EQ(host.acOpen->isEnabled(), !readOnly);
        EXPECT_EQ(image->CanPaste(), !readOnly);
        EXPECT_EQ(host.acPaste->isEnabled(), !readOnly);
    }
    std::string ext;
    // The clipboard still holds the picture, so the refusal comes from the read-only state.
    // Neither the frame nor the host may change.
    EXPECT_FALSE(image->PasteFromClipboard(host.FileName().string(), ext));
    EXPECT_FALSE(image->HasPicture());
    EXPECT_FALSE(host.Modified());
}

TEST_F(DocFormMenu, AReadOnlyValueOpensInAReadOnlyFrame) {
    // Here read-only arrives with the binding, before the frame exists, and not through
    // SetReadOnly.
    TfrmDocFrame& host = Open(7, true);
    ASSERT_NE(host.DocFrame(), nullptr);
    EXPECT_TRUE(host.DocFrame()->ReadOnly());
    EXPECT_FALSE(host.acPaste->isEnabled());
}

}  // namespace
}  // namespace kx
