#include "frmWelcome.h"

namespace vornak {

frmWelcome::frmWelcome(Forms &forms) : m_forms(forms) { setObjectName(QStringLiteral("frmWelcome")); }
frmWelcome::~frmWelcome() = default;

} // namespace vornak
