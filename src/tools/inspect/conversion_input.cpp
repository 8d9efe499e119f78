/*
 * Reads a conversion's input whole within limit, through a throwaway session in the program's
 * language; path is copied because ReadPcFile takes a modifiable string.
 */
#include "tools/inspect/conversion_input.h"

#include "core/session.h"
#include "tools/inspect/cli_prompter.h"
#include "tools/inspect/program_language.h"

namespace brindle::inspect {

bool ReadConversionInput(const std::string& path, Bytes& data, const ReadLimitOf& limit) {
  CliPrompter prompter;
  Session s(prompter);
  UseProgramLanguage(s);
  std::string used = path;
  return ReadPcFile(s, used, data, limit).Ok;
}

}  // namespace brindle::inspect
