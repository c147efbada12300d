#include "gui/schedule/schedulemodel.h"

#include "core/choices.h"

#include "gui/schedule/schedulecommands.h"
#include "gui/schedule/statusicons.h"

#include <QBrush>
#include <QColor>
#include <QUndoStack>

#include <algorithm>

namespace cablecalc {
namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

struct InputTitle {
    ScheduleColumn column;
    const char* title;
};
constexpr InputTitle InputTitles[] = {
    {ScheduleColumn::Project, "Circuit"},      {ScheduleColumn::Power, "Power (kW)"},
    {ScheduleColumn::Distance, "Distance (m)"}, {ScheduleColumn::Voltage, "Voltage (V)"},
    {ScheduleColumn::Drop, "Permitted drop (%)"}, {ScheduleColumn::Pf, "Cos(Phi)"},
    {ScheduleColumn::Gf, "G.F."},               {ScheduleColumn::Tf, "T.F."},
    {ScheduleColumn::Supply, "Supply"},         {ScheduleColumn::Laying, "Laying"},
    {ScheduleColumn::Cable, "Cable"},
};

constexpr const char* ResultTitles[ScheduleModel::ResultCount] = {
    "Status", "Current (A)", "Capacity", "Recommended", "Drop (%)", "Governed by", "Message"};

// Light tints, so the text stays readable; the status column says the same in words.
QVariant statusBrush(RowStatus status) {
    switch (status) {
    case RowStatus::Rejected: return QBrush(QColor(0xf6, 0xd0, 0xcc));
    case RowStatus::DropAbovePermitted: return QBrush(QColor(0xfb, 0xe8, 0xb8));
    default: return {};
    }
}

bool isNumberColumn(std::optional<ScheduleColumn> c) {
    return c && *c != ScheduleColumn::Project && *c != ScheduleColumn::Supply && *c != ScheduleColumn::Laying &&
           *c != ScheduleColumn::Cable;
}

QString trimmedItem(const std::string& item) { return qs(item).trimmed(); }

// Where a result column of the core's is, by its name.
std::size_t resultAt(std::string_view name) {
    const auto columns = scheduleResultColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (name == columns[i].name) return i;
    return columns.size();
}

// The result column a rejected row fills: its message, kept apart from the packed cells.
bool isFailureColumn(const ScheduleResultColumn& column) { return column.rejected; }

}  // namespace

QString inputColumnTitle(std::optional<ScheduleColumn> column, const QString& fileName) {
    if (column)
        for (const auto& t : InputTitles)
            if (t.column == *column) return QString::fromLatin1(t.title);
    return fileName;
}

QString resultColumnTitle(ScheduleModel::Result result) {
    return QString::fromLatin1(ResultTitles[static_cast<int>(result)]);
}

ScheduleModel::ScheduleModel(QUndoStack* undo, QObject* parent) : QAbstractTableModel(parent), undo_(undo) {
    setTable(newScheduleTable());
}

ScheduleModel::~ScheduleModel() = default;

void ScheduleModel::setTable(ScheduleTable table) {
    beginResetModel();
    table_ = std::move(table);
    std::vector<std::string_view> header(table_.header.begin(), table_.header.end());
    layout_ = std::make_unique<ScheduleLayout>(header);
    sizer_ = std::make_unique<ScheduleRowSizer>(*layout_, table_.decimalMark);
    rows_.assign(table_.rows.size(), RowState{});
    failures_.clear();
    failureIndexes_.clear();
    summary_ = {};
    summary_.rows = static_cast<int>(table_.rows.size());
    for (int row = 0; row < summary_.rows; ++row) {
        rows_[static_cast<std::size_t>(row)].status = RowStatus::VoltageDrop;
        countStatus(RowStatus::VoltageDrop, 1);
        sizeRow(row);
    }
    endResetModel();
    emit summaryChanged();
}

int ScheduleModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int ScheduleModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : inputColumnCount() + ResultCount;
}

