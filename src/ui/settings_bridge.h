// The main window's road to the settings file: where it lives, its default
// text, single keys of [General], and applying a language section to the
// window. Kept in one place so the window does not depend on how the
// settings code spells these.
#pragma once

#include <filesystem>
#include <string>

#include "core/session.h"
#include "ui/window_texts.h"

namespace brindle {

std::filesystem::path SettingsFilePath();
std::string DefaultSettingsText();

// Gets a key of [General] (adding it with the default when missing) and sets
// one, writing the file at once.
std::string GetGeneralSetting(Session& s, const std::string& key, const std::string& defaultValue);
void SetGeneralSetting(Session& s, const std::string& key, const std::string& value);

// Applies the settings file to the window for the given language section.
void ApplyLanguage(Session& s, WindowTexts& window, GridSettings& grid, const std::string& section);

}  // namespace brindle
