/*
 * Keeps the schedule's paper size and orientation in QSettings by name and offers a small dialog
 * to choose them. The Papers and Orientations tables map each enum value to the name written to
 * the settings and shown in the dialog. Every function goes through these tables, so a value
 * missing from them is never read, written or offered.
 */
#include "gui/schedule/pagesetup.h"

#include <QComboBox>
#include "gui/toolkit/okcancel.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSettings>
#include <QVBoxLayout>

namespace cablecalc {
namespace {

struct Paper {
    QPageSize::PageSizeId size;
    const char* name;
};
constexpr Paper Papers[] = {{QPageSize::A4, "A4"}, {QPageSize::A3, "A3"}};

struct Orientation {
    QPageLayout::Orientation orientation;
    const char* name;
};
// This order is the dialog's order; askPaper maps the chosen combo index straight back into this
// array.
constexpr Orientation Orientations[] = {{QPageLayout::Landscape, "Landscape"}, {QPageLayout::Portrait, "Portrait"}};

const QString SizeKey = QStringLiteral("schedulePage/paper");
const QString OrientationKey = QStringLiteral("schedulePage/orientation");

// A new settings object per call, always with the same organisation and application names, so
// reads and writes meet the same store.
QSettings settings() { return QSettings(QStringLiteral("cablecalc"), QStringLiteral("cablecalc")); }

}  // namespace

PdfPaper savedPaper() {
    PdfPaper paper;
    const QString size = settings().value(SizeKey).toString();
    for (const Paper& p : Papers)
        if (size == QLatin1String(p.name)) paper.size = p.size;
    const QString orientation = settings().value(OrientationKey).toString();
    for (const Orientation& o : Orientations)
        if (orientation == QLatin1String(o.name)) paper.orientation = o.orientation;
    return paper;
}

void savePaper(PdfPaper paper) {
    for (const Paper& p : Papers)
        if (p.size == paper.size) settings().setValue(SizeKey, QString::fromLatin1(p.name));
    for (const Orientation& o : Orientations)
        if (o.orientation == paper.orientation) settings().setValue(OrientationKey, QString::fromLatin1(o.name));
}

bool askPaper(QWidget* parent, PdfPaper& paper) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("pageSetup"));
    dialog.setWindowTitle(QDialog::tr("Page Setup"));
    auto* sizes = new QComboBox(&dialog);
    sizes->setObjectName(QStringLiteral("paper"));
    for (const Paper& p : Papers) {
        sizes->addItem(QString::fromLatin1(p.name));
        // Selects the entry matching the starting paper; with no match, the combo keeps its first
        // entry.
        if (p.size == paper.size) sizes->setCurrentIndex(sizes->count() - 1);
    }
    auto* orientations = new QComboBox(&dialog);
    orientations->setObjectName(QStringLiteral("orientation"));
    for (const Orientation& o : Orientations) {
        // Orientation names are translated for display, while the settings keep the untranslated
        // name.
        orientations->addItem(QDialog::tr(o.name));
        if (o.orientation == paper.orientation) orientations->setCurrentIndex(orientations->count() - 1);
    }
    auto* form = new QFormLayout;
    form->addRow(QDialog::tr("&Paper:"), sizes);
    form->addRow(QDialog::tr("&Orientation:"), orientations);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    addOkCancel(&dialog, layout);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Combo index equals table index because items were added in table order, and neither combo is
    // empty.
    paper.size = Papers[sizes->currentIndex()].size;
    paper.orientation = Orientations[orientations->currentIndex()].orientation;
    return true;
}

}  // namespace cablecalc
