#pragma once

#include "platform/Form.h"

class Thowto_form : public platform::Form {
    Q_OBJECT
public:
    Thowto_form();
};

inline Thowto_form *howto_form = nullptr;
