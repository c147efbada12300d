/*
 * Builds one form row per entry of CheckInputTable: a combo box for a choice input, whose first
 * entry "Not given" stands for an empty text, and a length-limited line edit for any other input.
 * The controls go into fields_ in the table's order, so field() finds the control of a CheckFields
 * member by that member's position in the table. setFields loads the texts into the controls and
 * fields() reads them back and tidies them. accept() closes the dialog only when readCheckFields
 * finds no problem.
 */
#include "gui/checks/checksdialog.h"

#include "gui/toolkit/messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace cablecalc {
namespace {

// The choice's index in its names, shifted by the "Not given" entry.
int entryOf(const std::string& text, const CheckInput& choice) {
    // With names {"x", "y"}, the text "y" matches at i = 1 and gives entry 2, because entry 0 of
    // the box is "Not given".
    for (std::size_t i = 0; i < choice.names.size(); ++i)
        if (text == choice.names[i]) return static_cast<int>(i) + 1;
    // A text that matches no name selects "Not given".
    return 0;
}

// The inverse of entryOf: entry 0 ("Not given"), the -1 of a box with no current item and any
// index past the names all give the empty text, and entry k gives names[k - 1].
std::string textOf(const QComboBox* box, const CheckInput& choice) {
    const int entry = box->currentIndex();
    return entry >= 1 && entry <= static_cast<int>(choice.names.size()) ? choice.names[entry - 1] : std::string();
}

}  // namespace

ChecksDialog::ChecksDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Checks"));
    auto* form = new QFormLayout;
    // Rows are added and fields_ is filled in the table's order, which is the order field() relies
    // on when it indexes fields_ by a table position.
    for (const CheckInput& input : CheckInputTable) {
        QWidget* field = nullptr;
        if (input.kind == CheckInputKind::Choice) {
            auto* box = new QComboBox(this);
            box->addItem(QStringLiteral("Not given"));
            // The box shows input.titles while entryOf and textOf index input.names, so entry k
            // stands for names[k - 1] only while the two lists line up.
            for (const char* title : input.titles) box->addItem(QString::fromUtf8(title));
            field = box;
        } else {
            auto* edit = new QLineEdit(this);
            edit->setMaxLength(32);
            edit->setPlaceholderText(QStringLiteral("not given"));
            // The tooltip gives the input's range, so the edit shows what can be typed before OK
            // rejects it.
            edit->setToolTip(QStringLiteral("Optional, ") + QString::fromStdString(rangeText(*input.range)));
            field = edit;
        }
        // The object name is the table's key and the accessible name is its caption, so tests and
        // screen readers find each control without the public members.
        field->setObjectName(QString::fromLatin1(input.key));
        field->setAccessibleName(QString::fromUtf8(input.caption));
        auto* label = new QLabel(QString::fromUtf8(input.formLabel), this);
        label->setBuddy(field);
        form->addRow(label, field);
        fields_.push_back(field);
    }
    // The members are set only after the loop, because field() needs fields_ filled. qobject_cast
    // gives nullptr where a table entry's kind does not match the box or edit that is asked for.
    insulation = box(&CheckFields::insulation);
    faultCurrent = edit(&CheckFields::faultCurrent);
    faultTime = edit(&CheckFields::faultTime);
    letThrough = edit(&CheckFields::letThrough);
    deviceRating = edit(&CheckFields::deviceRating);
    deviceKind = box(&CheckFields::deviceKind);

    auto* note = new QLabel(QStringLiteral("Advisory: the checks never change the sizing. A check whose inputs are "
                                           "not all given is not asked."),
                            this);
    note->setWordWrap(true);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->setAccessibleName(QStringLiteral("OK or Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &ChecksDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ChecksDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

QWidget* ChecksDialog::field(std::string CheckFields::*text) const {
    // checkInput returns an entry inside CheckInputTable, so its distance from the table's start
    // is the index of its control in fields_.
    return fields_[static_cast<std::size_t>(&checkInput(text) - CheckInputTable)];
}

QComboBox* ChecksDialog::box(std::string CheckFields::*text) const { return qobject_cast<QComboBox*>(field(text)); }

QLineEdit* ChecksDialog::edit(std::string CheckFields::*text) const { return qobject_cast<QLineEdit*>(field(text)); }

void ChecksDialog::setFields(const CheckFields& f) {
    for (const CheckInput& input : CheckInputTable) {
        // A choice text becomes a box index through entryOf, so a text not among the names shows
        // as "Not given"; any other input's text goes into its edit unchanged.
        if (input.kind == CheckInputKind::Choice)
            box(input.field)->setCurrentIndex(entryOf(f.*input.field, input));
        else
            edit(input.field)->setText(QString::fromStdString(f.*input.field));
    }
}

CheckFields ChecksDialog::fields() const {
    CheckFields f;
    // Each member is filled by its table entry's kind: a box gives a name or the empty text, and
    // an edit gives its text as typed.
    for (const CheckInput& input : CheckInputTable)
        f.*input.field = input.kind == CheckInputKind::Choice ? textOf(box(input.field), input)
                                                              : edit(input.field)->text().toStdString();
    tidyCheckFields(f);  // as every way in reads them
    return f;
}

void ChecksDialog::accept() {
    // The problems are read from the tidied fields, the same texts that OK would hand to the main
    // window.
    const std::vector<std::string> problems = readCheckFields(fields()).problems;
    // No problems: QDialog::accept closes the dialog and emits accepted, which the main window
    // reads.
    if (problems.empty()) return QDialog::accept();
    // Otherwise each problem becomes one line of a single message, and the dialog stays open so
    // the inputs can be corrected.
    QStringList lines;
    for (const std::string& problem : problems) lines << QString::fromStdString(problem);
    const BoxOwner owner(this);
    showMessage(lines.join('\n'));
}

}  // namespace cablecalc
