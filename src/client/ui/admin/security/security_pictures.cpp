#include "client/ui/admin/security/security_pictures.h"

#include <QLabel>

#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/data_module_images.h"

namespace kx {

QLabel* SecurityPictureLabel(TSecurityPicture picture, const std::string& text, const char* name, QWidget* parent) {
    TfrmDM& dm = frmDM();
    const QIcon icon = picture == TSecurityPicture::Admin   ? dm.ilActions.Image(aiSystemAccount)
                       : picture == TSecurityPicture::Group ? dm.ilActions.Image(aiGroup)
                                                            : dm.ilStates.Image(siSecurityRoot);
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(icon.pixmap(32, 32));
    label->setToolTip(QString::fromStdString(text));
    return label;
}

}  // namespace kx
