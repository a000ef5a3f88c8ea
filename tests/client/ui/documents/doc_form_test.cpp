// The stand-alone document window offscreen: a top-level window whose menus
// carry the host's actions, that closes when nothing changed and stays open
// when the user cancels the question about an edited value.
#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QPointer>
#include <QTest>

#include <fstream>

#include "client/ui/documents/doc_form.h"
#include "common/files/folders.h"
#include "support/folder_roots.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

TfrmDocFrame::TBinding NewPicture(TObjPropData& data) {
    data.Kind = 7;
    data.Name = "Foto";
    data.OwnerKey = {1, 2};
    TfrmDocFrame::TBinding binding;
    binding.PropData = &data;  // a new value: no key yet
    return binding;
}

TEST(DocFrame, DocumentWindowIsTopLevelWithTheHostsActions) {
    test::TestFolderRoots roots;
    InitClientFolders();
    TObjPropData data;
    QPointer<TfrmDocForm> form = OpenDocumentForm(nullptr, NewPicture(data), {});
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isWindow());
    EXPECT_EQ(form->parentWidget(), nullptr);
    TfrmDocFrame* host = form->Host();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host->IsLoading(); }));
    EXPECT_NE(host->DocFrame(), nullptr);  // a new picture value opens in the image frame
    EXPECT_TRUE(host->InOwnWindow());
    EXPECT_EQ(host->objectName(), "frmDocFrame1");
    const QList<QAction*> document = form->miDocument->actions();
    for (QAction* a : {host->acPost, host->acClear, host->acOpen, host->acSaveCopy, host->acPrintPreview, host->acPrint,
                       host->acNewWindow, host->acOpenWith})
        EXPECT_TRUE(document.contains(a)) << a->objectName().toStdString();
    for (QAction* a : {host->acCut, host->acCopy, host->acPaste})
        EXPECT_TRUE(form->miEdit->actions().contains(a)) << a->objectName().toStdString();
    EXPECT_TRUE(DocFormShowsKey(host->Key(), nullptr));
    // The status bar is the window's, under the host.
    EXPECT_EQ(host->StatusBar->parentWidget(), form.data());
    EXPECT_GT(form->layout()->indexOf(host->StatusBar), form->layout()->indexOf(host));
    EXPECT_TRUE(host->StatusBar->isAncestorOf(host->edData));

    form->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }));
}

TEST(DocFrame, CancelInTheQuestionKeepsAnEditedDocumentOpen) {
    test::TestFolderRoots roots;
    InitClientFolders();
    TObjPropData data;
    TfrmDocFrame::TBinding binding = NewPicture(data);
    binding.Key = {0, 77};
    QPointer<TfrmDocForm> form = new TfrmDocForm;
    form->show();
    // Without a connection nothing can be downloaded: the window says so.
    test::KeyOnModal(Qt::Key_Escape);
    form->OpenValue(nullptr, binding, {});
    TfrmDocFrame* host = form->Host();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host->IsLoading(); }));
    EXPECT_EQ(host->ErrorText(), "DocFrame: no connection");

    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    const auto png = roots.root() / "red.png";
    ASSERT_TRUE(image.save(QString::fromStdString(png.string()), "PNG"));
    host->LoadExternalFile(png);
    EXPECT_TRUE(host->Modified());
    EXPECT_EQ(host->DataText(), "red");
    EXPECT_TRUE(host->acPost->isEnabled());

    test::KeyOnModal(Qt::Key_Escape);
    form->close();
    QTest::qWait(200);
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(host->Modified());
    delete form;
}

}  // namespace
}  // namespace kx
