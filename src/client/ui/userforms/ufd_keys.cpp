// Keys of the user form window: Shift or Ctrl with F12 writes the post
// document to a chosen file instead of sending it, Ctrl+P prints the form
// (the script's OnPrint, or a picture of the window on the chosen printer),
// and the shortcut of a stored main menu's item runs that item.
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>
#include <filesystem>

#include "client/core/options/kartex_conf.h"
#include "client/ui/connections/file_dialog.h"
#include "client/ui/userforms/ufd_form.h"
#include "common/files/file_formats.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

// The enabled item under the given actions, submenus included, whose shortcut
// is the key; the first one in menu order.
QAction* ShortCutItem(const QList<QAction*>& items, const QKeySequence& key) {
    for (QAction* item : items) {
        if (auto* menu = item->menu<QMenu*>()) {
            if (QAction* found = ShortCutItem(menu->actions(), key)) return found;
        } else if (item->isEnabled() && !item->shortcut().isEmpty() && item->shortcut() == key) {
            return item;
        }
    }
    return nullptr;
}

// A stored form's main menu shows no bar of its own (the window is a child of
// the main window), so the keys of its items come here.
bool RunMenuShortCut(const QWidget* form, int key, Qt::KeyboardModifiers shift) {
    if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Shift || key == Qt::Key_Control ||
        key == Qt::Key_Alt || key == Qt::Key_Meta)
        return false;
    const QKeySequence sequence(QKeyCombination(
        shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier),
        static_cast<Qt::Key>(key)));
    for (QMenuBar* bar : form->findChildren<QMenuBar*>()) {
        if (StoredClassName(bar).empty()) continue;
        if (QAction* item = ShortCutItem(bar->actions(), sequence)) {
            item->trigger();
            return true;
        }
    }
    return false;
}

}  // namespace

QRect TfrmUFDForm::FormImageTarget(QSize page, QSize form) {
    if (form.width() <= 0 || form.height() <= 0) return {};
    // A portrait page takes the picture at its width, any other at its height.
    if (page.width() < page.height())
        return {0, 0, page.width(),
                static_cast<int>(std::lround(static_cast<double>(page.width()) / form.width() * form.height()))};
    return {0, 0, static_cast<int>(std::lround(static_cast<double>(page.height()) / form.height() * form.width())),
            page.height()};
}

void TfrmUFDForm::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    const Qt::KeyboardModifiers held = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_F12 && (held & (Qt::ShiftModifier | Qt::ControlModifier)) && !(held & Qt::AltModifier)) {
        key = 0;
        SaveFormToFile();
    } else if (key == Qt::Key_P && held == Qt::ControlModifier) {
        key = 0;
        PrintForm();
    } else if (RunMenuShortCut(this, key, shift)) {
        key = 0;
    }
}

std::string TfrmUFDForm::ChoosePostFile(const std::string& suggested) {
    TFileDialog dialog(TFileDialog::fdSave, "xml", true);
    dialog.Title = LangConst("SDT_SAVEFORM", "Uložit formulář do souboru");
    TFileFormatSet xml;
    xml.set(FindFileFormat("xml"));
    dialog.Filter = GetFileFormatsFilterOfSet(xml, false, {}, false);
    dialog.FileName = suggested;
    std::error_code ec;
    const std::string& folder = KartexConf().DefaultOpenDir;
    if (!folder.empty() && std::filesystem::is_directory(folder, ec)) dialog.InitialDir = folder;
    return dialog.Execute(this) ? dialog.FileName : std::string();
}

void TfrmUFDForm::SaveFormToFile() {
    const std::string file = ChoosePostFile(MakeIdentifier(GetCaption()));
    if (file.empty()) return;
    PostToFileName = file;
    try {
        if (CollectFormChanges() && CheckFormValues()) PostFormChanges();
    } catch (const std::exception& e) {
        PostToFileName.clear();
        ShowMessage(mtError, LangConst("MT_COMMONERROR", "Chyba"), e.what());
        return;
    }
    PostToFileName.clear();
}

bool TfrmUFDForm::ChoosePrinter(QPrinter& printer) {
    QPrintDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
}

void TfrmUFDForm::PrintForm() {
    QPrinter printer;
    if (!ChoosePrinter(printer)) return;
    if (OnPrint) OnPrint(this);
    else PrintFormImage(printer);
}

bool TfrmUFDForm::PrintFormImage(QPrinter& printer) {
    const QImage picture = grab().toImage().convertToFormat(QImage::Format_Indexed8);
    printer.setDocName(QString::fromStdString(GetCaption()));
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    painter.drawImage(FormImageTarget(page.size(), picture.size()), picture);
    return painter.end();
}

}  // namespace kx
