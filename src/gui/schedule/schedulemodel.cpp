/*
 * Shows a schedule document as a Qt table: the file's input columns first, then the fixed result
 * columns, then network result columns, which exist only while the sizing is a network. Edits,
 * pastes, row insertions, removals and added check columns are checked for row length and pushed
 * as undo commands. Those commands call back the methods ending in Now, which change document_ and
 * sizing_ together, size the touched rows, recompute the network and emit the view signals. Cells
 * are stored as the file's bytes and shown through choice titles and rounded results, while held_
 * refuses every change during a paste's preparation.
 */
#include "gui/schedule/schedulemodel.h"

#include "core/checks/checkinputs.h"
#include "core/choices.h"
#include "core/working/installsize.h"

#include "gui/schedule/schedulecommands.h"
#include "gui/schedule/schedulepaste.h"
#include "gui/schedule/statusicons.h"
#include "gui/toolkit/messages.h"

#include <QBrush>
#include <QColor>
#include <QUndoStack>

#include <algorithm>

namespace cablecalc {
namespace {

// The length is passed explicitly, since a string_view need not end in a null.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

struct InputTitle {
    ScheduleColumn column;
    const char* title;
};
// Titles for schedule columns that have no check input; inputColumnTitle tries a check input's
// caption first and falls back to the file's own column name last.
constexpr InputTitle InputTitles[] = {
    {ScheduleColumn::Project, "Circuit"},
    {ScheduleColumn::Power, "Power (kW)"},
    {ScheduleColumn::Distance, "Distance (m)"},
    {ScheduleColumn::Voltage, "Voltage (V)"},
    {ScheduleColumn::Drop, "Permitted drop (%)"},
    {ScheduleColumn::Pf, "Cos(Phi)"},
    {ScheduleColumn::Gf, "G.F."},
    {ScheduleColumn::Tf, "T.F."},
    {ScheduleColumn::Supply, "Supply"},
    {ScheduleColumn::Laying, "Laying"},
    {ScheduleColumn::Cable, "Cable"},
};

// A file column that no schedule column maps to gives nullptr, as does a column without a check
// input.
const CheckInput* checkInputOf(std::optional<ScheduleColumn> column) {
    return column ? scheduleCheckInput(*column) : nullptr;
}

// The check choices are stored by name ("pvc") and shown by title ("PVC (70 °C)").
const CheckInput* namedChoice(std::optional<ScheduleColumn> column) {
    const CheckInput* input = checkInputOf(column);
    return input && input->kind == CheckInputKind::Choice ? input : nullptr;
}

// These three cells hold a position in an item list rather than a name, so "0" means the first
// supply, laying or cable item.
bool isIndexChoice(std::optional<ScheduleColumn> c) {
    return c == ScheduleColumn::Supply || c == ScheduleColumn::Laying || c == ScheduleColumn::Cable;
}

// Indexed by the Result value, so this order must follow the enum's.
constexpr const char* ResultTitles[ScheduleModel::ResultCount] = {"Status",   "Current (A)", "Capacity", "Recommended",
                                                                  "Drop (%)", "Governed by", "Checks",   "Message",
                                                                  "Runs",     "To install"};

// The network's result columns' headers, in networkResultColumns() order.
constexpr const char* NetworkTitles[] = {"Path",          "Ik3 (kA)",      "ip (kA)",           "Ik1 (kA)",
                                         "Zs (Ω)",        "PE used (mm²)", "Total drop (%)",    "Drop limit (%)",
                                         "Disconnection", "PE withstand",  "Breaking capacity", "Cumulative drop"};

// The status's own light fill, on the rows that want a look; the status column says the same
// in words.
QVariant statusBrush(RowStatus status) {
    const RowStatusColour& colour = rowStatusColour(status);
    if (!colour.tintsRow) return {};
    return QBrush(QColor(static_cast<QRgb>(colour.fill)));
}

// Dark text on a tinted row, whatever the desktop's palette: a light fill under light text
// would not read.
QVariant statusText(RowStatus status) {
    if (!rowStatusColour(status).tintsRow) return {};
    return QBrush(QColor(Qt::black));
}

// Mapped columns that are neither the Project text nor any choice; their typed text is rewritten
// with the file's decimal mark and they are right-aligned.
bool isNumberColumn(std::optional<ScheduleColumn> c) {
    return c && *c != ScheduleColumn::Project && !isIndexChoice(c) && !namedChoice(c);
}

QString trimmedItem(const std::string& item) { return qs(item).trimmed(); }

void sayRowTooLong() {
    showError(ScheduleModel::tr("A row would be longer than %1 bytes, which no schedule "
                                "can be read with. Nothing was changed.")
                  .arg(ScheduleDocument::MaxRowBytes));
}

// rowFits takes views, so the strings in cells must outlive the call.
bool fits(const std::vector<std::string>& cells) {
    const std::vector<std::string_view> views(cells.begin(), cells.end());
    return ScheduleDocument::rowFits(views);
}

}  // namespace

QString inputColumnTitle(std::optional<ScheduleColumn> column, const QString& fileName) {
    if (const CheckInput* input = checkInputOf(column)) return QString::fromUtf8(input->caption);
    if (column)
        for (const auto& t : InputTitles)
            if (t.column == *column) return QString::fromUtf8(t.title);
    return fileName;
}

QString resultColumnTitle(ScheduleModel::Result result) {
    return QString::fromLatin1(ResultTitles[static_cast<int>(result)]);
}

// The column must be below the size of networkResultColumns(); no bound is checked here.
QString networkColumnTitle(std::size_t column) { return QString::fromUtf8(NetworkTitles[column]); }

ScheduleModel::ScheduleModel(QUndoStack* undo, QObject* parent) : QAbstractTableModel(parent), undo_(undo) {
    // Starting from an empty document means sizer_ and sizing_ are set from construction on.
    setDocument(ScheduleDocument());
}

ScheduleModel::~ScheduleModel() = default;

void ScheduleModel::setDocument(ScheduleDocument document) {
    // Sizes every row on the calling thread; a schedule opened in the worker passes its own sizing
    // to the two-argument form instead.
    ScheduleSizing sizing = ScheduleSizing::of(document);
    setDocument(std::move(document), std::move(sizing));
}

void ScheduleModel::setDocument(ScheduleDocument document, ScheduleSizing sizing) {
    beginResetModel();
    document_ = std::move(document);
    // Made from the moved-in document_, since the argument is left moved-from.
    sizer_ = std::make_unique<ScheduleRowSizer>(document_.makeSizer());
    sizing_ = std::move(sizing);
    endResetModel();
    emit summaryChanged();
}

int ScheduleModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(document_.rowCount());
}

int ScheduleModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : inputColumnCount() + ResultCount + networkColumnCount();
}

int ScheduleModel::networkColumnCount() const {
    static_assert(std::size(NetworkTitles) == 12);
    return sizing_.isNetwork() ? static_cast<int>(networkResultColumns().size()) : 0;
}

// A linear search over every schedule column; a file column no schedule column sits at gives
// nullopt.
std::optional<ScheduleColumn> ScheduleModel::scheduleColumn(int column) const {
    for (std::size_t c = 0; c < ScheduleColumnCount; ++c) {
        const auto which = static_cast<ScheduleColumn>(c);
        if (layout().index(which) == static_cast<std::size_t>(column)) return which;
    }
    return std::nullopt;
}

int ScheduleModel::columnOf(ScheduleColumn column) const {
    const auto at = layout().index(column);
    // -1 when the file lacks that column, which missingCheckColumns relies on.
    return at ? static_cast<int>(*at) : -1;
}

QString ScheduleModel::columnName(int column) const {
    // Result and network columns have no file name and give an empty string.
    return column < inputColumnCount() ? qs(document_.columnName(static_cast<std::size_t>(column))) : QString();
}

QString ScheduleModel::cellText(int row, int column) const {
    return qs(document_.cell(static_cast<std::size_t>(row), static_cast<std::size_t>(column)));
}

std::string ScheduleModel::cellBytes(int row, int column) const {
    return std::string(document_.cell(static_cast<std::size_t>(row), static_cast<std::size_t>(column)));
}

