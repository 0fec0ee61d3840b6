// tablec: compiles the designers' text tables into the game's binary tables, and prints a
// binary table back as text.
//
//   tablec build <table> <source.tsv> <out.bytes>
//   tablec print <table> <file.bytes>
//
// Text format: lines of tab-separated cells. Blank lines and lines starting with '#' are
// comments. The first other line is the header, the table's field names in file order; every
// further line is one record. Integer cells are decimal. In text cells a backslash starts an
// escape: \t tab, \n newline, \r carriage return, \\ backslash.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "foundation/table_schema.h"

namespace {

using namespace teeter;

constexpr std::string_view kUsage =
    "usage: tablec build <table> <source.tsv> <out.bytes> | tablec print <table> <file.bytes>";

// A fault in a source file or on the command line; the message names the place.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Empty cells are kept, so the cell count is one more than the number of tabs: two tabs in a row
// give an empty cell between them, and an empty line gives one empty cell. The views point into
// the caller's line, so they hold only until that string changes.
std::vector<std::string_view> splitTabs(std::string_view line) {
  std::vector<std::string_view> cells;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    cells.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) {
      return cells;
    }
    start = tab + 1;
  }
}

// The two parseCell overloads let parseRow pick the parser from the type of the record's member.
// This one wants the whole cell to be the number: from_chars takes a leading minus but neither a
// plus nor spaces, and "12x" fails because it stops before the end. 2147483648 fails as out of
// range.
void parseCell(std::string_view cell, int32_t& value) {
  const char* end = cell.data() + cell.size();
  const auto [stop, error] = std::from_chars(cell.data(), end, value);
  if (cell.empty() || error != std::errc() || stop != end) {
    throw UsageError("\"" + std::string(cell) + "\" is not a 32-bit integer");
  }
}

// Escape letter and the character it stands for in text cells.
constexpr std::pair<char, char> kEscapes[] = {{'t', '\t'}, {'n', '\n'}, {'r', '\r'}, {'\\', '\\'}};

// Undoes the escapes that formatCell writes. Tabs and newlines can stand in a value only as
// escapes, because the raw characters have already split the file into lines and cells.
void parseCell(std::string_view cell, std::string& value) {
  value.clear();
  for (size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] != '\\') {
      value.push_back(cell[i]);
      continue;
    }
    // The increment steps past the escape letter so that the loop doesn't read it again as plain
    // text. A backslash at the very end of the cell yields '\0', which matches no entry and is
    // reported as an unknown escape.
    const char letter = i + 1 < cell.size() ? cell[++i] : '\0';
    const auto* escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                      [&](const auto& entry) { return entry.first == letter; });
    if (escape == std::end(kEscapes)) {
      throw UsageError("unknown escape in \"" + std::string(cell) + "\" (use \\t \\n \\r or \\\\)");
    }
    value.push_back(escape->second);
  }
  if (!isValidUtf8(value)) {
    throw UsageError("\"" + std::string(cell) + "\" is not valid UTF-8");
  }
}

void formatCell(std::ostream& out, int32_t value) { out << value; }

// Searches kEscapes by the character instead of the letter, so parsing and printing share one
// table. A backslash must be doubled here, or the printed text would read back as an escape.
void formatCell(std::ostream& out, const std::string& value) {
  for (const char c : value) {
    const auto* escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                      [&](const auto& entry) { return entry.second == c; });
    if (escape == std::end(kEscapes)) {
      out << c;
    } else {
      out << '\\' << escape->first;
    }
  }
}

void writeField(ByteWriter& out, int32_t value) { out.writeInt32(value); }
void writeField(ByteWriter& out, const std::string& value) { out.writeText(value); }

template <class Record>
std::string headerLine() {
  // The fold runs left to right over the schema's fields, and the empty string marks the first
  // one, so a tab goes between names but not before them. build compares this exact string with
  // the header line, and print writes it.
  std::string header;
  std::apply(
      [&](const auto&... field) { ((header += (header.empty() ? "" : "\t"), header += field.name), ...); },
      TableSchema<Record>::fields);
  return header;
}

template <class Record>
Record parseRow(const std::vector<std::string_view>& cells) {
  constexpr size_t kFieldCount = std::tuple_size_v<decltype(TableSchema<Record>::fields)>;
  // This check must come before the fold below, which indexes cells once per field without looking
  // at the size.
  if (cells.size() != kFieldCount) {
    throw UsageError("expected " + std::to_string(kFieldCount) + " tab-separated cells, found " +
                     std::to_string(cells.size()));
  }
  Record record;
  size_t column = 0;
  // A comma fold evaluates its operands in order, so column pairs the first cell with the first
  // schema field, the second with the second, and so on.
  std::apply([&](const auto&... field) { (parseCell(cells[column++], record.*(field.member)), ...); },
             TableSchema<Record>::fields);
  return record;
}

