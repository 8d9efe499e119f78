#include "convert/basic/convert_basic.h"

#include "convert/basic/basic_steps.h"
#include "core/message_ids.h"
#include "core/session.h"

namespace brindle {

BasicMessages BasicMessagesOf(const Session& session) {
  BasicMessages m;
  if (!session.Messages[kMsgCommandTokenError].empty())
    m.CommandTokenError = session.Messages[kMsgCommandTokenError];
  if (!session.Messages[kMsgFunctionTokenError].empty())
    m.FunctionTokenError = session.Messages[kMsgFunctionTokenError];
  m.Title = session.AppTitle;
  m.Language = session.Language;
  return m;
}

std::optional<BasicDialect> TokenisedDialectOf(std::string_view data) {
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
  if (data.empty()) return {};
  if (direction == BasicDirection::ToTokens)
    return TokeniseBasic(data, dialect, prompter, messages);
  return DetokeniseBasic(data, dialect, prompter, messages).value_or(Bytes{});
}

Bytes ConvertBasicAuto(Bytes& data, BasicDialect textDialect, Prompter& prompter,
                       const BasicMessages& messages) {
  if (auto dialect = TokenisedDialectOf(data))
    return ConvertBasic(data, BasicDirection::ToText, *dialect, prompter, messages);
  return ConvertBasic(data, BasicDirection::ToTokens, textDialect, prompter, messages);
}

}  // namespace brindle