std::optional<ScheduleColumn> ScheduleModel::scheduleColumn(int column) const {
    for (std::size_t c = 0; c < ScheduleColumnCount; ++c) {
        const auto which = static_cast<ScheduleColumn>(c);
        if (layout_->index(which) == static_cast<std::size_t>(column)) return which;
    }
    return std::nullopt;
}

int ScheduleModel::columnOf(ScheduleColumn column) const {
    const auto at = layout_->index(column);
    return at ? static_cast<int>(*at) : -1;
}

QString ScheduleModel::columnName(int column) const {
    return column < inputColumnCount() ? qs(table_.header[static_cast<std::size_t>(column)]) : QString();
}

QString ScheduleModel::cellText(int row, int column) const {
    return qs(table_.rows[static_cast<std::size_t>(row)].cell(static_cast<std::size_t>(column)));
}

QStringList ScheduleModel::choiceItems(int row, int column) const {
    const auto which = scheduleColumn(column);
    const std::vector<std::string>* items = nullptr;
    if (which == ScheduleColumn::Supply) items = &supplyItems();
    if (which == ScheduleColumn::Laying) items = &locationItems();
    if (which == ScheduleColumn::Cable) {
        const int supplyColumn = columnOf(ScheduleColumn::Supply);
        const QString supply = supplyColumn < 0 ? QString() : cellText(row, supplyColumn);
        const auto index = supply.isEmpty() ? std::optional<int>(0) : supplyIndex(supply.toStdString());
        items = index ? cableItemsForSupply(*index) : nullptr;
    }
    QStringList list;
    if (items)
        for (const auto& item : *items) list << trimmedItem(item);
    return list;
}

// A choice shows its item text when its index is one of the row's items, else the cell as is.
QString ScheduleModel::choiceText(int row, int column, ScheduleColumn which) const {
    QString text = cellText(row, column);
    if (text.isEmpty()) return text;
    const std::string bytes = text.toStdString();
    const auto index = which == ScheduleColumn::Supply   ? supplyIndex(bytes)
                       : which == ScheduleColumn::Laying ? layingIndex(bytes)
                                                         : integerText(bytes);
    const QStringList items = choiceItems(row, column);
    return index && *index >= 0 && *index < items.size() ? items[*index] : text;
}

QString ScheduleModel::storedText(int row, int column, const QString& typed) const {
    const auto which = scheduleColumn(column);
    if (which != ScheduleColumn::Supply && which != ScheduleColumn::Laying && which != ScheduleColumn::Cable)
        return typed;
    const QStringList items = choiceItems(row, column);
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(typed.trimmed(), Qt::CaseInsensitive) == 0) return QString::number(i);
    return typed;
}

QString ScheduleModel::resultText(int row, Result result) const {
    const RowState& state = rows_[static_cast<std::size_t>(row)];
    static const std::size_t current = resultAt("current"), capacityCables = resultAt("capacity_cables"),
                             capacitySize = resultAt("capacity_size"), recommendedCables = resultAt("recommended_cables"),
                             recommendedSize = resultAt("recommended_size"), drop = resultAt("drop_percent"),
                             governedBy = resultAt("governed_by");
    const auto cell = [&](std::size_t i) { return qs(state.results.cell(i)); };
    const auto count = [&](std::size_t cables, std::size_t size) {
        return state.status == RowStatus::Rejected ? QString() : cell(cables) + QStringLiteral(" x ") + cell(size);
    };
    switch (result) {
    case Result::Status: return QString::fromLatin1(rowStatusWord(state.status));
    case Result::Current: return cell(current);
    case Result::Capacity: return count(capacityCables, capacitySize);
    case Result::Recommended: return count(recommendedCables, recommendedSize);
    case Result::Drop: return cell(drop);
    case Result::GovernedBy: return cell(governedBy);
    case Result::Message:
        return state.status == RowStatus::Rejected ? qs(failures_[state.failure]) : QString();
    }
    return {};
}

