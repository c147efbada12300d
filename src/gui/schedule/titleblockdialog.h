#pragma once
// File > Schedule Properties...: the title block's fields, one line each.

#include "core/schedule/titleblock.h"

#include <optional>

class QWidget;

namespace cablecalc {

// The fields as the user left them on OK; nullopt on Cancel.
std::optional<TitleBlock> editTitleBlock(QWidget* parent, const TitleBlock& block);

}  // namespace cablecalc
