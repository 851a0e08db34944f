#include "Tabout_form.h"

Tabout_form::Tabout_form()
{
    setWindowTitle(QStringLiteral("About"));
}