QStringList ScheduleModel::choiceItems(int row, int column) const {
    const auto which = scheduleColumn(column);
    const std::vector<std::string>* items = nullptr;
    if (which == ScheduleColumn::Supply) items = &supplyItems();
    if (which == ScheduleColumn::Laying) items = &locationItems();
    // Cable items depend on the row's supply: an empty supply, or a row past the end, uses supply
    // 0; a supply text that supplyIndex does not know gives no cable items at all.
    if (which == ScheduleColumn::Cable) {
        const int supplyColumn = columnOf(ScheduleColumn::Supply);
        // A row about to be added (a paste past the last row) has no supply yet.
        const QString supply = supplyColumn < 0 || row >= rowCount() ? QString() : cellText(row, supplyColumn);
        const auto index = supply.isEmpty() ? std::optional<int>(0) : supplyIndex(supply.toStdString());
        items = index ? cableItemsForSupply(*index) : nullptr;
    }
    QStringList list;
    // A named choice lists its titles; an index choice lists its trimmed items, so a position in
    // this list is the stored index.
    if (const CheckInput* named = namedChoice(which))
        for (const char* title : named->titles) list << QString::fromUtf8(title);
    if (items)
        for (const auto& item : *items) list << trimmedItem(item);
    return list;
}

// A choice shows its item text when its index is one of the row's items, else the cell as is.
QString ScheduleModel::choiceText(int row, int column, ScheduleColumn which) const {
    QString text = cellText(row, column);
    if (text.isEmpty()) return text;
    // A stored name is shown as its title; a name not in the list is shown as stored.
    if (const CheckInput* named = namedChoice(which)) {
        for (std::size_t i = 0; i < named->names.size(); ++i)
            if (text == QLatin1String(named->names[i])) return QString::fromUtf8(named->titles[i]);
        return text;
    }
    const std::string bytes = text.toStdString();
    // Supply and laying texts go through their own index lookups, a cable through a plain integer:
    // cable "2" with items a, b, c shows c, while "5" or "-1" shows the cell's own text.
    const auto index = which == ScheduleColumn::Supply   ? supplyIndex(bytes)
                       : which == ScheduleColumn::Laying ? layingIndex(bytes)
                                                         : integerText(bytes);
    const QStringList items = choiceItems(row, column);
    return index && *index >= 0 && *index < items.size() ? items[*index] : text;
}

// The reverse of choiceText: what the user typed or picked, turned into the bytes the file keeps.
QString ScheduleModel::storedText(int row, int column, const QString& typed) const {
    const auto which = scheduleColumn(column);
    if (const CheckInput* named = namedChoice(which)) {
        // A title or a name in any letter case; anything else stays as typed, for the checks cell to name.
        for (std::size_t i = 0; i < named->names.size(); ++i)
            if (typed.trimmed().compare(QString::fromUtf8(named->titles[i]), Qt::CaseInsensitive) == 0 ||
                typed.trimmed().compare(QLatin1String(named->names[i]), Qt::CaseInsensitive) == 0)
                return QLatin1String(named->names[i]);
        return typed;
    }
    // Number columns are rewritten with the file's decimal mark, so a file using commas keeps
    // commas.
    if (isNumberColumn(which)) return qs(numberCellText(typed.toStdString(), document_.format().decimalMark));
    if (!isIndexChoice(which)) return typed;
    const QStringList items = choiceItems(row, column);
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(typed.trimmed(), Qt::CaseInsensitive) == 0) return QString::number(i);
    return typed;
}

QString ScheduleModel::resultText(int row, Result result, bool shown) const {
    // Function-local statics, so each result index is looked up once for the whole program.
    static const std::size_t current = scheduleResultIndex("current"), drop = scheduleResultIndex("drop_percent"),
                             governedBy = scheduleResultIndex("governed_by"), checks = scheduleResultIndex("checks"),
                             error = scheduleResultIndex("error"), runs = scheduleResultIndex("runs");
    const RowFindings& found = sizing_.findings(static_cast<std::size_t>(row));
    const bool rejected = found.status == RowStatus::Rejected;
    const auto cell = [&](std::size_t i) {
        const std::string_view text = sizing_.resultCell(static_cast<std::size_t>(row), i);
        return shown ? qs(shownResultCell(scheduleResultColumns()[i], text)) : qs(text);
    };
    // Capacity, recommendation and install texts are made from the row's whole result cells; a
    // rejected row shows none of them.
    const auto words = [&](std::string (*say)(std::span<const std::string_view>)) {
        const std::vector<std::string> cells = resultCells(row);
        const std::vector<std::string_view> views(cells.begin(), cells.end());
        return rejected ? QString() : qs(say(views));
    };
    switch (result) {
        case Result::Status: {
            const QString word = statusWord(row);
            const char* note = rejected ? "" : installNote(found.install);
            // The install note is appended only when non-empty, e.g. the status word followed by
            // ", " and the note; a rejected row never gets one.
            return *note ? word + QStringLiteral(", ") + QString::fromLatin1(note) : word;
        }
        case Result::Current: return cell(current);
        case Result::Capacity: return words(capacityText);
        case Result::Recommended: return words(recommendationText);
        case Result::Drop: return cell(drop);
        case Result::GovernedBy: return cell(governedBy);
        case Result::Checks: return cell(checks);
        case Result::Message: return cell(error);
        case Result::Runs: return cell(runs);
        case Result::Install: return words(installText);
    }
    // Reached only for a value outside the enum's cases.
    return {};
}

