#pragma once
// The calculation sheet as an A4 PDF: the program and its version, the date, the project,
// the sheet (inputs, results and working) and the chart, all drawn as vectors and text.

#include "core/working/working.h"

#include <QDate>
#include <QString>

#include <string>

class QPagedPaintDevice;

namespace cablecalc {

struct SheetContent {
    const Working& working;
    std::string projectName;
    QDate date;
};

// The program's name and version as the sheet shows them, e.g. "cablecalc 1.0.0".
QString programLine();

// Draws the sheet on `device`, from its first page on.
void paintSheet(QPagedPaintDevice& device, const SheetContent& content);

// Composes the PDF in memory, then writes it whole through the file layer, as every file of
// the program is written: a failure throws IoError with the file layer's text and leaves an
// older file as it was and no temporary file behind.
void writeSheetPdf(const QString& path, const SheetContent& content);

}  // namespace cablecalc