std::vector<std::string> ScheduleModel::resultCells(int row) const {
    const RowState& state = rows_[static_cast<std::size_t>(row)];
    std::vector<std::string> cells;
    std::size_t packed = 0;
    for (const auto& column : scheduleResultColumns()) {
        if (isFailureColumn(column))
            cells.emplace_back(state.status == RowStatus::Rejected ? failures_[state.failure] : std::string());
        else
            cells.emplace_back(state.results.cell(packed++));
    }
    return cells;
}

QString ScheduleModel::displayText(int row, int column) const {
    if (isResultColumn(column)) return resultText(row, static_cast<Result>(column - inputColumnCount()));
    const auto which = scheduleColumn(column);
    if (which == ScheduleColumn::Supply || which == ScheduleColumn::Laying || which == ScheduleColumn::Cable)
        return choiceText(row, column, *which);
    return cellText(row, column);
}

QVariant ScheduleModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row(), column = index.column();
    const RowStatus status = rows_[static_cast<std::size_t>(row)].status;
    const bool statusColumn = column == resultColumn(Result::Status);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return displayText(row, column);
    case Qt::BackgroundRole: return statusBrush(status);
    case Qt::DecorationRole: return statusColumn ? QVariant(statusIcon(status)) : QVariant();
    case Qt::TextAlignmentRole: {
        const bool number = isResultColumn(column) ? column == resultColumn(Result::Current) ||
                                                         column == resultColumn(Result::Drop)
                                                   : isNumberColumn(scheduleColumn(column));
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    case Qt::ToolTipRole:
        if (statusColumn || column == resultColumn(Result::Message)) {
            const QString message = resultText(row, Result::Message);
            return message.isEmpty() ? displayText(row, resultColumn(Result::Status))
                                     : displayText(row, resultColumn(Result::Status)) + QStringLiteral(": ") + message;
        }
        return {};
    case Qt::AccessibleTextRole:
        return headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() + QStringLiteral(": ") +
               displayText(row, column);
    case Qt::AccessibleDescriptionRole: return QString::fromLatin1(rowStatusWord(status));
    case StatusRole: return static_cast<int>(status);
    default: return {};
    }
}

QVariant ScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= columnCount()) return {};
    if (isResultColumn(section)) return resultColumnTitle(static_cast<Result>(section - inputColumnCount()));
    return inputColumnTitle(scheduleColumn(section), columnName(section));
}

Qt::ItemFlags ScheduleModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return isResultColumn(index.column()) ? base : base | Qt::ItemIsEditable;
}

bool ScheduleModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || isResultColumn(index.column())) return false;
    const QString text = storedText(index.row(), index.column(), value.toString());
    if (text == cellText(index.row(), index.column())) return true;
    changeCells({{index.row(), index.column(), text}}, tr("Edit %1").arg(headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString()));
    return true;
}

void ScheduleModel::changeCells(const std::vector<CellChange>& changes, const QString& what) {
    if (changes.empty()) return;
    undo_->push(new SetCellsCommand(this, changes, what));
}

void ScheduleModel::addRows(int at, const std::vector<std::vector<QString>>& rows, const QString& what) {
    if (rows.empty()) return;
    std::vector<PackedCells> packed;
    packed.reserve(rows.size());
    for (const auto& cells : rows) {
        PackedCells row;
        for (int c = 0; c < inputColumnCount(); ++c)
            row.append(c < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(c)].toStdString() : std::string());
        packed.push_back(std::move(row));
    }
    undo_->push(new InsertRowsCommand(this, at, std::move(packed), what));
}

void ScheduleModel::removeRowsAt(std::vector<int> rows, const QString& what) {
    if (rows.empty()) return;
    undo_->push(new RemoveRowsCommand(this, std::move(rows), what));
}

void ScheduleModel::beginMacro(const QString& what) { undo_->beginMacro(what); }

void ScheduleModel::endMacro() { undo_->endMacro(); }

