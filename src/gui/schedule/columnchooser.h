#pragma once
// Which of a schedule's columns the window shows: a checkable list to choose them, and the
// choice kept per file in the settings, by column name.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QWidget;

namespace cablecalc {

// The columns' titles in the order shown and whether each is shown; the new choice, or
// nullopt when cancelled. OK needs one column shown at least.
std::optional<std::vector<bool>> chooseShownColumns(QWidget* parent, const QStringList& titles,
                                                    const std::vector<bool>& shown);

// The names of the columns hidden in the file at `path` (empty: all shown).
QStringList savedHiddenColumns(const QString& path);
void saveHiddenColumns(const QString& path, const QStringList& hidden);

}  // namespace cablecalc
