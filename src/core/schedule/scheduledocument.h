#pragma once
// A cable schedule read whole, for editing: the schedule window's document.
//
// Every byte of the file is kept, so a schedule saved without an edit is the same file byte
// for byte (column order, extra columns, each cell's quoting, CR LF or LF, a byte-order mark,
// blank lines, the separator). A row that was edited is written anew: its changed cells with
// standard quoting, the others as they were, then its own line end; a cell changed back to
// what was read is written as it was read. Results are never part of the document; rows are
// sized on demand by the same call cablesize --batch makes.
//
// The file's bytes are the store, never changed once read: a row whose cells stand in the
// file as they are (no quotes) is cut at its separators when asked for; only quoted rows keep
// their cells a second time, and only edited rows hold strings of their own. Columns added
// lie over the rows as read, so a row taken out (undo) still finds its bytes after any change.

#include "core/schedule/csvreader.h"
#include "core/schedule/rowsizer.h"
#include "core/schedule/schedulelayout.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cablecalc {

struct ScheduleFormat {
    char separator = ',';        // ';' when the header line is separated so
    char decimalMark = '.';      // ',' in a ';' file: its numbers' decimal commas read as points
    bool byteOrderMark = false;  // the file begins with a UTF-8 byte-order mark
    std::string lineEnd = "\n";  // the first line's end ("\r\n" or "\n"): new rows take it
};

// A change that would make a row the reader refuses.
class ScheduleRowTooLong : public Error {
public:
    ScheduleRowTooLong();
};

// Reading was cancelled through its progress callback.
class ScheduleReadCancelled : public Error {
public:
    ScheduleReadCancelled() : Error("cancelled") {}
};

struct ScheduleRowEdit;

// A row of a schedule document taken out of it, to be put back as it was (undo).
class ScheduleRow {
public:
    ScheduleRow();
    ScheduleRow(const ScheduleRow& other);
    ScheduleRow& operator=(const ScheduleRow& other);
    ScheduleRow(ScheduleRow&&) noexcept;
    ScheduleRow& operator=(ScheduleRow&&) noexcept;
    ~ScheduleRow();

private:
    friend class ScheduleDocument;
    static constexpr std::uint64_t Plain = ~std::uint64_t{0};
    std::uint64_t rawBegin = 0;               // its bytes in the file, its line end and any blank lines after
    std::uint64_t quoted = Plain;             // where its cells are packed, when they are not its bytes
    std::uint32_t rawSize = 0;                // 0: a row added, not read
    std::unique_ptr<ScheduleRowEdit> edited;  // its cells, once changed (every cell of a row added)
};

class ScheduleDocument {
public:
    // Told now and then how far reading is (bytes read of all); false cancels it.
    using Progress = std::function<bool(std::size_t done, std::size_t total)>;

    // A new schedule: the header of our columns, no rows.
    ScheduleDocument();
    // Reads a whole schedule. Throws MalformedCsv naming the line (a broken quote, a row of
    // another width than the header, no header, a column of ours named twice), or
    // ScheduleReadCancelled; nothing is kept of a schedule that was not read whole.
    static ScheduleDocument fromBytes(std::string bytes, const Progress& progress = {});
    // The same from a file through the file layer; its failures throw IoError.
    static ScheduleDocument readFile(const std::string& path, const Progress& progress = {});

    ScheduleDocument(ScheduleDocument&&) noexcept;
    ScheduleDocument& operator=(ScheduleDocument&&) noexcept;
    ~ScheduleDocument();

    // The file's bytes as they are now.
    std::string bytes() const;
    // Saves them through the file layer (atomic replace or its fallback); throws IoError.
    void writeFile(const std::string& path) const;

    const ScheduleFormat& format() const { return format_; }
    const ScheduleLayout& layout() const { return *layout_; }
    // Header cells, left to right; the header cells that resemble a column of ours are in
    // layout().lookalikes() (lookalikeWarning() says so in words).
    std::size_t columnCount() const { return header_.size(); }
    std::string_view columnName(std::size_t column) const { return header_[column]; }

