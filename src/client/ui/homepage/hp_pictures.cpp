/*
 * Decodes the icon bytes of a button with the image format its file extension names, and uses the
 * same extension test to tell which files are pictures.
 */
#include "client/ui/homepage/hp_pictures.h"

#include <QFileInfo>
#include <QImageReader>

#include "common/templates/homepage/hp_buttons.h"

namespace kx {

namespace {

QByteArray PictureFormat(const std::string& fileName) {
    const QByteArray suffix = QFileInfo(QString::fromStdString(fileName)).suffix().toLower().toLatin1();
    // Qt lists its formats in lower case, so "Logo.PNG" is looked up as "png". An unknown or
    // absent extension gives an empty array, meaning unsupported.
    return QImageReader::supportedImageFormats().contains(suffix) ? suffix : QByteArray();
}

}  // namespace

bool IsSupportedPictureFile(const std::string& fileName) { return !PictureFormat(fileName).isEmpty(); }

QPixmap HomeButtonPicture(THEButton& button) {
    const std::string* bytes = button.GetIconStream();
    const QByteArray format = PictureFormat(button.Icon);
    QPixmap picture;
    if (!bytes || bytes->empty() || format.isEmpty()) return picture;
    if (!picture.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<uint>(bytes->size()), format.constData()))
        return {};
    return picture;
}

}  // namespace kx
