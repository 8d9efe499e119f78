// A session that reads and writes the settings file at `path`, which is
// written as `bytes` first.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/session.h"
#include "settings/ini_store.h"
#include "support/temp_dir.h"

namespace brindle::test {

inline void UseSettingsFile(Session& s, const std::filesystem::path& path, std::string_view bytes) {
  WriteAll(path, bytes);
  s.SettingsPath = path;
  ResetSettingsStore(s, bytes);
}

}  // namespace brindle::test