QString ScheduleModel::statusWord(int row) const {
    return QString::fromLatin1(findingsWord(sizing_.findings(static_cast<std::size_t>(row))));
}

QString ScheduleModel::networkText(int row, int column, bool shown) const {
    // The position among the network columns: the view column less the input and result columns.
    const auto at = static_cast<std::size_t>(column - inputColumnCount() - ResultCount);
    const auto cells = sizing_.networkCells(static_cast<std::size_t>(row));
    // A row inserted before the next network computation has fewer cells, and shows empty.
    if (at >= cells.size()) return {};  // a row just inserted, before the network is computed again
    return shown ? qs(shownNetworkResultCell(at, cells[at])) : qs(cells[at]);
}

QString ScheduleModel::cellText(int row, int column, bool shown) const {
    // Network columns are tested first, then result columns; only input columns are left for the
    // choice translation below.
    if (isNetworkColumn(column)) return networkText(row, column, shown);
    if (isResultColumn(column)) return resultText(row, static_cast<Result>(column - inputColumnCount()), shown);
    const auto which = scheduleColumn(column);
    // which is set here, since both choice tests are false for nullopt.
    if (isIndexChoice(which) || namedChoice(which)) return choiceText(row, column, *which);
    return cellText(row, column);
}

// Shown text rounds results for display; fullText below keeps every digit and the stored choice
// index or name, which is what an editor opens with.
QString ScheduleModel::displayText(int row, int column) const { return cellText(row, column, true); }

QString ScheduleModel::fullText(int row, int column) const { return cellText(row, column, false); }

// What the checks cell says beyond "ok": the failed checks and the inputs not taken.
QString ScheduleModel::checksNote(int row) const {
    const QString checks = resultText(row, Result::Checks);
    return checks == QLatin1String("ok") ? QString() : checks;
}

QVariant ScheduleModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row(), column = index.column();
    // Fetched for every role; rows whose findings carry source get neither tint nor status icon.
    const RowFindings& found = sizing_.findings(static_cast<std::size_t>(row));
    const RowStatus status = found.status;
    const bool statusColumn = column == resultColumn(Result::Status);
    switch (role) {
        case Qt::DisplayRole: return displayText(row, column);
        case Qt::EditRole: return fullText(row, column);
        case Qt::BackgroundRole: return found.source ? QVariant() : statusBrush(status);
        case Qt::ForegroundRole: return found.source ? QVariant() : statusText(status);
        case Qt::DecorationRole: return statusColumn && !found.source ? QVariant(statusIcon(status)) : QVariant();
        case Qt::TextAlignmentRole: {
            // Right-aligned: network columns by their own flag, the current, drop and runs
            // results, and input number columns.
            const bool number =
                isNetworkColumn(column)
                    ? networkResultIsNumber(static_cast<std::size_t>(column - inputColumnCount() - ResultCount))
                : isResultColumn(column)
                    ? column == resultColumn(Result::Current) || column == resultColumn(Result::Drop) ||
                          column == resultColumn(Result::Runs)
                    : isNumberColumn(scheduleColumn(column));
            return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
        }
        case Qt::ToolTipRole:
            if (statusColumn || column == resultColumn(Result::Message) || column == resultColumn(Result::Checks))
                return statusSaying(row);
            // The tooltip shows the unrounded value only when rounding changed the text.
            if (isResultColumn(column) && displayText(row, column) != fullText(row, column))
                return fullText(row, column);  // every digit of a rounded result
            return {};
        case Qt::AccessibleTextRole:
            // Read as "header: value" for screen readers.
            return headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() + QStringLiteral(": ") +
                   displayText(row, column);
        case Qt::AccessibleDescriptionRole: {
            // The status in words, and what the checks found: a rejected row's message is its own cell.
            const QString note = checksNote(row);
            const QString word = statusWord(row);
            return note.isEmpty() ? word : word + QStringLiteral(": ") + note;
        }
        case StatusRole: return static_cast<int>(status);
        case SortRole: return sortValue(row, column);
        case DropAboveRole: return found.dropAbove;
        case CheckFailedRole: return found.checkFailed;
        case SourceRole: return found.source;
        default: return {};
    }
}

