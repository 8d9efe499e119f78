// Tokenised CoCo and Dragon BASIC programs to program text and back.
//
// Tokenised CoCo program (a DECB BASIC file), numbers big-endian:
//   0xFF, program length L (2 bytes: the bytes that follow, end mark
//   included), the lines, the end mark 0x00 0x00.
// Tokenised Dragon program (a DragonDOS BASIC file): a 9-byte header
//   0x55, 0x01 (BASIC), load address 0x2401, length L, exec address 0x8B8D,
//   0xAA; then the same lines and end mark.
// Each line: link to the next line (its address when the program is loaded
// at 0x2601 on the CoCo, 0x2401 on the Dragon), line number (2 bytes), the
// body (characters and tokens), 0x00. The end mark is a link of 0.
//
// Program text: lines of "number space body"; the detokeniser starts the
// text with one CR and ends every line with CR; the tokeniser accepts CR, LF
// or CR LF.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "convert/basic/keyword_tables.h"
#include "core/bytes.h"
#include "core/language_state.h"
#include "core/prompter.h"

namespace brindle {

class Session;

enum class BasicDirection { ToText, ToTokens };

// The texts the conversion shows. The two token errors come from the message
// table of the current language (entries 26 and 27); an empty title stands
// for the program's name.
struct BasicMessages {
  std::string CommandTokenError = "Error in Destoken Comamnd, Position: ";
  std::string FunctionTokenError = "Error in Destoken Function, Position: ";
  std::string Title;
  // The language of the conversion's own texts.
  LanguageState Language;
};

// The messages of the session's language and its title.
BasicMessages BasicMessagesOf(const Session& session);

// What the conversion itself reports, as kinds, with their arguments.
enum class BasicReport {
  UnexpectedEnd,       // the program is cut off
  LengthFieldShort,    // Number: the CoCo length field, short of the lines that follow
  DragonHeaderNoAA,    // a Dragon header without 0xAA at its ninth byte
  ProgramTooLong,      // Number: the tokenised program's bytes, more than 65535
  LinesWithoutNumber,  // Number: the lines left out; Line: the first of them
  Count                // not a report: the number of kinds above
};
struct BasicFinding {
  BasicFinding(BasicReport kind, std::size_t number = 0, std::string line = {})
      : Kind(kind), Number(number), Line(std::move(line)) {}
  BasicReport Kind{};
  std::size_t Number = 0;
  std::string Line;
};

// The report's text in the chosen language (Windows-1252).
std::string BasicReportText(const BasicFinding& finding, const LanguageState& language);

// The dialect of a tokenised program from its first byte (0xFF CoCo, 0x55
// Dragon); nullopt when the bytes are taken to be program text.
std::optional<BasicDialect> TokenisedDialectOf(std::string_view data);

// Converts in the direction given. The dialect chooses the keyword lists and
// the header layout.
//
// Detokenising a CoCo program cuts `data` to its header and its first L - 2
// program bytes (the end mark dropped), or, when its lines run on past that
// to an end mark further on, to those lines; tokenising replaces `data` by the
// text without its trailing CR and LF bytes; a Dragon program is left as it
// is. Empty data gives an empty result.
//
// Problems are reported through `prompter`: a cut-off program (the text made
// so far is the result), a CoCo length field short of the lines (every line
// is listed), a program too long to tokenise (an empty result), a Dragon
// header without 0xAA at its ninth byte, a token outside its list (OK goes
// on, Cancel ends the conversion with an empty result), lines of text
// without a line number (left out).
Bytes ConvertBasic(Bytes& data, BasicDirection direction, BasicDialect dialect, Prompter& prompter,
                   const BasicMessages& messages = {});

// The conversion command's choice: a tokenised program (first byte 0xFF or
// 0x55) becomes text in its own dialect, anything else is tokenised for
// `textDialect`.
Bytes ConvertBasicAuto(Bytes& data, BasicDialect textDialect, Prompter& prompter,
                       const BasicMessages& messages = {});

}  // namespace brindle
