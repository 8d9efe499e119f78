/*
 * Ties the two conversion directions to the session and the user. BasicMessagesOf gathers texts
 * from the session, and BasicReportText turns each finding into a message. ConvertBasic or
 * ConvertBasicAuto dispatches to the tokeniser or the detokeniser, and both of those report
 * through the same prompter and messages.
 */
#include "convert/basic/convert_basic.h"

#include "convert/basic/basic_steps.h"
#include "core/message_ids.h"
#include "core/session.h"
#include "core/ui_text.h"

namespace brindle {

BasicMessages BasicMessagesOf(const Session& session) {
  BasicMessages m;
  // An empty entry in the session's table keeps the struct's built-in text, so a language without
  // these two messages still shows a token error.
  if (!session.Messages[kMsgCommandTokenError].empty())
    m.CommandTokenError = session.Messages[kMsgCommandTokenError];
  if (!session.Messages[kMsgFunctionTokenError].empty())
    m.FunctionTokenError = session.Messages[kMsgFunctionTokenError];
  m.Title = session.AppTitle;
  m.Language = session.Language;
  return m;
}

std::string BasicReportText(const BasicFinding& f, const LanguageState& language) {
  const std::string number = std::to_string(f.Number);
  // Tr is given the English and Spanish form of each text along with the language. Number is
  // printed only for the three kinds that carry one, and Count yields an empty string.
  switch (f.Kind) {
    case BasicReport::UnexpectedEnd:
      return std::string(Tr(language, "Unexpected end of file", "Final de archivo inesperado"));
    case BasicReport::LengthFieldShort:
      return std::string(Tr(language, "The program's length field says ",
                            "El campo de longitud del programa indica ")) +
             number +
             std::string(Tr(language,
                            " bytes, but its lines run on to an end mark further on; "
                            "every line up to that end mark is listed.",
                            " bytes, pero sus l\xEDneas siguen hasta una marca de fin "
                            "posterior; se listan todas las l\xEDneas hasta esa marca."));
    case BasicReport::DragonHeaderNoAA:
      return std::string(Tr(language,
                            "Error !!! In the header of a compressed DRAGON BAS\r\n"
                            "The file does not hold &hAA in Byte 9",
                            "Error !!! En encabezado DRAGON BAS Comprimido\r\n"
                            "El archivo no contiene &hAA en el Byte 9"));
    case BasicReport::ProgramTooLong:
      return std::string(Tr(language, "Error !!! Program too long: ",
                            "Error !!! Programa demasiado largo: ")) +
             number +
             std::string(Tr(language, " bytes (65535 at most)", " bytes (m\xE1ximo 65535)"));
    case BasicReport::LinesWithoutNumber:
      return std::string(Tr(language, "Error !!! Lines without a valid line number: ",
                            "Error !!! L\xEDneas sin n\xFAmero de l\xEDnea v\xE1lido: ")) +
             number + std::string(Tr(language, " (not converted)\r\n", " (no se convierten)\r\n")) +
             f.Line;
    case BasicReport::Count:
      break;
  }
  return {};
}

std::optional<BasicDialect> TokenisedDialectOf(std::string_view data) {
  // Only the first byte decides, so data starting with 0xFF, or with 0x55 (the character 'U'), is
  // taken as tokenised.
  switch (ByteAt(data, 0)) {
    case 0xFF:
      return BasicDialect::Coco;
    case 0x55:
      return BasicDialect::Dragon;
    default:
      return std::nullopt;
  }
}

Bytes ConvertBasic(Bytes& data, BasicDirection direction, BasicDialect dialect, Prompter& prompter,
                   const BasicMessages& messages) {
  // Empty input returns at once: neither step runs, nothing is prompted and data is left
  // untouched.
  if (data.empty()) return {};
  if (direction == BasicDirection::ToTokens)
    return TokeniseBasic(data, dialect, prompter, messages);
  // A cancel on a token error (nullopt) becomes an empty result, which the caller sees the same as
  // an empty input.
  return DetokeniseBasic(data, dialect, prompter, messages).value_or(Bytes{});
}

Bytes ConvertBasicAuto(Bytes& data, BasicDialect textDialect, Prompter& prompter,
                       const BasicMessages& messages) {
  if (auto dialect = TokenisedDialectOf(data))
    return ConvertBasic(data, BasicDirection::ToText, *dialect, prompter, messages);
  return ConvertBasic(data, BasicDirection::ToTokens, textDialect, prompter, messages);
}

}  // namespace brindle
