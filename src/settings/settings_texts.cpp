/*
 * Maps each SettingsText kind to its English and Spanish wording in Windows-1252. SettingsTextOf
 * picks one of the two through Tr by the language given. SettingsTextInBothLanguages stacks the
 * Spanish over the English for messages shown before any language is chosen.
 */
#include "settings/settings_texts.h"

namespace brindle {

std::string_view SettingsTextOf(SettingsText text, UiLanguage language) {
  // Wraps Tr so that each case below lists the English text first and the Spanish second.
  auto tr = [language](std::string_view english, std::string_view spanish) {
    return Tr(language, english, spanish);
  };
  switch (text) {
    case SettingsText::CannotCreate:
      return tr("Cannot create the settings file.",
                "No se puede crear el archivo de configuraci\xF3n.");
    case SettingsText::CannotRead:
      return tr("Cannot read the settings file, changes will not be saved.",
                "No se puede leer el archivo de configuraci\xF3n, no se grabar\xE1n los cambios.");
    case SettingsText::CannotWrite:
      return tr("Cannot write the settings file.",
                "No se puede grabar el archivo de configuraci\xF3n.");
    case SettingsText::CannotBackUp:
      return tr(
          "Cannot save the .BAK copy, the settings file is left as it is.",
          "No se puede guardar la copia .BAK, el archivo de configuraci\xF3n no se modifica.");
    case SettingsText::NewVersion:
      return tr("New version, initialize the file: ",
                "Nueva versi\xF3n, se inicializar\xE1 el archivo: ");
    case SettingsText::FormerKeptAsBak:
      // The text starts with CR LF so that it continues on a new line after the path that the
      // NewVersion text comes before.
      return tr(
          "\r\nThe former will be saved as .BAK"
          "\r\nIf you need any settings changed manually by you",
          "\r\nEl anterior ser\xE1 guardado como .BAK"
          "\r\nPor si necesita alguna opci\xF3n modificada manualmente por Usted");
    case SettingsText::AudioOptionsChanged:
      return tr(
          "These audio options are not what the WAV synthesis uses; they now show what it uses:",
          "Estas opciones de audio no son lo que usa la s\xEDntesis WAV; ahora muestran lo que "
          "usa:");
    case SettingsText::ItUses:
      return tr(" (it uses ", " (usa ");
    case SettingsText::CheckAndPressOk:
      // Starts with CR LF so that the request sits on its own line below the list of options.
      return tr("\r\nCheck them and press Ok again to store them.",
                "\r\nRev\xEDselas y pulse Aceptar otra vez para guardarlas.");
    case SettingsText::AtSampleRate:
      return tr(" at ", " con ");
    case SettingsText::SamplesASecond:
      return tr(" samples a second", " muestras por segundo");
    case SettingsText::AudioTonesRefused:
      return tr("No WAV file was made: audio with these options would not read back:",
                "No se hizo el archivo WAV: el audio con estas opciones no se podr\xED"
                "a volver a leer:");
    case SettingsText::ItTakes:
      return tr(" (it takes ", " (admite ");
    case SettingsText::Or:
      return tr(" or ", " o ");
    case SettingsText::To:
      return tr(" to ", " a ");
    case SettingsText::Group:
      return tr("Group ", "Grupo ");
    case SettingsText::SetOptionsForGroup:
      return tr("Set Options for Group ", "Establecer opciones para el grupo ");
    case SettingsText::Sample:
      return tr("Sample ", "Ejemplo ");
    case SettingsText::Options:
      return tr("Options", "Opciones");
    case SettingsText::Ok:
      return tr("OK", "Aceptar");
    case SettingsText::Cancel:
      return tr("Cancel", "Cancelar");
    case SettingsText::Apply:
      return tr("Apply", "Aplicar");
    case SettingsText::ApplyMessage:
      return tr("Place code here to set options or close the dialog box",
                "Coloque c\xF3"
                "digo aqu\xED para establecer opciones o cerrar el cuadro de di\xE1logo");
    case SettingsText::OkMessage:
      return tr("Place code here to set options and close the dialog box",
                "Coloque c\xF3"
                "digo aqu\xED para establecer opciones y cerrar el cuadro de di\xE1logo");
    // Count is not a text; it, and any value outside the enumeration, falls through to an empty
    // view.
    case SettingsText::Count:
      break;
  }
  return {};
}

std::string SettingsTextInBothLanguages(SettingsText text) {
  // Spanish first, joined by a single CR LF; Report adds the blank line that separates the error
  // from this text.
  return std::string(SettingsTextOf(text, UiLanguage::Spanish)) + "\r\n" +
         std::string(SettingsTextOf(text, UiLanguage::English));
}

}  // namespace brindle