QString ScheduleModel::statusSaying(int row) const {
    const QString word = statusWord(row);
    // A rejected row explains itself by its message; any other row by what the checks found, if
    // anything.
    const QString more = status(row) == RowStatus::Rejected ? resultText(row, Result::Message) : checksNote(row);
    return more.isEmpty() ? word : word + QStringLiteral(": ") + more;
}

// The results' numbers are the fields' texts, with the point.
QVariant ScheduleModel::sortValue(int row, int column) const {
    const QString text = fullText(row, column);
    // Input columns parse with the file's decimal mark but results always use a point, so both
    // sort as numbers in a comma file; text that is no number sorts as text.
    const char mark = isResultColumn(column) ? '.' : document_.format().decimalMark;
    if (const auto number = scheduleCellNumber(text.toStdString(), mark)) return *number;
    return text;
}

QVariant ScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Rows are numbered from 1 in the vertical header.
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= columnCount()) return {};
    if (isNetworkColumn(section))
        return networkColumnTitle(static_cast<std::size_t>(section - inputColumnCount() - ResultCount));
    if (isResultColumn(section)) return resultColumnTitle(static_cast<Result>(section - inputColumnCount()));
    return inputColumnTitle(scheduleColumn(section), columnName(section));
}

Qt::ItemFlags ScheduleModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Columns for which isResultColumn holds cannot be edited; setData refuses them too.
    return isResultColumn(index.column()) ? base : base | Qt::ItemIsEditable;
}

bool ScheduleModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || isResultColumn(index.column())) return false;
    const QString text = storedText(index.row(), index.column(), value.toString());
    // Unchanged text returns true without a command, so no empty undo step is pushed.
    if (text == cellText(index.row(), index.column())) return true;
    return changeCells({{index.row(), index.column(), text}},
                       tr("Edit %1").arg(headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString()));
}

// Each touched row is built as it would stand after the changes, its current bytes overlaid with
// the new texts, and its length checked. The stable sort keeps the order of changes within a row,
// so a later change to the same cell wins; rows past the end, as in a paste, start empty.
bool ScheduleModel::rowsFit(const std::vector<CellChange>& changes) const {
    std::vector<CellChange> sorted = changes;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.row < b.row; });
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < sorted.size();) {
        const int row = sorted[i].row;
        // Sized to the input columns, so each change's column must be an input column.
        cells.assign(static_cast<std::size_t>(inputColumnCount()), std::string());
        if (row < rowCount())
            for (int c = 0; c < inputColumnCount(); ++c) cells[static_cast<std::size_t>(c)] = cellBytes(row, c);
        for (; i < sorted.size() && sorted[i].row == row; ++i)
            cells[static_cast<std::size_t>(sorted[i].column)] = sorted[i].text.toStdString();
        if (!fits(cells)) {
            sayRowTooLong();
            return false;
        }
    }
    return true;
}

bool ScheduleModel::changeCells(const std::vector<CellChange>& changes, const QString& what) {
    if (changes.empty()) return true;
    // Held first, then length, then the push; nothing is changed on either refusal.
    if (refusedWhileHeld()) return false;
    if (!rowsFit(changes)) return false;
    // The stack owns the command and its push calls redo at once, so the change is made here.
    undo_->push(new SetCellsCommand(this, changes, what));
    return true;
}

bool ScheduleModel::addRows(int at, const std::vector<std::vector<QString>>& rows, const QString& what) {
    if (rows.empty()) return true;
    if (refusedWhileHeld()) return false;
    std::vector<ScheduleRow> added;
    added.reserve(rows.size());
    // Every row is checked before any command exists: one row too long refuses them all.
    for (const auto& cells : rows) {
        std::vector<std::string> texts;
        texts.reserve(cells.size());
        for (const auto& cell : cells) texts.push_back(cell.toStdString());
        if (!fits(texts)) {
            sayRowTooLong();
            return false;
        }
        added.push_back(document_.newRow(std::move(texts)));
    }
    // No sizing is passed, so the command sizes the rows on its first redo.
    undo_->push(new InsertRowsCommand(this, at, std::move(added), what));
    return true;
}