template <class Record>
void printRow(std::ostream& out, const Record& record) {
  bool first = true;
  std::apply(
      [&](const auto&... field) {
        ((out << (first ? "" : "\t"), formatCell(out, record.*(field.member)), first = false), ...);
      },
      TableSchema<Record>::fields);
  out << '\n';
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw UsageError(path.string() + ": cannot open");
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <class Record>
void build(const std::filesystem::path& sourcePath, const std::filesystem::path& outPath) {
  std::istringstream source(readFile(sourcePath));
  const std::string expectedHeader = headerLine<Record>();
  bool sawHeader = false;
  std::set<int32_t> ids;
  // Records are gathered apart from the count, because the count stands first in the file and is
  // known only after the last line.
  ByteWriter body;
  int32_t count = 0;
  std::string line;
  // The number goes up in the loop header, so skipped comments and blank lines still count and
  // messages match what an editor shows.
  for (size_t lineNumber = 1; std::getline(source, line); ++lineNumber) {
    // The file is read as raw bytes, so a line ending of \r\n leaves its \r here. Left in place,
    // it would spoil the header comparison and the last cell.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (line.empty() || line.front() == '#') {
      continue;
    }
    const std::string place = sourcePath.string() + ":" + std::to_string(lineNumber) + ": ";
    if (!sawHeader) {
      if (line != expectedHeader) {
        throw UsageError(place + "the header must name the fields \"" + expectedHeader +
                         "\" (tab-separated)");
      }
      sawHeader = true;
      continue;
    }
    Record record;
    try {
      // parseRow and parseCell know only the cells, so their messages are caught here and thrown
      // again with the file and line in front.
      record = parseRow<Record>(splitTabs(line));
    } catch (const UsageError& error) {
      throw UsageError(place + error.what());
    }
    // insert reports false when the ID is already in the set, so the second line with that ID is
    // the one named.
    if (!ids.insert(record.ID).second) {
      throw UsageError(place + "ID " + std::to_string(record.ID) + " appears twice");
    }
    std::apply([&](const auto&... field) { (writeField(body, record.*(field.member)), ...); },
               TableSchema<Record>::fields);
    ++count;
  }
  if (!sawHeader) {
    throw UsageError(sourcePath.string() + ": no header line");
  }
  ByteWriter file;
  file.writeInt32(count);
  const std::vector<uint8_t>& bytes = file.bytes();
  // Written beside the target and renamed, so a failed run never leaves half a table behind.
  const std::filesystem::path partial = outPath.string() + ".partial";
  {
    // The inner scope closes the stream before the rename. Checking flush once is enough for both
    // writes, since a stream that has failed stays failed.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.write(reinterpret_cast<const char*>(body.bytes().data()),
              static_cast<std::streamsize>(body.bytes().size()));
    if (!out.flush()) {
      throw UsageError(partial.string() + ": cannot write");
    }
  }
  std::filesystem::rename(partial, outPath);
}

// Prints every record it can read, in file order. Returns false if the file breaks the layout.
template <class Record>
bool print(const std::filesystem::path& path) {
  const std::string content = readFile(path);
  // The span only views content, which must therefore outlive the readTable call.
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(content.data()), content.size());
  std::cout << headerLine<Record>() << '\n';
  std::set<int32_t> ids;
  try {
    readTable<Record>(bytes, [&](Record&& record, int32_t index) {
      if (!ids.insert(record.ID).second) {
        // Thrown as the type caught below, so a repeated ID ends the printout as a layout fault
        // does. Index 0 is named as record 1.
        throw TableReadError("ID " + std::to_string(record.ID) + " of record " + std::to_string(index + 1) +
                             " is already taken by an earlier record");
      }
      printRow(std::cout, record);
    });
  } catch (const TableReadError& error) {
    // Pushes out the rows printed so far, so that they come before the error message when both
    // streams go to one terminal.
    std::cout.flush();
    std::cerr << path.string() << ": " << error.what() << '\n';
    return false;
  }
  return true;
}

template <class Record>
int run(std::string_view command, const std::vector<std::string>& paths) {
  // The number of paths is part of the match, so a known command with too few or too many paths
  // ends in the usage message.
  if (command == "build" && paths.size() == 2) {
    build<Record>(paths[0], paths[1]);
    return 0;
  }
  if (command == "print" && paths.size() == 1) {
    return print<Record>(paths[0]) ? 0 : 1;
  }
  throw UsageError(std::string(kUsage));
}

// Turns the table name given at run time into a record type, from which the templates take their
// fields. A new table needs a line here and its name in the message.
int dispatch(std::string_view command, std::string_view table, const std::vector<std::string>& paths) {
  if (table == TableSchema<banid>::tableName) return run<banid>(command, paths);
  if (table == TableSchema<rank>::tableName) return run<rank>(command, paths);
  if (table == TableSchema<shop>::tableName) return run<shop>(command, paths);
  throw UsageError("unknown table \"" + std::string(table) + "\" (banid, rank or shop)");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // Guards argv[1] and argv[2] below and keeps argv + 3 within the array. With exactly three
    // arguments the path list is empty, and run rejects it.
    if (argc < 3) {
      throw UsageError(std::string(kUsage));
    }
    return dispatch(argv[1], argv[2], std::vector<std::string>(argv + 3, argv + argc));
  } catch (const std::exception& error) {
    std::cerr << "tablec: " << error.what() << '\n';
    return 1;
  }
}
