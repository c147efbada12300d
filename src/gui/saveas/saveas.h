#pragma once
// The Save dialog.

#include "gui/toolkit/form.h"

namespace cablecalc {

class Tsave : public Form {
    Q_OBJECT
public:
    Tsave();
};

extern Tsave* save;

}  // namespace cablecalc
