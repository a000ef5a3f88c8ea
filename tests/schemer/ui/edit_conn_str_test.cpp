// EditConnStr as a host calls it: the library loaded with dlopen, its
// dialog driven offscreen while it runs modally.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

namespace {

using TEditConnStr = bool (*)(int32_t, char*, int32_t*);

// The library is loaded on the first call and stays loaded for the whole process, so what it keeps
// between calls survives from Edit to Kept. The result is null when the library or its symbol
// cannot be found.
TEditConnStr Entry() {
    static void* library = dlopen(SCHEMER_LIBRARY, RTLD_NOW);
    return library ? reinterpret_cast<TEditConnStr>(dlsym(library, "EditConnStr")) : nullptr;
}

// Runs the first call with the line while act works on the open dialog;
// the answer and the size it gave.
bool Edit(const std::string& line, const std::function<void(QWidget&)>& act, int32_t& size) {
    // Queued before the call because EditConnStr blocks until its dialog closes; the timer fires
    // once the dialog's own event loop runs. act must close the dialog, or the call never returns.
    QTimer::singleShot(0, [act] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        act(*dialog);
    });
    // The call takes a writable, NUL-terminated buffer, so the line is copied.
    std::string buffer = line;
    buffer.push_back('\0');
    size = 0;
    return Entry()(0, buffer.data(), &size);
}

// Fetches the line composed by the preceding Edit; size is the length that call gave, without the
// terminator, hence one byte more. No act is queued, so this call has to answer without a dialog.
std::string Kept(int32_t size) {
    std::string text(static_cast<size_t>(size) + 1, 'x');
    EXPECT_TRUE(Entry()(0, text.data(), &size));
    text.resize(static_cast<size_t>(size));
    return text;
}

template <class T> T* Child(QWidget& dialog, const char* name) { return dialog.findChild<T*>(name); }

TEST(EditConnStr, OkWithoutAChangeAnswersFalse) {
    ASSERT_TRUE(Entry()) << dlerror();
    int32_t size = -1;
    bool enabled = false;
    EXPECT_FALSE(Edit("DB1:SMP=SYSDBA/heslo:DBADMIN@srv/3050:/data/db1.fdb",
                      [&](QWidget& d) {
                          // Read while the dialog is open and checked after the call: it shows
                          // that the false answer comes from the unchanged line, not from a
                          // disabled button.
                          enabled = Child<QPushButton>(d, "btnOk")->isEnabled();
                          EXPECT_TRUE(Child<QCheckBox>(d, "cbSMP")->isChecked());
                          EXPECT_EQ(Child<QLineEdit>(d, "edServer")->text(), "srv");
                          QTest::mouseClick(Child<QPushButton>(d, "btnOk"), Qt::LeftButton);
                      },
                      size));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(size, 0);
}

TEST(EditConnStr, ChangedFieldsComposeTheNewLine) {
    int32_t size = 0;
    ASSERT_TRUE(Edit("db1=sysdba/heslo@/data/db1.fdb",
                     [](QWidget& d) {
                         auto* alias = Child<QLineEdit>(d, "edAlias");
                         alias->setFocus();
                         // Puts the cursor at the end without selecting, so that typing appends to
                         // the alias instead of replacing it.
                         alias->end(false);
                         QTest::keyClicks(alias, "2.:@x");  // "." ":" "@" are swallowed when typed
                         Child<QCheckBox>(d, "cbSMP")->setChecked(true);
                         QTest::mouseClick(Child<QPushButton>(d, "btnOk"), Qt::LeftButton);
                     },
                     size));
    // db1 plus the accepted keys 2 and x gives DB12X. Alias and user name come out in upper case;
    // the password and the path keep theirs.
    EXPECT_EQ(Kept(size), "DB12X:SMP=SYSDBA/heslo@/data/db1.fdb");
}

TEST(EditConnStr, OkNeedsEveryRequiredFieldAndCancelAnswersFalse) {
    int32_t size = 0;
    bool enabled = true;
    EXPECT_FALSE(Edit("DB1=SYSDBA@/data/db1.fdb",
                      [&](QWidget& d) {
                          enabled = Child<QPushButton>(d, "btnOk")->isEnabled();
                          QTest::mouseClick(Child<QPushButton>(d, "btnOk"), Qt::LeftButton);
                          // A click on the disabled OK leaves the dialog open, and Cancel then
                          // ends the modal loop.
                          if (d.isVisible()) QTest::mouseClick(Child<QPushButton>(d, "btnCancel"), Qt::LeftButton);
                      },
                      size));
    EXPECT_FALSE(enabled);  // no password
    EXPECT_EQ(size, 0);
}

}  // namespace
