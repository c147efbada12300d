#pragma once
// The icon of a row's status: a green tick, an amber exclamation mark, a red cross.
// Each has its own shape too, so it reads without colour.

#include "core/schedule/rowsizer.h"

#include <QIcon>

namespace cablecalc {

QIcon statusIcon(RowStatus status);

}  // namespace cablecalc
