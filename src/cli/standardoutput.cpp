/*
 * Writes standard output either whole, through writeWhole, or as a std::ostream whose
 * DescriptorBuffer gathers up to 8192 bytes before writing them to the descriptor. The errno of
 * the first failed write stays in failure_, and from then on nothing more is written.
 * noteOutputStart must run before any output so that outputBytesAdded can measure how much a
 * regular file grew.
 */
#include "cli/standardoutput.h"

#include "core/fileio.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace cablecalc::cli {

DescriptorBuffer::DescriptorBuffer(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

namespace {

// Standard output's size when it is a regular file.
std::optional<std::uint64_t> outputFileSize() {
    struct stat st {};
    if (::fstat(STDOUT_FILENO, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

std::optional<std::uint64_t> outputStart;

}  // namespace

void noteOutputStart() { outputStart = outputFileSize(); }

std::uint64_t outputBytesAdded() {
    const std::optional<std::uint64_t> now = outputFileSize();
    // Gives 0 when either size is unknown because the output is not a regular file, or when the
    // file did not grow, for instance because it was truncated meanwhile.
    return outputStart && now && *now > *outputStart ? *now - *outputStart : 0;
}

int writeWhole(int fd, std::string_view text) {
    try {
        cablecalc::writeAll(fd, text);
        return 0;
    } catch (const IoError& e) {
        // An IoError carrying no errno is reported as EIO, so the caller never reads it as
        // success.
        return e.code() != 0 ? e.code() : EIO;
    }
}

bool DescriptorBuffer::writeAll(const char* text, std::size_t size) {
    if (failure_ == 0) failure_ = writeWhole(fd_, std::string_view(text, size));
    if (failure_ == 0) return true;
    errno = failure_;
    return false;
}

bool DescriptorBuffer::drain() {
    const bool written = writeAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    // The put area is reset even after a failed write, so the buffered bytes are dropped and
    // overflow always has room for its character.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return written;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize DescriptorBuffer::xsputn(const char* text, std::streamsize size) {
    // What fits joins the buffer; a larger piece goes out at once behind it.
    if (size <= epptr() - pptr()) {
        traits_type::copy(pptr(), text, static_cast<std::size_t>(size));
        pbump(static_cast<int>(size));
        return size;
    }
    // For a piece larger than the free room, the buffered bytes go out first to keep the order,
    // then the piece goes out unbuffered; returning 0 tells the stream it failed.
    if (!drain() || !writeAll(text, static_cast<std::size_t>(size))) return 0;
    return size;
}

int DescriptorBuffer::sync() { return drain() ? 0 : -1; }

StandardOutput::StandardOutput() : std::ostream(nullptr), buffer_(STDOUT_FILENO) { rdbuf(&buffer_); }

int StandardOutput::finish() {
    flush();
    return buffer_.failure();
}

}  // namespace cablecalc::cli
