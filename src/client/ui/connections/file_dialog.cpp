#include "client/ui/connections/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace kx {

TFileDialog::TFileDialog(TKind kind, std::string defaultExt, bool overwritePrompt)
    : DefaultExt(std::move(defaultExt)), OverwritePrompt(overwritePrompt), kind_(kind) {}

QStringList DialogNameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList result;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // The dialog reads the patterns from the last parentheses: a
        // description that already shows them would show them twice.
        if (description.endsWith(')') && description.contains('('))
            description = description.left(description.lastIndexOf('(')).trimmed();
        const QString patterns = parts[i + 1].split(';', Qt::SkipEmptyParts).join(' ');
        result << (description.isEmpty() ? patterns : description + " (" + patterns + ")");
    }
    return result;
}

std::string TFileDialog::StartFolder() const {
    if (!InitialDir.empty() && QFileInfo(QString::fromStdString(InitialDir)).isDir()) return InitialDir;
    return lastFolder_;
}

bool TFileDialog::Execute(QWidget* parent) {
    QFileDialog dialog(parent, QString::fromStdString(Title));
    const bool open = kind_ == fdOpen;
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(!open ? QFileDialog::AnyFile : MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !OverwritePrompt);
    const QStringList filters = DialogNameFilters(Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(FilterIndex - 1, filters.first()));
    }
    dialog.setDefaultSuffix(QString::fromStdString(DefaultExt));
    const std::string folder = StartFolder();
    if (!folder.empty()) dialog.setDirectory(QString::fromStdString(folder));
    if (!FileName.empty()) dialog.selectFile(QString::fromStdString(FileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    Files.clear();
    for (const QString& file : dialog.selectedFiles()) Files.push_back(QDir::toNativeSeparators(file).toStdString());
    FileName = Files.front();
    FilterIndex = std::max(1, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1);
    lastFolder_ = QFileInfo(QString::fromStdString(FileName)).absolutePath().toStdString();
    return true;
}

}  // namespace kx
