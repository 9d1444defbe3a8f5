/*
 * Reads tab-separated text into a header and rows, and converts single fields to numbers. Loading
 * reads the whole file and hands it to the parser, which takes one line at a time: strip the line
 * ending, skip blanks and notes, check the encoding, split at tabs, then decode the escapes. The
 * first remaining line becomes the header and fixes the field count for the rows after it. Format
 * errors are thrown with their line, while the number parsers return false and leave the output
 * untouched.
 */
#include "TsvTable.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace content {

namespace {

// Runs on a field that is already split off, so an escaped tab becomes part of the text and cannot
// start a new field. The six characters a\tb\n decode to four: a, tab, b, line break.
std::string decodeField(const std::string& raw, const std::string& file, std::size_t line) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 1 >= raw.size()) {
            throw SourceError(file, line, "a backslash ends the field (write \\\\ for a backslash)");
        }
        // Steps past the escaped character as well, so the second of two backslashes is not taken
        // as the start of another escape.
        char next = raw[++i];
        switch (next) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case '\\': out += '\\'; break;
            default:
                throw SourceError(file, line, std::string("unknown escape \\") + next +
                                                  " (use \\n, \\t or \\\\)");
        }
    }
    return out;
}

// Gives one part more than there are tabs and keeps empty parts: "a", tab, tab, "b" yields "a", ""
// and "b", and a tab at the end yields a last empty part. The field count check in parse depends
// on this.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string::npos) {
            parts.push_back(line.substr(start));
            return parts;
        }
        parts.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// Takes the sequence length from the lead byte, then requires that many continuation bytes. For
// example 0xC3 0xA9 passes as one lead and one follower, while 0xC3 at the end of the line fails.
// A lone continuation byte, 0xC0, 0xC1 and anything above 0xF4 are refused as lead bytes.
bool isValidUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        if (c < 0x80) {
            extra = 0;
        } else if ((c & 0xE0) == 0xC0 && c >= 0xC2) {
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
        } else if ((c & 0xF8) == 0xF0 && c <= 0xF4) {
            extra = 3;
        } else {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace

TsvTable TsvTable::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw SourceError(file.string(), 0, "cannot read the file");
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return parse(buffer.str(), file.string());
}

TsvTable TsvTable::parse(const std::string& text, const std::string& fileName) {
    TsvTable table;
    table.fileName_ = fileName;
    std::size_t lineNo = 0;
    std::size_t pos = 0;
    bool haveHeader = false;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // The file is read in binary mode, so the carriage return of a CRLF ending is still here
        // and would otherwise end up in the last field.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // A byte order mark must go before the "#" test and the header split, or it would hide a
        // note on the first line or become part of the first column name.
        if (lineNo == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            line.erase(0, 3);
        }
        // Skipped lines have already been counted, so reported line numbers match the file. A row
        // whose first field starts with "#" is skipped too.
        if (line.empty() || line[0] == '#') {
            if (end == text.size()) {
                break;
            }
            continue;
        }
        if (!isValidUtf8(line)) {
            throw SourceError(fileName, lineNo, "the line is not valid UTF-8");
        }
        std::vector<std::string> raw = splitTabs(line);
        if (!haveHeader) {
            // Column names are taken as written, without escape decoding.
            for (const std::string& name : raw) {
                if (name.empty()) {
                    throw SourceError(fileName, lineNo, "the header has an empty column name");
                }
                for (const std::string& seen : table.columns_) {
                    if (seen == name) {
                        throw SourceError(fileName, lineNo, "the header names column \"" + name + "\" twice");
                    }
                }
                table.columns_.push_back(name);
            }
            table.headerLine_ = lineNo;
            haveHeader = true;
        } else {
            if (raw.size() != table.columns_.size()) {
                throw SourceError(fileName, lineNo,
                                  "expected " + std::to_string(table.columns_.size()) + " tab-separated fields, found " +
                                      std::to_string(raw.size()));
            }
            Row row;
            row.line = lineNo;
            for (const std::string& f : raw) {
                row.fields.push_back(decodeField(f, fileName, lineNo));
            }
            table.rows_.push_back(std::move(row));
        }
        if (end == text.size()) {
            break;
        }
    }
    if (!haveHeader) {
        throw SourceError(fileName, lineNo, "no header line");
    }
    return table;
}

int TsvTable::columnIndex(const std::string& name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const std::string& TsvTable::field(const Row& row, const std::string& column) const {
    int index = columnIndex(column);
    if (index < 0) {
        throw SourceError(fileName_, row.line, "no column \"" + column + "\"");
    }
    return row.fields[static_cast<std::size_t>(index)];
}

bool parseInteger(const std::string& text, long long& out) {
    if (text.empty()) {
        return false;
    }
    // A sign alone is refused. The digit loop then rules out leading blanks, which strtoll would
    // skip by itself.
    std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size()) {
        return false;
    }
    for (std::size_t k = i; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9') {
            return false;
        }
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number fail.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno == ERANGE || end != text.c_str() + text.size()) {
        return false;
    }
    out = value;
    return true;
}

bool parseReal(const std::string& text, double& out) {
    // strtod skips leading blanks, so they are refused here first.
    if (text.empty() || text.find_first_of(" \t") != std::string::npos) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // The end pointer catches trailing text such as "1.5x", and isfinite refuses "inf" and "nan",
    // which strtod accepts.
    if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace content
