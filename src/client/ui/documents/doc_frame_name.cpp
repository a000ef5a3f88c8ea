#include "client/ui/documents/doc_frame_name.h"
#include <QObject>

namespace kx {

namespace {
bool NameTaken(const QObject* owner, const QString& name, const QObject* self) {
    if (!owner) return false;
    for (const QObject* child : owner->children())
        if (child != self && child->objectName().compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}
}  // namespace

std::string UniqueNameInOwner(const QObject* owner, std::string_view className, const QObject* self) {
    if (className.starts_with('T')) className.remove_prefix(1);
    const QString base = QString::fromUtf8(className.data(), static_cast<qsizetype>(className.size()));
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (!NameTaken(owner, name, self)) return name.toStdString();
    }
}

}  // namespace kx