void ScheduleModel::setCellsNow(const std::vector<CellChange>& changes) {
    // Grouped by row: each changed row is rebuilt and sized once.
    std::vector<CellChange> sorted = changes;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.row < b.row; });
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < sorted.size();) {
        const int row = sorted[i].row;
        PackedCells& packed = table_.rows[static_cast<std::size_t>(row)];
        std::vector<std::string_view> cells;
        packed.unpack(cells);
        texts.clear();
        std::size_t j = i;
        for (; j < sorted.size() && sorted[j].row == row; ++j) texts.push_back(sorted[j].text.toStdString());
        for (std::size_t k = i; k < j; ++k) cells[static_cast<std::size_t>(sorted[k].column)] = texts[k - i];
        PackedCells updated(cells);
        updated.shrink();
        packed = std::move(updated);
        sizeRow(row);
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        emit rowChanged(row);
        i = j;
    }
    emit summaryChanged();
}

void ScheduleModel::insertRowsNow(int at, std::vector<PackedCells> rows) {
    const int count = static_cast<int>(rows.size());
    beginInsertRows({}, at, at + count - 1);
    table_.rows.insert(table_.rows.begin() + at, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    rows_.insert(rows_.begin() + at, static_cast<std::size_t>(count), RowState{});
    for (int row = at; row < at + count; ++row) {
        countStatus(RowStatus::Rejected, 1);
        ++summary_.rows;
        sizeRow(row);
    }
    endInsertRows();
    emit summaryChanged();
}

void ScheduleModel::appendRowsNow(std::vector<PackedCells> rows) {
    if (!rows.empty()) insertRowsNow(rowCount(), std::move(rows));
}

std::vector<PackedCells> ScheduleModel::removeRowsNow(int at, int count) {
    beginRemoveRows({}, at, at + count - 1);
    const auto first = table_.rows.begin() + at;
    std::vector<PackedCells> removed(std::make_move_iterator(first), std::make_move_iterator(first + count));
    table_.rows.erase(first, first + count);
    for (int row = at; row < at + count; ++row) countStatus(rows_[static_cast<std::size_t>(row)].status, -1);
    rows_.erase(rows_.begin() + at, rows_.begin() + at + count);
    summary_.rows -= count;
    endRemoveRows();
    emit summaryChanged();
    return removed;
}

void ScheduleModel::countStatus(RowStatus status, int sign) {
    if (status == RowStatus::Rejected) summary_.rejected += sign;
    if (status == RowStatus::DropAbovePermitted) summary_.dropAbove += sign;
}

std::uint32_t ScheduleModel::failureIndex(const std::string& text) {
    // Rejected rows mostly share a handful of texts: each is kept once.
    const auto [at, added] = failureIndexes_.try_emplace(text, static_cast<std::uint32_t>(failures_.size()));
    if (added) failures_.push_back(text);
    return at->second;
}

void ScheduleModel::sizeRow(int row) {
    RowState& state = rows_[static_cast<std::size_t>(row)];
    table_.rows[static_cast<std::size_t>(row)].unpack(cells_);
    sizer_->size(cells_);
    const RowStatus status = sizer_->status();
    countStatus(state.status, -1);
    countStatus(status, 1);
    state.status = status;
    sizer_->results(results_);
    state.results.assign({});
    const auto columns = scheduleResultColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (!isFailureColumn(columns[i])) state.results.append(results_[i]);
    state.results.shrink();
    state.failure = status == RowStatus::Rejected ? failureIndex(sizer_->failure()) : 0;
}

MainFields ScheduleModel::rowFields(int row) const {
    std::vector<std::string_view> cells;
    table_.rows[static_cast<std::size_t>(row)].unpack(cells);
    ScheduleRowSizer sizer(*layout_, table_.decimalMark);
    sizer.size(cells);
    return sizer.fields();
}

std::optional<Working> ScheduleModel::rowWorking(int row) const {
    std::vector<std::string_view> cells;
    table_.rows[static_cast<std::size_t>(row)].unpack(cells);
    ScheduleRowSizer sizer(*layout_, table_.decimalMark);
    Working working;
    if (!sizer.size(cells, &working)) return std::nullopt;
    return working;
}

}  // namespace cablecalc
