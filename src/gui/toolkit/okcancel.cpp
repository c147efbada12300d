/*
 * Creates the standard OK and Cancel buttons, connects them to accept and reject, and appends them
 * to the layout; the dialog is their parent, so it owns them.
 */
#include "gui/toolkit/okcancel.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace cablecalc {

QDialogButtonBox* addOkCancel(QDialog* dialog, QVBoxLayout* layout) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return buttons;
}

}  // namespace cablecalc
