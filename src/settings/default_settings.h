// The settings file's default text: the [General] and [Audio Options]
// sections and the English and Spanish language sections with every
// caption, list entry and message text. Written when the file is empty or
// when the user accepts re-initialising a file of another version.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brindle {

// Section and key names that callers of the settings store use. Windows-1252
// bytes, like the file ("ó" is byte F3).
inline constexpr std::string_view kGeneralSection = "General";
inline constexpr std::string_view kAudioSection = "Audio Options";
inline constexpr std::string_view kCurrentLanguageKey = "CurrentLanguage";
inline constexpr std::string_view kVersionKey = "Version";
inline constexpr std::string_view kArchivoActualKey = "ArchivoActual";
inline constexpr std::string_view kMuestraActualKey = "MuestraActual";
inline constexpr std::string_view kAnchoActualKey = "AnchoActual";
inline constexpr std::string_view kVerAscActualKey = "VerAscActual";
inline constexpr std::string_view kOpcionCharActualKey = "Opci\xF3nCharActual";
inline constexpr std::string_view kColumnOrderKey = "ColumnOrder";
inline constexpr std::string_view kColumnWidthsKey = "ColumnWidths";

// The whole default text as Windows-1252 bytes: 210 lines joined by CR LF,
// no blank line and no line end after the last line. version (the
// program's major.minor.revision) becomes the value of Version.
std::string DefaultSettingsText(std::string_view version);

// The languages the default text lists in Languages, and the lines of its
// English section that the main window applies (up to the audio dialog's
// marker, comment lines left out) as key and value, Windows-1252: what a
// language section that lacks a text falls back on.
std::vector<std::string> BuiltInLanguages();
std::vector<std::pair<std::string, std::string>> BuiltInEnglishTexts();

}  // namespace brindle
