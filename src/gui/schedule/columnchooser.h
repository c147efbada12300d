#pragma once
// Which of a schedule's columns the window shows: a checkable list to choose them, and the
// choice kept per file in the settings, by column name.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

namespace cablecalc {

// Opens the chooser over `parent` (window-modal, it returns at once): the columns' titles in the
// order shown and whether each is shown. OK calls `chosen` with the new choice; it needs one
// column shown at least. Cancel changes nothing.
void chooseShownColumns(QWidget* parent, const QStringList& titles, const std::vector<bool>& shown,
                        std::function<void(const std::vector<bool>&)> chosen);

// The names of the columns hidden in the file at `path` (empty: all shown).
QStringList savedHiddenColumns(const QString& path);
void saveHiddenColumns(const QString& path, const QStringList& hidden);

}  // namespace cablecalc
