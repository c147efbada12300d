/*
 * Shows a schedule's quantity lines in a read-only table, inside a dialog that deletes itself on
 * close. quantityTable fills one row per QuantityLine from quantityCells, with QuantityTitles as
 * headers. tableText turns that same table back into tab-separated text for the Copy button. A
 * note below shows the left-out text, or says the schedule has no rows when there are neither
 * lines nor left-out text.
 */
#include "gui/schedule/quantitiesdialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <iterator>

namespace cablecalc {
namespace {

// The column count follows the titles; quantityCells must give at least this many cells per line,
// since each one is indexed.
constexpr int Columns = static_cast<int>(std::size(QuantityTitles));
// Columns from this index on hold numbers and are right-aligned.
constexpr int FirstNumberColumn = 2;

QString qs(const std::string& text) { return QString::fromStdString(text); }

QTableWidget* quantityTable(QWidget* parent, const std::vector<QuantityLine>& lines, char decimalMark) {
    auto* table = new QTableWidget(static_cast<int>(lines.size()), Columns, parent);
    table->setObjectName(QStringLiteral("quantitiesTable"));
    table->setAccessibleName(QDialog::tr("Quantities"));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    QStringList titles;
    for (const char* title : QuantityTitles) titles << QDialog::tr(title);
    table->setHorizontalHeaderLabels(titles);
    for (int row = 0; row < table->rowCount(); ++row) {
        // Cells are formatted with the caller's decimal mark, so the copied text matches what is
        // shown.
        const std::vector<std::string> cells = quantityCells(lines[static_cast<std::size_t>(row)], decimalMark);
        for (int column = 0; column < Columns; ++column) {
            auto* item = new QTableWidgetItem(qs(cells[static_cast<std::size_t>(column)]));
            if (column >= FirstNumberColumn) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, column, item);
        }
    }
    table->resizeColumnsToContents();
    // Set after the contents are sized, so earlier columns keep their content widths and the last
    // takes the rest.
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// The whole table as tab-separated lines, its header first, as a spreadsheet pastes it.
QString tableText(const QTableWidget& table) {
    QStringList lines;
    QStringList cells;
    // Every header and cell item exists here because quantityTable sets each one.
    for (int column = 0; column < table.columnCount(); ++column) cells << table.horizontalHeaderItem(column)->text();
    lines << cells.join(QLatin1Char('\t'));
    for (int row = 0; row < table.rowCount(); ++row) {
        cells.clear();
        for (int column = 0; column < table.columnCount(); ++column) cells << table.item(row, column)->text();
        lines << cells.join(QLatin1Char('\t'));
    }
    // A trailing newline makes the last row a complete line when pasted.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace

void showQuantities(QWidget* parent, const ScheduleQuantities& quantities, char decimalMark) {
    auto* dialog = new QDialog(parent);
    // Opened with open() and not kept anywhere, so deleting on close frees the dialog and its
    // widgets.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("quantitiesDialog"));
    dialog->setWindowTitle(QDialog::tr("Quantities"));
    auto* layout = new QVBoxLayout(dialog);
    const std::vector<QuantityLine> lines = quantities.lines();
    QTableWidget* table = quantityTable(dialog, lines, decimalMark);
    layout->addWidget(table);
    const std::string leftOut = quantities.leftOutText();
    auto* note =
        new QLabel(lines.empty() && leftOut.empty() ? QDialog::tr("The schedule has no rows.") : qs(leftOut), dialog);
    note->setObjectName(QStringLiteral("quantitiesLeftOut"));
    note->setWordWrap(true);
    note->setVisible(!note->text().isEmpty());
    layout->addWidget(note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    QPushButton* copy = buttons->addButton(QDialog::tr("&Copy"), QDialogButtonBox::ActionRole);
    QObject::connect(copy, &QPushButton::clicked, table,
                     [table] { QApplication::clipboard()->setText(tableText(*table)); });
    // Close has the reject role, so rejected is the only signal needed to close.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Sized in font units so it scales with the font: about 90 average characters wide by 24 lines
    // high.
    dialog->resize(dialog->fontMetrics().averageCharWidth() * 90, dialog->fontMetrics().height() * 24);
    dialog->open();
}

}  // namespace cablecalc
