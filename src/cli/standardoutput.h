#pragma once
// cablesize's standard output: written whole, or as a stream over descriptor 1 for output
// that grows as it is made; both give why a write failed, so a full disk, a closed
// descriptor or a pipe without reader ends the run as an error.

#include <array>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string_view>

namespace cablecalc::cli {

// Writes `text` whole to descriptor `fd`: the errno of a failed write, 0 when it all went out.
int writeWhole(int fd, std::string_view text);

// Notes the size of standard output when it is a file, at start, so that a failed write can
// say how much of the output the file holds.
void noteOutputStart();
// The bytes this run added to standard output when it is a file; 0 otherwise.
std::uint64_t outputBytesAdded();

class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd);
    // The errno of the first failed write, 0 while every write succeeded. A failed buffer
    // writes nothing more and leaves that errno in errno at each further attempt.
    int failure() const { return failure_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize size) override;
    int sync() override;

private:
    bool drain();
    bool writeAll(const char* text, std::size_t size);

    int fd_;
    int failure_ = 0;
    std::array<char, 8192> buffer_;
};

class StandardOutput : public std::ostream {
public:
    StandardOutput();
    // Flushes; the errno of the first failed write, 0 when all went out.
    int finish();

private:
    DescriptorBuffer buffer_;
};

}  // namespace cablecalc::cli
