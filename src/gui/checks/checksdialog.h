#pragma once
// Calculation > Checks...: the advisory checks' inputs, all optional.

#include "core/checks/checkinputs.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;

namespace cablecalc {

class ChecksDialog : public QDialog {
    Q_OBJECT
public:
    explicit ChecksDialog(QWidget* parent);

    void setFields(const CheckFields& fields);
    CheckFields fields() const;

    // OK takes the inputs only when each can be read; otherwise a message names the
    // input and its range, and the dialog stays open.
    void accept() override;

    QComboBox* insulation;
    QLineEdit* faultCurrent;
    QLineEdit* faultTime;
    QLineEdit* letThrough;
    QLineEdit* deviceRating;
    QComboBox* deviceKind;
    QDialogButtonBox* buttons;

private:
    // The control of each check input, in their table's order.
    QWidget* field(std::string CheckFields::*text) const;
    QComboBox* box(std::string CheckFields::*text) const;
    QLineEdit* edit(std::string CheckFields::*text) const;
    std::vector<QWidget*> fields_;
};

}  // namespace cablecalc