void ScheduleModel::removeRowsAt(std::vector<int> rows, const QString& what) {
    if (rows.empty() || refusedWhileHeld()) return;
    undo_->push(new RemoveRowsCommand(this, std::move(rows), what));
}

std::vector<ScheduleColumn> ScheduleModel::missingCheckColumns() const {
    std::vector<ScheduleColumn> missing;
    // Check columns are the schedule columns from Insulation to the end of the enum; those the
    // file lacks are listed.
    for (auto c = static_cast<std::size_t>(ScheduleColumn::Insulation); c < ScheduleColumnCount; ++c)
        if (columnOf(static_cast<ScheduleColumn>(c)) < 0) missing.push_back(static_cast<ScheduleColumn>(c));
    return missing;
}

void ScheduleModel::addCheckColumns(const QString& what) {
    std::vector<std::string> names;
    for (const ScheduleColumn column : missingCheckColumns()) names.emplace_back(scheduleColumnName(column));
    if (names.empty() || refusedWhileHeld()) return;
    // Whether every row stays within the row limit with that many more columns.
    if (!document_.columnsFit(names.size())) {
        sayRowTooLong();
        return;
    }
    undo_->push(new AddColumnsCommand(this, std::move(names), what));
}

// The same file with other columns: its line format kept, every row sized again.
void ScheduleModel::appendColumnsNow(const std::vector<std::string>& names) {
    // The document is moved out and given back through setDocument, which resets the whole model
    // and sizes every row again.
    ScheduleDocument document = std::move(document_);
    document.appendColumns(names);
    setDocument(std::move(document));
}

void ScheduleModel::removeLastColumnsNow(int count) {
    ScheduleDocument document = std::move(document_);
    document.removeLastColumns(static_cast<std::size_t>(count));
    setDocument(std::move(document));
}

bool ScheduleModel::paste(PastePlan plan, const QString& what) {
    // Checked before emptiness, so a too-long paste is told even when it would change nothing.
    if (!plan.fits) {
        sayRowTooLong();
        return false;
    }
    if (plan.empty()) return true;
    // One parent command holds both parts, so a single undo reverts the exchanged rows and the
    // appended ones together.
    auto* step = new QUndoCommand(what);
    if (!plan.changedRows.empty())
        new ExchangeRowsCommand(this, std::move(plan.changedRows), std::move(plan.changed),
                                std::move(plan.changedSizing), what, step);
    if (!plan.added.empty())
        new InsertRowsCommand(this, rowCount(), std::move(plan.added), what, step, std::move(plan.addedSizing));
    undo_->push(step);
    return true;
}

bool ScheduleModel::refusedWhileHeld() const {
    if (held_) showError(tr("A paste is still being made ready: nothing was changed. Try again once it is in."));
    return held_;
}

void ScheduleModel::setCellsNow(const std::vector<CellBytes>& changes) {
    // Grouped by row: each changed row is sized once.
    std::vector<CellBytes> sorted = changes;
    // Sorting by row lets each row be sized once after all its cells are set, and gives
    // tellRowsChanged the ascending rows its grouping needs.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.row < b.row; });
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < sorted.size();) {
        const int row = sorted[i].row;
        for (; i < sorted.size() && sorted[i].row == row; ++i)
            document_.setCell(static_cast<std::size_t>(row), static_cast<std::size_t>(sorted[i].column),
                              sorted[i].bytes);
        sizeRow(row);
        rows.push_back(static_cast<std::size_t>(row));
    }
    tellRowsChanged(rows);
    // Once after all rows, since network results hang on the rows above.
    updateNetwork();
}

// Rows put in place with their sizing from elsewhere; in a network, sized here, since their
// results hang on the rows above them.
void ScheduleModel::exchangeRowsNow(const std::vector<std::size_t>& at, std::vector<ScheduleRow>& rows,
                                    const ScheduleSizing& sized) {
    for (std::size_t i = 0; i < at.size(); ++i) {
        // exchangeRow hands back the old row, stored back in rows, so the command can put it in
        // again on undo.
        rows[i] = document_.exchangeRow(at[i], std::move(rows[i]));
        if (sizing_.isNetwork())
            sizeRow(static_cast<int>(at[i]));
        else
            sizing_.putSized(at[i], sized, i);
    }
    tellRowsChanged(at);
    updateNetwork();
}