    std::size_t rowCount() const { return rows_.size(); }
    // Views valid until the document changes.
    std::string_view cell(std::size_t row, std::size_t column) const;
    // All cells of a row, into `cells`.
    void rowCells(std::size_t row, std::vector<std::string_view>& cells) const;

    // The reader refuses a row whose cells, each with a separator after it, take more bytes
    // than this; setCell, new rows and appendColumns throw ScheduleRowTooLong, changing
    // nothing, rather than make one.
    static constexpr std::size_t MaxRowBytes = CsvReader::MaxRecordBytes;
    static bool rowFits(std::span<const std::string_view> cells);
    // Whether every row still fits with `count` empty cells more.
    bool columnsFit(std::size_t count) const;

    void setCell(std::size_t row, std::size_t column, std::string text);
    // Inserts a row before `row` (rowCount(): at the end); `cells` short of the header's
    // width are filled with empty cells.
    void insertRow(std::size_t row, std::vector<std::string> cells = {});
    void removeRow(std::size_t row) { removeRows(row, 1); }
    // `count` rows from `row` on taken out at once, and given as takeRow() gives them.
    std::vector<ScheduleRow> removeRows(std::size_t row, std::size_t count);
    // Columns added at the right, empty in every row, or the last ones added taken away
    // again: the file keeps its bytes otherwise, so taking back what was added gives the
    // file as it was. appendColumns throws MalformedCsv when a column of ours would be named
    // twice, removeLastColumns std::out_of_range for more than were added.
    void appendColumns(const std::vector<std::string>& names);
    void removeLastColumns(std::size_t count);
    // A row as it stands, to be put back later (undo) so that it is written as it was; put
    // back under other columns, it is cut or filled with empty cells to their width.
    // Only for this document.
    ScheduleRow takeRow(std::size_t row) const;
    void insertRow(std::size_t row, ScheduleRow taken);
    // Rows put back (or new rows inserted) before `row` at once, in their order.
    void insertRows(std::size_t row, std::vector<ScheduleRow> taken);
    // A new row of these cells, to be inserted; filled with empty cells to the header's width.
    ScheduleRow newRow(std::vector<std::string> cells) const;
    // The row as setCell() of each of `cells` (column, text) in turn would leave it, made
    // without changing the document (in a worker), to be put in with exchangeRow(). Throws
    // ScheduleRowTooLong as setCell does.
    ScheduleRow changedRow(std::size_t row, std::span<const std::pair<std::size_t, std::string>> cells) const;
    // Puts a row of this document in place of another, giving the one that was there.
    ScheduleRow exchangeRow(std::size_t row, ScheduleRow other);

    // A sizer for this schedule's rows, and one row sized with it: false when rejected.
    // Reading a document from several threads at once is safe; changing it is not.
    ScheduleRowSizer makeSizer() const { return ScheduleRowSizer(*layout_, format_.decimalMark); }
    bool sizeRow(std::size_t row, ScheduleRowSizer& sizer) const;

private:
    using Row = ScheduleRow;
    using Edited = ScheduleRowEdit;
    struct Unread {};
    explicit ScheduleDocument(Unread);
    void load(std::string bytes, const Progress& progress);
    std::string_view readCell(const Row& row, std::size_t column) const;
    // What was read in a cell: empty in a column added.
    std::string_view readText(const Row& row, std::size_t column) const;
    Edited& edit(std::size_t row);
    // A row's edited cells cut or filled to the header's width.
    void fitWidth(Row& row) const;
    void setColumns(std::vector<std::string> header);
    void appendHeader(std::string& out) const;
    void appendRow(std::string& out, const Row& row) const;

    ScheduleFormat format_;
    std::string raw_;            // the file as read; never changed, rows taken out point into it
    std::size_t headerEnd_ = 0;  // the header line's bytes: raw_[0, headerEnd_)
    std::string quotedCells_;    // the cells of the rows that are not their bytes, packed
    std::size_t readWidth_ = 0;  // the columns read; those after them were added
    long headerLine_ = 1;
    std::vector<std::string> header_;
    std::unique_ptr<ScheduleLayout> layout_;
    std::vector<Row> rows_;
};

}  // namespace cablecalc
