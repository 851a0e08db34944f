#pragma once

#include "platform/Form.h"

class Tdistributor_form : public platform::Form {
    Q_OBJECT
public:
    Tdistributor_form();
};

inline Tdistributor_form *distributor_form = nullptr;
