/*
 * Converts between rows of cells and tab-separated text. toTsv quotes only the cells that need it,
 * and fromTsv reads that quoting back.
 */
#include "gui/schedule/tsv.h"

namespace cablecalc {
namespace {

QString tsvCell(const QString& cell) {
    // A cell is quoted only when it holds a tab or a line break, or starts with a quote. A quote
    // elsewhere, as in a"b, is written unchanged.
    if (!cell.contains(QLatin1Char('\t')) && !cell.contains(QLatin1Char('\n')) && !cell.contains(QLatin1Char('\r')) &&
        !cell.startsWith(QLatin1Char('"')))
        return cell;
    QString quoted = cell;
    // Quotes inside the cell are doubled, so "x becomes """x".
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

QString toTsv(const QList<QStringList>& rows) {
    QString text;
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0) text += QLatin1Char('\t');
            text += tsvCell(row[c]);
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QList<QStringList> fromTsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    // quoted marks a cell that began with a quote, so that any later quote in it is kept as text.
    // inQuotes stays true until the closing quote. rowOpen records that the current row has
    // characters.
    bool quoted = false, inQuotes = false, rowOpen = false;
    const auto endCell = [&] {
        row << cell;
        cell.clear();
        quoted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (inQuotes) {
            if (ch == QLatin1Char('"')) {
                // A doubled quote inside a quoted cell stands for one quote character.
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    cell += ch;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                cell += ch;
            }
            continue;
        }
        rowOpen = true;
        // A quote starts quoting only when it is the first character of a cell.
        if (ch == QLatin1Char('"') && cell.isEmpty() && !quoted) {
            inQuotes = quoted = true;
        } else if (ch == QLatin1Char('\t')) {
            endCell();
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            // CR LF counts as a single line end; a lone CR or a lone LF also ends the row.
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            endCell();
            rows << row;
            row.clear();
            rowOpen = false;
        } else {
            cell += ch;
        }
    }
    // Text without a final line end still yields its last row: "a\tb" gives one row of two cells,
    // while empty text gives no rows.
    if (rowOpen) {
        endCell();
        rows << row;
    }
    return rows;
}

}  // namespace cablecalc
