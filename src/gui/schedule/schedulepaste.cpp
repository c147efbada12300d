/*
 * Turns pasted text into a plan the model applies as one undo step. place() reads the text as
 * tab-separated rows and takes the first row as a header only when every non-empty name in it
 * matches a column's title or file name; otherwise the cells go into the shown input columns from
 * the current one on. planPaste() then makes each touched row whole, stores every pasted cell as
 * the model stores a typed one, checks each row against the reader's limit, and sizes changed and
 * added rows with a single sizer from the document. SchedulePasting runs planPaste on a QThread
 * and passes its progress back to its own thread.
 */
#include "gui/schedule/schedulepaste.h"

#include "gui/schedule/tsv.h"

#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

namespace cablecalc {
namespace {

// Shares of the work: reading the text, taking its cells, then sizing the rows.
constexpr double ReadShare = 0.2, CellsShare = 0.2;

// Maps a first row's names to model columns; empty when it is no header (a name we do not know).
std::vector<int> headerColumns(const QStringList& names, const PasteRequest& request) {
    // Each name is compared trimmed and case-insensitively with every column's title and file
    // name, and the first column matching either wins. For example, "Circuit", "", "foo" returns
    // {} at "foo", so the first row is read as data.
    std::vector<int> columns;
    bool any = false;
    for (const QString& name : names) {
        int found = -1;
        for (std::size_t c = 0; c < request.titles.size() && found < 0; ++c)
            if (name.trimmed().compare(request.titles[c], Qt::CaseInsensitive) == 0 ||
                name.trimmed().compare(request.names[c], Qt::CaseInsensitive) == 0)
                found = static_cast<int>(c);
        // An empty name maps to -1, so that pasted column is skipped rather than ending the
        // header.
        if (found < 0 && !name.trimmed().isEmpty()) return {};
        any = any || found >= 0;
        columns.push_back(found);
    }
    // A row of empty names only matches nothing, so it is read as data too.
    return any ? columns : std::vector<int>{};
}

bool fits(const std::vector<std::string>& cells) {
    // The reader's check takes views, so the row's strings are only viewed here.
    const std::vector<std::string_view> views(cells.begin(), cells.end());
    return ScheduleDocument::rowFits(views);
}

// Each pasted row's cells in the model's columns, placed by the header or from the current column.
struct Placed {
    std::vector<int> columns;
    QList<QStringList> rows;
};

std::optional<Placed> place(const PasteRequest& request) {
    Placed placed{{}, fromTsv(request.text)};
    // Null when the text has no rows, or below at 246 when it held only a header row.
    if (placed.rows.isEmpty()) return std::nullopt;
    placed.columns = headerColumns(placed.rows.first(), request);
    // A header decides the columns and is not pasted; without one, the block starts at the current
    // shown column.
    if (!placed.columns.empty())
        placed.rows.removeFirst();
    else
        placed.columns = request.shownInputColumns;
    if (placed.rows.isEmpty()) return std::nullopt;
    return placed;
}

}  // namespace

qsizetype pasteLinesAtMost(QStringView text) {
    // Both '\n' and '\r' are counted, so "a\r\nb" gives 3 although it holds 2 rows: the count
    // never falls below the real one.
    const char16_t* begin = text.utf16();
    return std::count_if(begin, begin + text.size(), [](char16_t c) { return c == u'\n' || c == u'\r'; }) + 1;
}

// Every row the block touches is made whole (its cells as they stand, the pasted ones over
// them), checked against the reader's limit and sized: rows already there apart from rows added.
PastePlan planPaste(const ScheduleModel& model, const PasteRequest& request, const PasteProgress& progress) {
    // A default plan fits and is empty, which is what the early returns hand back when there is
    // nothing to paste or the work was stopped.
    PastePlan plan;
    const std::optional<Placed> placed = place(request);
    if (!placed || (progress && !progress(ReadShare))) return plan;

    struct Changed {
        std::size_t row;
        std::vector<std::pair<std::size_t, std::string>> pasted;  // column, text
        std::vector<std::string> cells;                           // the whole row after it
    };
    std::vector<Changed> changed;
    std::vector<std::vector<std::string>> added;
    const ScheduleDocument& document = model.document();
    // `there` is how many existing rows the block can fill; any block rows past them are added at
    // the end.
    const std::size_t width = document.columnCount(), there = request.targetRows.size();
    for (qsizetype i = 0; i < placed->rows.size(); ++i) {
        const bool isThere = static_cast<std::size_t>(i) < there;
        // An added row takes the index after the model's rows and those added so far. With 40 rows
        // and 2 added, the third added row is 42, and storedText() is asked with that row.
        const int row = isThere ? request.targetRows[static_cast<std::size_t>(i)]
                                : model.rowCount() + static_cast<int>(added.size());
        Changed change{static_cast<std::size_t>(row), {}, std::vector<std::string>(width)};
        // An existing row starts from its cells as they stand, so the cells not pasted over are
        // kept.
        if (isThere)
            for (std::size_t c = 0; c < width; ++c) change.cells[c] = document.cell(change.row, c);
        const QStringList& pasted = placed->rows[i];
        // Cells past the placed columns are dropped, and result columns are skipped because their
        // values are computed.
        for (qsizetype c = 0; c < pasted.size() && c < static_cast<qsizetype>(placed->columns.size()); ++c) {
            const int column = placed->columns[static_cast<std::size_t>(c)];
            if (column < 0 || model.isResultColumn(column)) continue;
            std::string text = model.storedText(row, column, pasted[c]).toStdString();
            change.cells[static_cast<std::size_t>(column)] = text;
            change.pasted.emplace_back(static_cast<std::size_t>(column), std::move(text));
        }
        // One row that is too long refuses the whole paste: the plan is reset and fits is set to
        // false.
        if (!fits(change.cells)) {
            plan = PastePlan{};
            plan.fits = false;
            return plan;
        }
        // An added row is kept even with nothing pasted into it. An existing row with no pasted
        // cell is left out, so it is not sized again.
        if (!isThere)
            added.push_back(std::move(change.cells));
        else if (!change.pasted.empty())
            changed.push_back(std::move(change));
    }
    if (progress && !progress(ReadShare + CellsShare)) return plan;

    // Target rows come in view order, but the model wants changedRows ascending.
    std::sort(changed.begin(), changed.end(), [](const Changed& a, const Changed& b) { return a.row < b.row; });
    std::vector<std::vector<std::string>> changedCells;
    for (Changed& change : changed) {
        plan.changedRows.push_back(change.row);
        plan.changed.push_back(document.changedRow(change.row, change.pasted));
        changedCells.push_back(std::move(change.cells));
    }
    // Sizing progress counts both groups together; the max keeps the divisor at 1 when there is
    // nothing to size.
    const double rows = static_cast<double>(std::max<std::size_t>(changedCells.size() + added.size(), 1));
    bool going = true;
    // Each group's callback is offset by the rows sized before it. With 30 changed and 70 added
    // rows, the 10th added row reports 0.4 + 0.6 × 40/100 = 0.64.
    const auto sizingProgress = [&](std::size_t before) {
        return [&, before](std::size_t done) {
            going = !progress || progress(ReadShare + CellsShare +
                                          (1 - ReadShare - CellsShare) * static_cast<double>(before + done) / rows);
            return going;
        };
    };
    ScheduleRowSizer sizer = document.makeSizer();
    plan.changedSizing = ScheduleSizing::ofRows(changedCells, sizer, sizingProgress(0));
    if (going) plan.addedSizing = ScheduleSizing::ofRows(added, sizer, sizingProgress(changedCells.size()));
    // Stopped during sizing: the partly sized plan is dropped.
    if (!going) return PastePlan{};
    plan.added.reserve(added.size());
    // Added rows become document rows only after sizing, which reads their plain cells.
    for (auto& cells : added) plan.added.push_back(document.newRow(std::move(cells)));
    return plan;
}

SchedulePasting::SchedulePasting(const ScheduleModel& model, PasteRequest request, QObject* parent) : QObject(parent) {
    // The worker reads the model by reference for its whole run, so the model must stay alive and
    // hold its changes until the thread ends.
    thread_ = QThread::create([this, &model, request = std::move(request)] {
        plan_ = planPaste(model, request, [this](double share) {
            // A queued call makes progressed() fire in this object's thread. The return value lets
            // the worker see a cancel at its next progress call.
            QMetaObject::invokeMethod(
                this, [this, share] { emit progressed(share); }, Qt::QueuedConnection);
            return !cancelled_;
        });
    });
    // Told in this object's thread once the worker is done, so the plan is whole.
    connect(thread_, &QThread::finished, this, &SchedulePasting::finished);
    thread_->start();
}

SchedulePasting::~SchedulePasting() {
    // Setting the flag first makes the worker stop at its next progress call, so wait() does not
    // sit through the rest of the sizing.
    cancelled_ = true;
    thread_->wait();
    delete thread_;
}

}  // namespace cablecalc