// Each run of rows told as one range.
void ScheduleModel::tellRowsChanged(const std::vector<std::size_t>& rows) {
    // Rows 2, 3, 4 and 7 give two dataChanged signals, 2 to 4 and 7 alone, each across every
    // column; rowChanged still follows for each row.
    for (std::size_t first = 0, last = 0; first < rows.size(); first = ++last) {
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1) ++last;
        emit dataChanged(index(static_cast<int>(rows[first]), 0),
                         index(static_cast<int>(rows[last]), columnCount() - 1));
    }
    for (const std::size_t row : rows) emit rowChanged(static_cast<int>(row));
    emit summaryChanged();
}

void ScheduleModel::insertRowsNow(int at, std::vector<ScheduleRow> rows, std::optional<ScheduleSizing> sized) {
    const int count = static_cast<int>(rows.size());
    beginInsertRows({}, at, at + count - 1);
    document_.insertRows(static_cast<std::size_t>(at), std::move(rows));
    // Premade sizing is used only outside a network; in a network each row is sized here.
    if (sized && !sizing_.isNetwork()) {
        sizing_.insertSized(static_cast<std::size_t>(at), std::move(*sized));
    } else {
        // Empty slots first, then each filled by sizeRow, which sizes against document_ with the
        // new rows already in it.
        sizing_.insertRows(static_cast<std::size_t>(at), static_cast<std::size_t>(count));
        for (int row = at; row < at + count; ++row) sizeRow(row);
    }
    endInsertRows();
    updateNetwork();
    emit summaryChanged();
}

ScheduleModel::TakenRows ScheduleModel::removeRowsNow(int at, int count) {
    beginRemoveRows({}, at, at + count - 1);
    // The rows and their sizing are taken together, so undo puts both back and sizes nothing
    // again.
    TakenRows taken{document_.removeRows(static_cast<std::size_t>(at), static_cast<std::size_t>(count)),
                    sizing_.removeRows(static_cast<std::size_t>(at), static_cast<std::size_t>(count))};
    endRemoveRows();
    // After endRemoveRows, so views know the new row count before the network's change signals
    // arrive.
    updateNetwork();
    emit summaryChanged();
    return taken;
}

void ScheduleModel::sizeRow(int row) { sizing_.sizeRow(static_cast<std::size_t>(row), document_, *sizer_); }

void ScheduleModel::updateNetwork() {
    if (!sizing_.isNetwork()) return;
    // updateNetwork returns the rows whose network results changed; only they are told.
    tellRowsChanged(sizing_.updateNetwork(document_, *sizer_));
    emit networkChanged();
}

ScheduleModel::Summary ScheduleModel::summary() const {
    const ScheduleSummary& s = sizing_.summary();
    return {static_cast<int>(s.rows), static_cast<int>(s.rejected), static_cast<int>(s.dropAbove),
            static_cast<int>(s.checkFailed)};
}

// Sizes the row afresh with a new sizer and the network fault from sizing_, rather than reading
// sizing_'s stored results; checks is left default when sizing fails.
MainFields ScheduleModel::rowFields(int row, Checks* checks) const {
    std::vector<std::string_view> cells;
    document_.rowCells(static_cast<std::size_t>(row), cells);
    ScheduleRowSizer sizer = document_.makeSizer();
    sizer.setNetworkFault(sizing_.networkFault(static_cast<std::size_t>(row)));
    const bool sized = sizer.size(cells);
    if (checks) *checks = sized ? sizer.checks() : Checks{};
    return sizer.fields();
}

// The same fresh sizing, giving the working; nullopt when the row cannot be sized.
std::optional<Working> ScheduleModel::rowWorking(int row) const {
    std::vector<std::string_view> cells;
    document_.rowCells(static_cast<std::size_t>(row), cells);
    ScheduleRowSizer sizer = document_.makeSizer();
    sizer.setNetworkFault(sizing_.networkFault(static_cast<std::size_t>(row)));
    Working working;
    if (!sizer.size(cells, &working)) return std::nullopt;
    return working;
}

}  // namespace cablecalc
