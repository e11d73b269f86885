#pragma once

#include <QString>

namespace vornak {

// The maker's notices on the splash and the login screen.
inline const QString kMakerNotice = QStringLiteral("© Brelmont, 2001. Все права защищены.");
inline const QString kMakerNoticeWithAddress =
    QStringLiteral("© Brelmont, 2001. Все права защищены.\nhttp://www.brelmont.ru/vornak");

} // namespace vornak
