// Program text to a tokenised program. Each text line is one program line:
// its number is the run of digits that begins it (after any blanks); the
// blanks after the number are skipped and everything else on the line is its
// body, so "10CLS" and "30<tab>GOTO 10" keep their statements. A line
// without a number can never take the next line's number: such lines are
// left out and reported once.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "convert/basic/basic_steps.h"
#include "core/bytes.h"

namespace brindle {

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::string_view kBlanks = " \t";

// The value of a run of decimal digits; nullopt when there are none or the
// number does not fit in 16 bits.
std::optional<unsigned> LineNumberOf(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  unsigned n = 0;
  for (char c : digits) {
    n = n * 10 + static_cast<unsigned>(c - '0');
    if (n > 0xFFFF) return std::nullopt;
  }
  return n;
}

// A keyword list grouped by first character, each group in token order: a
// match tries only the few keywords that can begin at a character instead
// of the whole list, and still finds the first one in list order.
class KeywordIndex {
 public:
  explicit KeywordIndex(const std::vector<std::string_view>& list) : list_(list) {
    for (std::size_t k = 0; k < list.size(); ++k)
      if (!list[k].empty())
        byFirst_[static_cast<unsigned char>(list[k][0])].push_back(static_cast<int>(k));
  }

  int match(std::string_view text, std::size_t p) const {
    if (p >= text.size()) return -1;
    const std::string_view rest = text.substr(p);
    for (int k : byFirst_[static_cast<unsigned char>(rest[0])]) {
      const std::string_view kw = list_[static_cast<std::size_t>(k)];
      if (rest.substr(0, kw.size()) == kw) return k;
    }
    return -1;
  }

  std::size_t length(int k) const { return list_[static_cast<std::size_t>(k)].size(); }

 private:
  const std::vector<std::string_view>& list_;
  std::array<std::vector<int>, 256> byFirst_;
};

const KeywordIndex& CommandIndex(BasicDialect d) {
  static const KeywordIndex coco(CocoCommands()), dragon(DragonCommands());
  return d == BasicDialect::Coco ? coco : dragon;
}
const KeywordIndex& FunctionIndex(BasicDialect d) {
  static const KeywordIndex coco(CocoFunctions()), dragon(DragonFunctions());
  return d == BasicDialect::Coco ? coco : dragon;
}

class Tokeniser {
 public:
  explicit Tokeniser(BasicDialect dialect)
      : dialect_(dialect), commands_(CommandIndex(dialect)), functions_(FunctionIndex(dialect)) {}

  Bytes run(std::string_view text) {
    if (dialect_ == BasicDialect::Coco)
      out_.assign("\xFF\x00\x00", kCocoHeaderSize);
    else
      out_.assign("\x55\x01\x24\x01\x00\x00\x8B\x8D\xAA", kDragonHeaderSize);
    std::size_t p = 0;
    while (p < text.size()) {
      std::size_t end = p;
      while (end < text.size() && !IsLineEnd(text[end])) ++end;
      line(text.substr(p, end - p));
      p = end + 1;
    }
    out_ += std::string(2, '\0');  // end mark
    if (dialect_ == BasicDialect::Coco)
      PutBigEndian(out_, 1, static_cast<std::uint32_t>(out_.size() - kCocoHeaderSize), 2);
    else
      PutBigEndian(out_, 4, static_cast<std::uint32_t>(out_.size() - kDragonHeaderSize), 2);
    return out_;
  }

  int skippedLines() const { return skipped_; }
  const std::string& firstSkipped() const { return firstSkipped_; }

 private:
  void line(std::string_view text) {
    std::size_t p = text.find_first_not_of(kBlanks);
    if (p == std::string_view::npos) return;  // blank line
    std::size_t digitsEnd = p;
    while (digitsEnd < text.size() && IsDigit(text[digitsEnd])) ++digitsEnd;
    auto number = LineNumberOf(text.substr(p, digitsEnd - p));
    if (!number) {
      if (skipped_++ == 0) firstSkipped_ = std::string(text.substr(0, 80));
      return;
    }
    std::size_t lineStart = out_.size();
    out_ += std::string(2, '\0');  // link, filled in below
    out_ += static_cast<char>(*number >> 8);
    out_ += static_cast<char>(*number & 0xFF);
    p = text.find_first_not_of(kBlanks, digitsEnd);
    if (p != std::string_view::npos) body(text.substr(p));
    out_ += '\0';
    // The link is where the next line will start once the program is loaded.
    unsigned link =
        dialect_ == BasicDialect::Coco
            ? kCocoLoadAddress - kCocoHeaderSize + static_cast<unsigned>(out_.size())
            : kDragonLoadAddress - kDragonHeaderSize + static_cast<unsigned>(out_.size());
    PutBigEndian(out_, lineStart, link & 0xFFFF, 2);
  }

  void body(std::string_view text) {
    bool inQuotes = false, inRemark = false, inData = false;
    std::size_t p = 0;
    while (p < text.size()) {
      char ch = text[p];
      if (!inQuotes && !inRemark && !inData) {
        if (ch == '?') {
          out_ += static_cast<char>(0x80 + kPrintIndex);
          ++p;
          continue;
        }
        if (int k = commands_.match(text, p); k >= 0) {
          if (k == kApostropheIndex || k == kElseIndex) out_ += ':';
          out_ += static_cast<char>(0x80 + k);
          p += commands_.length(k);
          if (k == kRemIndex || k == kApostropheIndex) inRemark = true;
          if (k == kDataIndex) inData = true;
          continue;
        }
        if (int k = functions_.match(text, p); k >= 0) {
          out_ += '\xFF';
          out_ += static_cast<char>(0x80 + k);
          p += functions_.length(k);
          continue;
        }
      }
      if (ch == '"') inQuotes = !inQuotes;
      if (ch == ':' && !inQuotes) inData = false;
      // A zero byte would end the line inside the program; it cannot be kept.
      if (ch != '\0') out_ += ch;
      ++p;
    }
  }

  BasicDialect dialect_;
  const KeywordIndex& commands_;
  const KeywordIndex& functions_;
  Bytes out_;
  int skipped_ = 0;
  std::string firstSkipped_;
};

}  // namespace

int FindStatementKeyword(BasicDialect dialect, std::string_view text, std::size_t p) {
  return CommandIndex(dialect).match(text, p);
}
int FindFunctionKeyword(BasicDialect dialect, std::string_view text, std::size_t p) {
  return FunctionIndex(dialect).match(text, p);
}

Bytes TokeniseBasic(Bytes& data, BasicDialect dialect, Prompter& prompter,
                    const BasicMessages& messages) {
  while (!data.empty() && IsLineEnd(data.back())) data.pop_back();
  Tokeniser tokeniser(dialect);
  Bytes result = tokeniser.run(data);
  const std::size_t header = dialect == BasicDialect::Coco ? kCocoHeaderSize : kDragonHeaderSize;
  if (result.size() - header > 0xFFFF) {
    // The length field and the line links cannot hold it; no machine could
    // load it either.
    prompter.ok(
        BasicReportText({BasicReport::ProgramTooLong, result.size() - header}, messages.Language),
        messages.Title, PromptIcon::Exclamation);
    return {};  // nothing is stored or written
  }
  if (int n = tokeniser.skippedLines(); n > 0) {
    prompter.ok(BasicReportText({BasicReport::LinesWithoutNumber, static_cast<std::size_t>(n),
                                 tokeniser.firstSkipped()},
                                messages.Language),
                messages.Title, PromptIcon::Exclamation);
  }
  return result;
}

}  // namespace brindle
