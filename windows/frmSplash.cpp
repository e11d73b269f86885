#include "frmSplash.h"

namespace vornak {

frmSplash::frmSplash(Forms &) { setObjectName(QStringLiteral("frmSplash")); }
frmSplash::~frmSplash() = default;

} // namespace vornak
