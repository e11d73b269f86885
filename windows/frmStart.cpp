#include "frmStart.h"

namespace vornak {

frmStart::frmStart(Forms &forms) : m_forms(forms) { setObjectName(QStringLiteral("frmStart")); }
frmStart::~frmStart() = default;

void frmStart::cmdHide_Click() {}
void frmStart::SetListDirectory(const QString &) {}

} // namespace vornak
