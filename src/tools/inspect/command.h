// The commands of image-inspect. Each command lives in its own file and
// registers itself with a static InspectCommandRegistrar.
#pragma once

#include <string>
#include <vector>

namespace brindle::inspect {

struct InspectCommand {
  std::string Name;
  std::string Usage;  // one line: arguments and options
  int (*Run)(const std::vector<std::string>& args) = nullptr;  // exit code
};

std::vector<InspectCommand>& Commands();

struct InspectCommandRegistrar {
  explicit InspectCommandRegistrar(InspectCommand c) { Commands().push_back(std::move(c)); }
};

}  // namespace brindle::inspect
