#include "gui/schedule/schedulefile.h"

#include "core/fileio.h"
#include "core/schedule/scheduleworkbook.h"

#include <QMetaObject>
#include <QThread>

#include <filesystem>

namespace cablecalc {

ScheduleOpening::ScheduleOpening(const std::string& path, QObject* parent) : QObject(parent) {
    thread_ = QThread::create([this, path] { work(path); });
    // Told in this object's thread once the worker is done, so the results are whole.
    connect(thread_, &QThread::finished, this, &ScheduleOpening::finished);
    thread_->start();
}

ScheduleOpening::~ScheduleOpening() {
    cancel();
    thread_->wait();
    delete thread_;
}

bool ScheduleOpening::report(double share) {
    QMetaObject::invokeMethod(
        this, [this, share] { emit progressed(share); }, Qt::QueuedConnection);
    return !cancelled_;
}

void ScheduleOpening::work(const std::string& path) {
    try {
        ScheduleDocument document = ScheduleDocument::readFile(path, [this](std::size_t done, std::size_t total) {
            return report(0.5 * static_cast<double>(done) / static_cast<double>(std::max<std::size_t>(total, 1)));
        });
        const double rows = static_cast<double>(std::max<std::size_t>(document.rowCount(), 1));
        sizing_ = ScheduleModel::sizeRows(
            document, [&](std::size_t done) { return report(0.5 + 0.5 * static_cast<double>(done) / rows); });
        if (!cancelled_) document_ = std::move(document);
    } catch (const ScheduleReadCancelled&) {
    } catch (...) {
        failure_ = std::current_exception();
    }
}

std::optional<ScheduleDocument> ScheduleOpening::takeDocument() {
    if (failure_) std::rethrow_exception(failure_);
    return std::exchange(document_, std::nullopt);
}

bool writeScheduleWorkbook(const std::string& path, const ScheduleDocument& document) {
    checkFileName(path);
    std::vector<std::string_view> header;
    for (std::size_t c = 0; c < document.columnCount(); ++c) header.push_back(document.columnName(c));
    ScheduleRowSizer sizer = document.makeSizer();
    // Written beside its place, so that the finished workbook goes there in one rename.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    ScheduleWorkbook book(folder.empty() ? std::string(".") : folder, header, document.format().decimalMark);
    std::vector<std::string_view> cells;
    for (std::size_t row = 0; row < document.rowCount(); ++row) {
        document.rowCells(row, cells);
        sizer.size(cells);
        book.addRow(cells, sizer);
    }
    book.finishAs(path);
    return book.replacedBytes();
}

}  // namespace cablecalc
