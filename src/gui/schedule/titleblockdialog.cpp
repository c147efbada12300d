/*
 * Builds a modal dialog with one line edit per title-block field, in titleFields() order, and on
 * OK returns a new block filled from those edits.
 */
#include "gui/schedule/titleblockdialog.h"

#include <QDate>
#include "gui/toolkit/okcancel.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <vector>

namespace cablecalc {

std::optional<TitleBlock> editTitleBlock(QWidget* parent, const TitleBlock& block) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("scheduleProperties"));
    dialog.setWindowTitle(QDialog::tr("Schedule Properties"));
    auto* form = new QFormLayout;
    std::vector<QLineEdit*> edits;
    for (const TitleField& field : titleFields()) {
        // Each edit starts with the field's current value, read through the field's member
        // pointer.
        auto* edit = new QLineEdit(QString::fromStdString(block.*field.member), &dialog);
        edit->setObjectName(QString::fromLatin1(field.key));
        edit->setMinimumWidth(320);
        const QString caption = QDialog::tr(field.caption);
        edit->setAccessibleName(caption);
        form->addRow(caption + QLatin1Char(':'), edit);
        edits.push_back(edit);
    }
    // This is only a placeholder: the last edit stays empty unless something is typed in, and
    // shows today's date in ISO form as a hint.
    edits.back()->setPlaceholderText(QDate::currentDate().toString(Qt::ISODate));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    addOkCancel(&dialog, layout);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    TitleBlock edited;
    // The edits were created in titleFields() order, so edit i matches field i. Each value is
    // stored with leading and trailing spaces trimmed.
    for (std::size_t i = 0; i < edits.size(); ++i)
        edited.*titleFields()[i].member = edits[i]->text().trimmed().toStdString();
    return edited;
}

}  // namespace cablecalc
