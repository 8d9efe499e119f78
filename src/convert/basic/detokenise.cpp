// Tokenised program to program text. The walk takes the lines one after
// another (the link values are not followed, so a damaged link cannot make
// it loop) and never reads past the data: a program cut off anywhere is
// reported and gives the text listed so far.
#include <string>

#include "convert/basic/basic_steps.h"

namespace brindle {

namespace {

constexpr char kCr = '\r';

bool IsRemarkOrElse(unsigned token) {
  return token == 0x80 + kApostropheIndex || token == 0x80 + kElseIndex;
}

class Detokeniser {
 public:
  Detokeniser(std::string_view data, BasicDialect dialect, Prompter& prompter,
              const BasicMessages& messages)
      : data_(data),
        commands_(CommandsOf(dialect)),
        functions_(FunctionsOf(dialect)),
        prompter_(prompter),
        messages_(messages) {}

  // The listing of the lines from `start`; nullopt when cancelled. Without
  // `endMarkExpected` the lines may run to the end of the data.
  std::optional<Bytes> run(std::size_t start, bool endMarkExpected) {
    text_.assign(1, kCr);
    std::size_t i = start;
    const std::size_t t = data_.size();
    while (i < t) {
      if (i + 2 > t) return unexpectedEnd();
      unsigned link = BigEndian16(data_, i);
      i += 2;
      if (link == 0) return text_;
      if (i + 2 > t) return unexpectedEnd();
      text_ += std::to_string(BigEndian16(data_, i));
      text_ += ' ';
      i += 2;
      for (;;) {
        if (i >= t) return unexpectedEnd();
        unsigned c = ByteAt(data_, i);
        if (c == 0x00) {
          text_ += kCr;
          ++i;
          break;
        }
        if (!appendByte(c, i)) return std::nullopt;
      }
    }
    if (i >= t && endMarkExpected) return unexpectedEnd();
    return text_;
  }

 private:
  // Appends what the byte at i stands for and moves i past it (and past the
  // second byte of a function token or the token after a colon). False when
  // the user cancelled on a token error.
  bool appendByte(unsigned c, std::size_t& i) {
    const int maxCommand = static_cast<int>(commands_.size()) - 1;
    const int maxFunction = static_cast<int>(functions_.size()) - 1;
    if (c == 0xFF) {
      if (i + 1 >= data_.size()) {
        i = data_.size();  // the caller reports the cut
        return true;
      }
      ++i;
      int index = static_cast<int>(ByteAt(data_, i)) - 0x80;
      if (index >= 0 && index <= maxFunction) {
        text_ += functions_[index];
      } else if (!tokenError(messages_.FunctionTokenError, i, " Fn: ", index, maxFunction)) {
        return false;
      }
      ++i;
      return true;
    }
    int index = static_cast<int>(c) - 0x80;
    if (index >= 0 && index <= maxCommand) {
      text_ += commands_[index];
    } else if (c >= 0xF9 && c <= 0xFE) {
      if (!tokenError(messages_.CommandTokenError, i, " Command: ", index, maxCommand))
        return false;
    } else if (c == ':' && i + 1 < data_.size() && IsRemarkOrElse(ByteAt(data_, i + 1))) {
      // The colon the tokeniser puts before ' and ELSE is not shown.
      ++i;
      text_ += commands_[ByteAt(data_, i) - 0x80];
    } else {
      text_ += static_cast<char>(c);
    }
    ++i;
    return true;
  }

  // Shows a token error for the byte at offset i; true for OK (go on).
  bool tokenError(const std::string& message, std::size_t i, const char* label, int index,
                  int max) {
    std::string text = message + std::to_string(i + 1) + label + std::to_string(index) +
                       " Max: " + std::to_string(max);
    return prompter_.okCancel(text, messages_.Title, PromptIcon::Critical);
  }

  std::optional<Bytes> unexpectedEnd() {
    prompter_.ok(BasicReportText({BasicReport::UnexpectedEnd}, messages_.Language), messages_.Title,
                 PromptIcon::None);
    return text_;
  }

  std::string_view data_;
  const std::vector<std::string_view>& commands_;
  const std::vector<std::string_view>& functions_;
  Prompter& prompter_;
  const BasicMessages& messages_;
  Bytes text_;
};

// The offset of the end mark (a link of 0) the lines from `start` lead to,
// read the way the walk reads them; nullopt when the data ends first.
std::optional<std::size_t> EndMarkOffset(std::string_view data, std::size_t start) {
  const std::size_t t = data.size();
  std::size_t i = start;
  while (i + 2 <= t) {
    if (BigEndian16(data, i) == 0) return i;
    i += 4;
    // The body up to its 0x00; a function token's second byte is never
    // taken for the end of the line.
    while (i < t && ByteAt(data, i) != 0x00) i += ByteAt(data, i) == 0xFF ? 2 : 1;
    if (i >= t) return std::nullopt;
    ++i;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Bytes> DetokeniseBasic(Bytes& data, BasicDialect dialect, Prompter& prompter,
                                     const BasicMessages& messages) {
  std::size_t start;
  bool endMarkExpected = true;
  if (dialect == BasicDialect::Coco) {
    // The length field counts the end mark; the program is cut just before
    // it, so a whole program ends its walk exactly at the end of the data.
    // Data shorter than the length field says must hold its end mark.
    if (data.size() < kCocoHeaderSize) {
      prompter.ok(BasicReportText({BasicReport::UnexpectedEnd}, messages.Language), messages.Title,
                  PromptIcon::None);
      return Bytes(1, kCr);
    }
    const std::size_t length = BigEndian16(data, 1);
    std::size_t keep = length + 1;
    if (keep < data.size()) {
      // Bytes after the program are left out; but lines that run on past
      // the length field to an end mark of their own are the program, and
      // the field is wrong: say so and list them all.
      const std::optional<std::size_t> endMark = EndMarkOffset(data, kCocoHeaderSize);
      if (endMark && *endMark > keep) {
        prompter.ok(BasicReportText({BasicReport::LengthFieldShort, length}, messages.Language),
                    messages.Title, PromptIcon::Exclamation);
        keep = *endMark;
      }
    }
    endMarkExpected = keep > data.size();
    if (keep < data.size()) data.resize(keep);
    start = kCocoHeaderSize;
  } else {
    if (ByteAt(data, kDragonHeaderSize - 1) != 0xAA || data.size() < kDragonHeaderSize) {
      prompter.ok(BasicReportText({BasicReport::DragonHeaderNoAA}, messages.Language),
                  messages.Title, PromptIcon::None);
      if (data.size() < kDragonHeaderSize) return Bytes(1, kCr);
    }
    start = kDragonHeaderSize;
  }
  return Detokeniser(data, dialect, prompter, messages).run(start, endMarkExpected);
}

}  // namespace brindle
