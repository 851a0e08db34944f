#pragma once

#include "platform/Form.h"

class Tabout_form : public platform::Form {
    Q_OBJECT
public:
    Tabout_form();
};

inline Tabout_form *about_form = nullptr;
