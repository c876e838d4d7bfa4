#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Splits CSV text into records of fields, quoted as RFC 4180 quotes them: a field in double
// quotes may hold commas, line feeds and doubled quotes. Blanks around a field are not part
// of it. A UTF-8 byte order mark before the first record is skipped.

// Reads up to `size` bytes into `buffer`: their count, 0 at the end, or -1 with errno set.
using ByteSource = std::function<long(char* buffer, std::size_t size)>;

class CsvRecords {
  public:
    explicit CsvRecords(ByteSource source);

    enum class Status { record, end, tooLong, unclosedQuote, textAfterQuote, readError };
    // Reads the next record, refusing one of more than `maxLength` characters before it is
    // held whole.
    Status next(std::size_t maxLength);

    // The line on which the last record began, from 1.
    std::size_t line() const { return firstLine; }
    std::size_t fieldCount() const { return ends.size(); }
    std::string_view field(std::size_t i) const;
    // A record of nothing but blanks.
    bool blank() const { return ends.size() == 1 && ends[0] == 0 && !quoteSeen; }
    // The errno of a read error.
    int readErrno() const { return error; }

  private:
    int get();
    void skipByteOrderMark();
    // Takes the rest of an unquoted field that the buffer holds in one piece, counting it
    // into `length`.
    void takeRun(std::size_t& length, std::size_t maxLength);

    ByteSource source;
    std::vector<char> buffer;
    std::size_t position = 0;
    std::size_t filled = 0;
    bool started = false;
    int error = 0;
    std::string text;
    std::vector<std::size_t> ends;
    bool quoteSeen = false;
    std::size_t nextLine = 1;
    std::size_t firstLine = 0;
};
