#include "Tdistributor_form.h"

Tdistributor_form::Tdistributor_form()
{
    setWindowTitle(QStringLiteral("About Distributor/Upline"));
}
