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
template <std::size_t N>
int entryOf(const std::string& text, const char* const (&names)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (text == names[i]) return static_cast<int>(i) + 1;
    return 0;
}

template <std::size_t N>
std::string textOf(const QComboBox* box, const char* const (&names)[N]) {
    const int entry = box->currentIndex();
    return entry >= 1 && entry <= static_cast<int>(N) ? names[entry - 1] : std::string();
}

QString rangeHint(const CheckRange& range) {
    return QStringLiteral("Optional, %1 to %2 %3")
        .arg(QString::number(range.low, 'g', 15), QString::number(range.high, 'g', 15),
             QString::fromLatin1(range.unit));
}

}  // namespace

ChecksDialog::ChecksDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Checks"));
    auto* form = new QFormLayout;
    const auto addRow = [&](const QString& caption, const QString& name, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        field->setAccessibleName(name);
        form->addRow(label, field);
    };
    const auto numberEdit = [&](const QString& objectName, const CheckRange& range) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(objectName);
        edit->setMaxLength(32);
        edit->setPlaceholderText(QStringLiteral("not given"));
        edit->setToolTip(rangeHint(range));
        return edit;
    };

    insulation = new QComboBox(this);
    insulation->setObjectName(QStringLiteral("insulation"));
    insulation->addItems(
        {QStringLiteral("Not given"), QString::fromUtf8(InsulationTitles[0]), QString::fromUtf8(InsulationTitles[1])});
    faultCurrent = numberEdit(QStringLiteral("faultCurrent"), FaultCurrentRange);
    faultTime = numberEdit(QStringLiteral("faultTime"), FaultTimeRange);
    letThrough = numberEdit(QStringLiteral("letThrough"), LetThroughRange);
    deviceRating = numberEdit(QStringLiteral("deviceRating"), DeviceRatingRange);
    deviceKind = new QComboBox(this);
    deviceKind->setObjectName(QStringLiteral("deviceKind"));
    deviceKind->addItems(
        {QStringLiteral("Not given"), QString::fromUtf8(DeviceKindTitles[0]), QString::fromUtf8(DeviceKindTitles[1])});

    addRow(QStringLiteral("&Insulation:"), QStringLiteral("Insulation"), insulation);
    addRow(QStringLiteral("Fault &current Ik (kA):"), QStringLiteral("Fault current Ik (kA)"), faultCurrent);
    addRow(QStringLiteral("Fault clearing &time t (s):"), QStringLiteral("Fault clearing time t (s)"), faultTime);
    addRow(QStringLiteral("or &let-through energy I²t (A²s):"), QStringLiteral("Let-through energy I²t (A²s)"),
           letThrough);
    addRow(QStringLiteral("Device &rating In (A):"), QStringLiteral("Device rating In (A)"), deviceRating);
    addRow(QStringLiteral("Device &kind:"), QStringLiteral("Device kind"), deviceKind);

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

void ChecksDialog::setFields(const CheckFields& f) {
    insulation->setCurrentIndex(entryOf(f.insulation, InsulationNames));
    faultCurrent->setText(QString::fromStdString(f.faultCurrent));
    faultTime->setText(QString::fromStdString(f.faultTime));
    letThrough->setText(QString::fromStdString(f.letThrough));
    deviceRating->setText(QString::fromStdString(f.deviceRating));
    deviceKind->setCurrentIndex(entryOf(f.deviceKind, DeviceKindNames));
}

CheckFields ChecksDialog::fields() const {
    CheckFields f;
    f.insulation = textOf(insulation, InsulationNames);
    f.faultCurrent = faultCurrent->text().toStdString();
    f.faultTime = faultTime->text().toStdString();
    f.letThrough = letThrough->text().toStdString();
    f.deviceRating = deviceRating->text().toStdString();
    f.deviceKind = textOf(deviceKind, DeviceKindNames);
    tidyCheckFields(f);  // as every way in reads them
    return f;
}

void ChecksDialog::accept() {
    const std::vector<std::string> problems = readCheckFields(fields()).problems;
    if (problems.empty()) return QDialog::accept();
    QStringList lines;
    for (const std::string& problem : problems) lines << QString::fromStdString(problem);
    const BoxOwner owner(this);
    showMessage(lines.join('\n'));
}

}  // namespace cablecalc
