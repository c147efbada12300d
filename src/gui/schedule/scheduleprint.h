#pragma once
// The schedule on paper and as PDF: the columns the window shows in its order, the rows as it
// shows them (sorted and filtered), the header row on every page, no row cut across pages, the
// title block and "page n of m" on every page, each row's status in words and colour. No figure
// is ever cut: the text shrinks to a readable least size, a cell wraps at its words (a word
// wider than its column breaks anywhere, which a number never is), and columns that still do
// not fit continue on the following pages with the first column repeated.

#include "core/schedule/titleblock.h"

#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <vector>

class QAbstractItemModel;
class QPagedPaintDevice;
class QPrinter;

namespace cablecalc {

class ScheduleModel;

struct SchedulePrint {
    const ScheduleModel& model;
    const QAbstractItemModel& shown;  // the rows in the window's order
    std::vector<int> columns;         // the model's columns as the window shows them; empty: all
    QString name;                     // the file's name
    TitleBlock title;
};

// The paper the PDF export is written on.
struct PdfPaper {
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
};

// Paints every page on `device`, on the paper its page layout has (its margins set here).
void paintSchedule(QPagedPaintDevice& device, const SchedulePrint& print);
// The PDF through the file layer (atomic replace); throws cablecalc::Error on failure.
void writeSchedulePdf(const QString& path, const SchedulePrint& print, PdfPaper paper = {});
void printSchedule(QPrinter& printer, const SchedulePrint& print);

}  // namespace cablecalc
