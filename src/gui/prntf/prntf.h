#pragma once
// The Print to File dialog.

#include "gui/toolkit/form.h"

namespace cablecalc {

class Tprntff : public Form {
    Q_OBJECT
public:
    Tprntff();
};

extern Tprntff* prntff;

}  // namespace cablecalc
