/*
 * Builds each window report's text in English or Spanish through Tr, adding the finding's name and
 * folders where the kind uses them. Kinds without arguments ignore the finding's strings.
 */
#include "ui/window_reports.h"

#include "core/ui_text.h"

namespace brindle {

std::string WindowReportText(const WindowFinding& f, const LanguageState& language) {
  // Copies Tr's result into a std::string so the pieces join with +.
  auto tr = [&](std::string_view english, std::string_view spanish) {
    return std::string(Tr(language, english, spanish));
  };
  switch (f.Kind) {
    case WindowReport::DeviceUnavailable:
      return tr("Error..!!! 68  Device unavailable: ",
                "Error..!!! 68  Dispositivo no disponible: ") +
             f.Name;
    // Quotes Name, then lists Folder and OtherFolder, each in parentheses, and ends with ").".
    case WindowReport::HelpTextMissing:
      return tr("The help text \"", "No se encontr\xF3 el texto de ayuda \"") + f.Name +
             tr("\" was not found. Put it, as a text file, beside the program (",
                "\". P\xF3ngalo, como archivo de texto, junto al programa (") +
             f.Folder +
             tr(") or beside the settings file (", ") o junto al archivo de configuraci\xF3n (") +
             f.OtherFolder + ").";
    case WindowReport::WebPageNotOpened:
      return tr("The web page could not be opened: ", "No se pudo abrir la p\xE1gina web: ") +
             f.Name;
    case WindowReport::DiskTooSmall:
      return tr("Virtual disk too small to read its directory",
                "Disco Virtual muy peque\xF1o, como para leer el Directorio");
    case WindowReport::ReadingHardDisk:
      return tr("Reading the hard-disk file...", "Leyendo el archivo de disco duro...");
    // Count is not a report: it falls out of the switch and, like any value outside the
    // enumeration, yields an empty string.
    case WindowReport::Count:
      break;
  }
  return {};
}

}  // namespace brindle
