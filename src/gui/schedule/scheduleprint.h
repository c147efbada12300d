#pragma once
// The schedule on paper and as PDF: A4 landscape, the rows as the window shows them (sorted
// and filtered), the header row on every page, no row cut across pages, the file's name,
// the date and "page n of m" on every page, each row's status in words and colour.

#include <QString>

class QAbstractItemModel;
class QPagedPaintDevice;
class QPrinter;

namespace cablecalc {

class ScheduleModel;

// Paints every page on `device`, its page layout set to A4 landscape first.
void paintSchedule(QPagedPaintDevice& device, const ScheduleModel& model, const QAbstractItemModel& shown,
                   const QString& name);
// The PDF through the file layer (atomic replace); throws cablecalc::Error on failure.
void writeSchedulePdf(const QString& path, const ScheduleModel& model, const QAbstractItemModel& shown,
                      const QString& name);
void printSchedule(QPrinter& printer, const ScheduleModel& model, const QAbstractItemModel& shown, const QString& name);

}  // namespace cablecalc
