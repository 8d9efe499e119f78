/*
 * Holds the statement and function keywords of both dialects as fixed arrays in token order and
 * hands them out as vectors built on first use. The tokeniser and the detokeniser reach them
 * through CommandsOf and FunctionsOf, so a keyword's position here is its token. Moving, adding or
 * removing an entry changes the token of every entry after it, and also shifts the special
 * positions kRemIndex to kPrintIndex.
 */
#include "convert/basic/keyword_tables.h"

namespace brindle {

namespace {

// Colour BASIC, Extended, Disk and Super Extended (CoCo 3) statements,
// tokens 0x80 to 0xF8.
constexpr std::string_view kCocoCommands[] = {
    "FOR", "GO", "REM", "'", "ELSE", "IF", "DATA", "PRINT", "ON", "INPUT", "END", "NEXT", "DIM",
    "READ", "RUN", "RESTORE", "RETURN", "STOP", "POKE", "CONT", "LIST", "CLEAR", "NEW", "CLOAD",
    "CSAVE", "OPEN", "CLOSE", "LLIST", "SET", "RESET", "CLS", "MOTOR", "SOUND", "AUDIO", "EXEC",
    "SKIPF", "TAB(", "TO", "SUB", "THEN", "NOT", "STEP", "OFF", "+", "-", "*", "/", "^", "AND",
    "OR", ">", "=", "<",
    // Extended Color BASIC
    "DEL", "EDIT", "TRON", "TROFF", "DEF", "LET", "LINE", "PCLS", "PSET", "PRESET", "SCREEN",
    "PCLEAR", "COLOR", "CIRCLE", "PAINT", "GET", "PUT", "DRAW", "PCOPY", "PMODE", "PLAY", "DLOAD",
    "RENUM", "FN", "USING",
    // Disk BASIC
    "DIR", "DRIVE", "FIELD", "FILES", "KILL", "LOAD", "LSET", "MERGE", "RENAME", "RSET", "SAVE",
    "WRITE", "VERIFY", "UNLOAD", "DSKINI", "BACKUP", "COPY", "DSKI$", "DSKO$", "DOS",
    // Super Extended Color BASIC (CoCo 3)
    "WIDTH", "PALETTE", "HSCREEN", "LPOKE", "HCLS", "HCOLOR", "HPAINT", "HCIRCLE", "HLINE", "HGET",
    "HPUT", "HBUFF", "HPRINT", "ERR", "BRK", "LOCATE", "HSTAT", "HSET", "HRESET", "HDRAW", "CMP",
    "RGB", "ATTR"};

// Functions, second bytes 0x80 to 0xAC. The CoCo 3 functions follow AS
// directly (LPEEK is 0xFF 0xA8), as in the ROM.
constexpr std::string_view kCocoFunctions[] = {
    "SGN",    "INT",  "ABS",    "USR",   "RND",    "SIN",    "PEEK",    "LEN",  "STR$",
    "VAL",    "ASC",  "CHR$",   "EOF",   "JOYSTK", "LEFT$",  "RIGHT$",  "MID$", "POINT",
    "INKEY$", "MEM",  "ATN",    "COS",   "TAN",    "EXP",    "FIX",     "LOG",  "POS",
    "SQR",    "HEX$", "VARPTR", "INSTR", "TIMER",  "PPOINT", "STRING$", "CVN",  "FREE",
    "LOC",    "LOF",  "MKN$",   "AS",    "LPEEK",  "BUTTON", "HPOINT",  "ERNO", "ERLIN"};

// Dragon BASIC and DragonDOS statements, tokens 0x80 to 0xE7.
constexpr std::string_view kDragonCommands[] = {
    "FOR", "GO", "REM", "'", "ELSE", "IF", "DATA", "PRINT", "ON", "INPUT", "END", "NEXT", "DIM",
    "READ", "LET", "RUN", "RESTORE", "RETURN", "STOP", "POKE", "CONT", "LIST", "CLEAR", "NEW",
    "DEF", "CLOAD", "CSAVE", "OPEN", "CLOSE", "LLIST", "SET", "RESET", "CLS", "MOTOR", "SOUND",
    "AUDIO", "EXEC", "SKIPF", "DEL", "EDIT", "TRON", "TROFF", "LINE", "PCLS", "PSET", "PRESET",
    "SCREEN", "PCLEAR", "COLOR", "CIRCLE", "PAINT", "GET", "PUT", "DRAW", "PCOPY", "PMODE", "PLAY",
    "DLOAD", "RENUM", "TAB(", "TO", "SUB", "FN", "THEN", "NOT", "STEP", "OFF", "+", "-", "*", "/",
    "^", "AND", "OR", ">", "=", "<", "USING",
    // DragonDOS
    "AUTO", "BACKUP", "BEEP", "BOOT", "CHAIN", "COPY", "CREATE", "DIR", "DRIVE", "DSKINIT", "FREAD",
    "FWRITE", "ERROR", "KILL", "LOAD", "MERGE", "PROTECT", "WAIT", "RENAME", "SAVE", "SREAD",
    "SWRITE", "VERIFY", "FROM", "FLREAD", "SWAP"};

// Functions, second bytes 0x80 to 0xA8.
constexpr std::string_view kDragonFunctions[] = {
    "SGN", "INT", "ABS", "POS", "RND", "SQR", "LOG", "EXP", "SIN", "COS", "TAN", "ATN", "PEEK",
    "LEN", "STR$", "VAL", "ASC", "CHR$", "EOF", "JOYSTK", "FIX", "HEX$", "LEFT$", "RIGHT$", "MID$",
    "POINT", "INKEY$", "MEM", "VARPTR", "INSTR", "TIMER", "PPOINT", "STRING$", "USR",
    // DragonDOS
    "LOF", "FREE", "ERL", "ERR", "HIMEM", "LOC", "FRE$"};

// The counts pin the token ranges. The 121 statements run from 0x80 to 0x80 + 120 = 0xF8, which
// leaves 0xF9 to 0xFE to be reported as statement token errors by the detokeniser.
static_assert(std::size(kCocoCommands) == 121);
// The 45 functions give second bytes 0x80 to 0x80 + 44 = 0xAC.
static_assert(std::size(kCocoFunctions) == 45);
// The 104 Dragon statements end at 0x80 + 103 = 0xE7.
static_assert(std::size(kDragonCommands) == 104);
// The 41 Dragon functions end at 0x80 + 40 = 0xA8.
static_assert(std::size(kDragonFunctions) == 41);

template <std::size_t N>
std::vector<std::string_view> ListOf(const std::string_view (&table)[N]) {
  // The views point at string literals, which last as long as the program. Copying them into the
  // vector copies no text, and the lists stay valid for every caller.
  return std::vector<std::string_view>(table, table + N);
}

}  // namespace

const std::vector<std::string_view>& CocoCommands() {
  // A function-local static is built on the first call and returned by reference from then on, so
  // all later callers share the one list.
  static const auto list = ListOf(kCocoCommands);
  return list;
}
const std::vector<std::string_view>& CocoFunctions() {
  static const auto list = ListOf(kCocoFunctions);
  return list;
}
const std::vector<std::string_view>& DragonCommands() {
  static const auto list = ListOf(kDragonCommands);
  return list;
}
const std::vector<std::string_view>& DragonFunctions() {
  static const auto list = ListOf(kDragonFunctions);
  return list;
}

const std::vector<std::string_view>& CommandsOf(BasicDialect d) {
  // Any dialect other than Coco gets the Dragon lists.
  return d == BasicDialect::Coco ? CocoCommands() : DragonCommands();
}
const std::vector<std::string_view>& FunctionsOf(BasicDialect d) {
  return d == BasicDialect::Coco ? CocoFunctions() : DragonFunctions();
}

}  // namespace brindle
