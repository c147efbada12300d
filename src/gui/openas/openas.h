#pragma once
// The Open dialog.

#include "gui/toolkit/form.h"

namespace cablecalc {

class TOpen : public Form {
    Q_OBJECT
public:
    TOpen();
};

extern TOpen* Open;

}  // namespace cablecalc
