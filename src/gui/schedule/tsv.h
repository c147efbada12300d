#pragma once
// Cell blocks as spreadsheets put them on the clipboard: tab-separated text, a cell holding a
// tab, a line break or a quote in quotes with its quotes doubled, a line end after each row.

#include <QList>
#include <QString>
#include <QStringList>

namespace cablecalc {

QString toTsv(const QList<QStringList>& rows);
// The rows of a block; a last line end adds no row. Ragged rows stay as they are.
QList<QStringList> fromTsv(const QString& text);

}  // namespace cablecalc
