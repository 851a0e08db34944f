#include "Thowto_form.h"

Thowto_form::Thowto_form()
{
    setWindowTitle(QStringLiteral("How To Make Money?"));
}
