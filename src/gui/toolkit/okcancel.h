#pragma once
// The OK and Cancel buttons every small dialog of ours ends with.

class QDialog;
class QDialogButtonBox;
class QVBoxLayout;

namespace cablecalc {

// Adds them at the end of `layout`, accepting and rejecting `dialog`.
QDialogButtonBox* addOkCancel(QDialog* dialog, QVBoxLayout* layout);

}  // namespace cablecalc
