/*
 * Builds the settings file's default text from three constant tables: the general lines, the audio
 * lines, and one table of language rows, each holding a key with its English and its Spanish
 * value. DefaultSettingsText writes the general and audio lines, then an English and a Spanish
 * section, both generated from the same row table, so the two sections have the same keys in the
 * same order. The whole text is assembled in UTF-8 and converted to Windows-1252 once, at the end.
 * BuiltInLanguages and BuiltInEnglishTexts read the same tables, so the loader's fallbacks match
 * what is written.
 */
#include "settings/default_settings.h"

#include <iterator>
#include <vector>

#include "core/text.h"

namespace brindle {

namespace {

// The source text is UTF-8 and converted to Windows-1252 when the default
// text is built. Lines are copied exactly, spelling and trailing spaces
// included: translators and the lookups rely on them as they stand.

constexpr const char* kBuiltInLanguages[] = {"English", "Spanish"};

// DefaultSettingsText turns every null entry into the Version line, so the table holds exactly
// one. Languages names the same languages, in the same order, as kBuiltInLanguages and the two
// section headers. The three colour values equal the loader's kColorDefaults. Each of the four
// VisibleColumns values has one digit per column (18), matching the 18 entries of ColumnOrder,
// ColumnWidths and ColumnsHeader. The line that starts with an apostrophe is a comment, which the
// loader skips.
constexpr const char* kGeneralLines[] = {
    "[General]",
    "Languages=English,Spanish",
    "CurrentLanguage=English",
    nullptr,  // Version=, filled in with the program's version
    "AlternateRowBackGroundColor=15138044",
    "SectorErrorColor=13158655",
    "ContinueDirEntryColor=13158600",
    "ColumnOrder=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18",
    "ColumnWidths=65,33,17,17,26,26,60,60,50,55,33,110,110,33,33,33,40,333",
    "'Visible Columns: CoCo, Dragon, Nitro, Flex",
    "VisibleColumns=111101111100011101,111110111110000111,110010111111100001,110010111111100101",
};

// The WAV synthesis reads the eight lines after WavFormat by position: keep
// this order.
constexpr const char* kAudioLines[] = {
    "[Audio Options]", "Show=False",        "Output=WAV",     "WavFormat=1",   "SampleRate=44100",
    "BitsPerSample=8", "NumChannels=1",     "Volume=110",     "Frec1200=1200", "Frec2400=2400",
    "SilenceStart=0",  "SilenceHeader=500", "SilenceBlock=0",
};

// One line of the two language sections: key and value in English and in
// Spanish. A row with an empty key is a line of its own (a comment, or the
// marker that ends the part of the section the main window applies).
struct LanguageLine {
  // Never null: AddLanguageSection and BuiltInEnglishTexts read its first character. An empty
  // string marks a row that is written without a key.
  const char* Key;
  // Also the built-in fallback text. An empty value, as in Mensaje11, is still written as
  // "Mensaje11=", so the row keeps its place in the count of Mensaje lines.
  const char* English;
  // Written only into the [Spanish] section. Comment rows carry their own translation here.
  const char* Spanish;
};

// clang-format off
constexpr LanguageLine kLanguageLines[] = {
    {"", "'You can create more languages", "'Usted puede crear mas idionas"},
    {"MainMenu", "Files,Options,Help", "Archivos,Opciones,Ayuda"},
    {"FilesMenu", "New,-,Open,ReOpen (Undo),-,Save,Save As...,-,Exit", "Nuevo,-,Abrir,ReAbrir (Undo),-,Guardar,Guardar como...,-,Salir"},
    {"OptionsMenu", "Language,Colours", "Lenguaje,Colores"},
    {"LanguageMenu", "English,Spanish", "Ingles,Español"},
    {"HelpMenu", "Help (Information),Web,About...", "Ayuda (Información),Web,Acerca de..."},
    {"ColumnsMenu", "Name,Extension,Type,Format,Used Sectors,Used Granules,Size,Used Bytes,Difference,%Efficiency,Attributes,Creation Date,Update,Initial granule,Sectors in the Last Granule,Bytes in the last Sector,Next Continue Directory Entry,Granules or Sectors secuence", "Nombre,Extensión,Tipo,Formato,Sectores Usados,Granulos Usados,Tamaño,Bytes Usados,Diferencia,%Eficiencia,Atributos,Fecha de Creación,Fecha de Modificación,Granulo Inicial,Sectores en el Último Granulo,Bytes en el Último Sector,Proxima Entrada de directorio para Continuaciones,Secuencia de granulos o Sectores"},
    {"PopMenu", "View,Edit,Edit HEX,Paint,-,Convert,Save,Delete", "Ver,Editar,Editar HEX,Pintar,-,Convertir,Grabar,Eliminar"},
    {"ConvMenu", "BAS ASCII<->BAS (Token/Compress),BAS (CR)<->BAS (CRLF),-,-> .BAS.DAT.BIN.TXT,-> CAS,-> WAV,-> Audio,-,CCC <-> PAK,-,DSK <-> VDK", "BAS ASCII<->BAS (Token/Compr.),BAS (CR)<->BAS (CRLF),-,-> ORIGINAL,-> CAS,-> WAV,-> Audio,-,CCC <-> PAK,DSK <-> VDK"},
    {"ColumnsHeader", "NAME,EXT,T,F,SE,GR,SIZE,USED,DIFER,EFFIC%,ATT,CREATION DATE,UPDATE,IGR,SLG,BLS,NCDE,Granules Or Sectors secuence   ", "NOMBRE,EXT,T,F,SE,GR,TAMAÑO,USADOS,DIFER,EFIC%,AT,Fecha de Creación,Fecha de Modificación,GRI,SUG,BUS,PEDC,Secuencia de Granulos o Sectores   "},
    {"Label1", "Sector:", "Sector:"},
    {"Label2", "Track:", "Pista:"},
    {"Label3", "CoCo Directory:", "Directorio CoCo:"},
    {"Label4", "Pc Directory:", "Directorio PC:"},
    {"Label5", "Type:", "Tipo:"},
    {"Label6", "File:", "Archivo:"},
    {"Label7", "Basic:", "Basic:"},
    {"Label8", "Characters:", "Caracteres:"},
    {"Label9", "Zoom:", "Zoom:"},
    {"Label10", "Width:", "Ancho:"},
    {"SaveBtn", "Save", "Guardar"},
    {"UndoBtn", "Undo", "Reversar"},
    {"VerBorrados", "View # Deleted", "Ver # Borrados"},
    {"VerContinuaciones", "View # Continues", "Ver # Continuaciones"},
    {"DirPattern", "Disks CoCo & Dragon: *.DSK;*.VDK;*.OS9;*.VHD;*.CAS;*.WAV,Disks CoCo: *.DSK;*.OS9;*.VHD;*.CAS;*.WAV,Disks Dragon: *.VDK;*.OS9;*.VHD;*.CAS;*.WAV,Files CoCo y Dragon: *.BAS;*.BIN;*.TXT;*.DAT,Disks & Files CoCo & Dragon: *.DSK;*.VDK;*.OS9;*.VHD;*.CAS;*.WAV;*.CCC;*.PAK;*.BAS;*.BIN;*.TXT;*.DAT,All files: *.*", "Discos CoCo y Dragon: *.DSK;*.VDK;*.OS9;*.VHD;*.CAS;*.WAV,Discos CoCo: *.DSK;*.OS9;*.VHD;*.CAS;*.WAV,Discos Dragon: *.VDK;*.OS9;*.VHD;*.CAS;*.WAV,Archivos CoCo y Dragon: *.BAS;*.BIN;*.TXT;*.DAT,Discos y archivos CoCo y Dragon: *.DSK;*.VDK;*.OS9;*.VHD;*.CAS;*.WAV;*.CCC;*.PAK;*.BAS;*.BIN;*.TXT;*.DAT,Todos Los Archivos: *.*"},
    {"Mensaje00", "The file: []¬Already exist, overwrite? or rename", "El archivo: []¬Ya existe, desea sobre escribirlo? o renombrelo"},
    {"Mensaje01", "Continue with the other files?", "Continuar con el resto de archivos?"},
    {"Mensaje02", "File: ", "Desea crear el archivo?: "},
    {"Mensaje03", " not exist, create?", "El archivo no existe"},
    {"Mensaje04", "If you select another file without saving first, you lose any changes, continue?", "Si selecciona otro archivo sin grabar primero, perderá los cambios, Continuar?"},
    {"Mensaje05", " Files", " Archivos"},
    {"Mensaje06", "Please enter some text in cell.", "Por favor introduzca algún texto en la celda."},
    {"Mensaje07", "0=BASIC,1=BASIC data,2=Machine lenguage,3=Data text editor", "0=BASIC,1=BASIC datos,2=Lenguage de Maquina,3=Editor de textos"},
    {"Mensaje08", "B=Binary,A=AscII", "B=Binario,A=AscII"},
    {"Mensaje09", "Are you sure you want to delete the file: ", "Está Ud. seguro de querer eliminar el archivo: "},
    {"Mensaje10", "Are you sure you want to delete this files: ", "Está Ud. seguro de querer eliminar estos archivos: "},
    {"Mensaje11", "", ""},
    {"Mensaje12", "Files:", "Archivos:"},
    {"Mensaje13", " Deleted", "Borrados"},
    {"Mensaje14", "Free:", "Libre:"},
    {"Mensaje15", " FREE BYTES", " BYTES LIBRES"},
    {"Mensaje16", "Error!!!, No entry free in directory", "Error!!!, No hay entradas libres en el directorio"},
    {"Mensaje17", "Error!!!, No Sectors or granules free in this disk", "Error!!!, No hay sectores o granulos libres en este disco"},
    {"Mensaje18", "Error!!!, The file []¬will not fit on the disk¬[]¬¬Requested : [] Bytes, in Disk [] Bytes = [] Sectors¬Free           : [] Bytes = [] Sectors¬Insufficient: [] Bytes = [] Sectors", "Error!!!, El archivo []¬no cabe en el disco:¬[]¬¬Requerido : [] Bytes, En Disco [] Bytes = [] Sectores¬Libre         : [] Bytes = [] Sectores¬Faltan       : [] Bytes = [] Sectores"},
    {"Mensaje19", "", ""},
    {"Mensaje20", "", ""},
    {"Mensaje21", "", ""},
    {"", "'Can create more Pattern separated by commas", "'Puede crear mas separados por comas"},
    {"Mensaje22", "", ""},
    {"Mensaje23", "Press OK when you are done editing the file", "Al terminar de editar presione aceptar"},
    {"Mensaje24", "Name for the saved file: ", "Grabar con el nombre: "},
    {"Mensaje25", "Save as..", "Grabar como.."},
    {"Mensaje26", "Error in Destoken Comamnd, Position: ", "Error en Destoken Comando, Posición: "},
    {"Mensaje27", "Error in Destoken Function, Position: ", "Error en Destoken Función, Posición: "},
    {"Mensaje28", "Would you like to convert the file to ASCII first?", "Desea convertir el archivo a ASCII, primero?"},
    {"Mensaje29", "New name: ", "Nuevo nombre: "},
    {"Mensaje30", "Options", "Opciones"},
    {"Mensaje31", "Want to add to the CR LF at the end of existing lines", "Desea agregar LF a los CR existentes al final de las lineas"},
    {"Mensaje32", "Error in disk format,", "Error en el formato del disco,"},
    {"Mensaje33", "Number of tracks other than their byte check", "Cantidad de tracks diferentes de su byte de chequeo"},
    {"Mensaje34", "Number of sectors per track than their byte check", "Cantidad de sectores por tracks diferentes de su byte de chequeo"},
    {"Mensaje35", "Continues", "Cont."},
    {"Mensaje36", "Alternate Row Back Color:", "Color de las filas alternantes:"},
    {"Mensaje37", "Sector Error Color:", "Color para archivo con error en los sectores:"},
    {"Mensaje38", "Continue Dir Entry Color (DRAGON):", "Color para las continuaciones (DRAGON):"},
    {"Mensaje39", "", ""},
    {"Mensaje40", "To", "a"},
    {"VerAsc", "Auto,Compressed,ASC CoCo", "Auto,Comprimido,ASC CoCo"},
    {"Anchos", "Auto,lines (13),lines (13 + 10),lines (0),All,32,256", "Auto,lineas (13),lineas (13 + 10),lineas (0),Todo,32,256"},
    {"", "'--------------Audio Convert-----------", "'--------------Audio Convert-----------"},
    {"Show", "Show Menu before convert?", "Mostrar este menú al convertir?"},
    {"Cancel", "Cancel", "Cancelar"},
    {"Ok", "Ok", "Aceptar"},
    {"Default", "Default", "Predeterminado"},
    {"Frequencies", "frequencies", "Frecuencias"},
    {"LabelZeros1200", "Zeros (0):", "Ceros (0):"},
    {"LabelOnes2400", "Ones (1):", "Unos (1):"},
    {"WAV", "WAV Format", "Formato WAV"},
    {"LabelSampleRate", "Sample Rate:", "Muestras X Seg:"},
    {"LabelBitsPerSample", "Bits per Sample:", "Bits X Muestra:"},
    {"LabelNumChannels", "Num Channels:", "Canales:"},
    {"LabelByteRate", "Byte Rate:", "Bytes X Seg:"},
    {"LabelBlockAlining", "Block Alining:", "Alineac/Bloque:"},
    {"LabelWavFormat", "WAV Format:", "Formato WAV:"},
    {"Silences", "Silences", "Silencios"},
    {"LabelIncrement", "Increment in Bytes :", "Incremento en Bytes :"},
    {"LabelSilenceBlock", "Before each block:", "Antes de cada bloque:"},
    {"LabelSilenceHeader", "After Header :", "Despúes de Cabezera:"},
    {"LabelSilenceStart", "At the beginning:", "Al comienzo:"},
    {"LabelSize", "Size Approx for 1 minute :", "Tamaño aprox para 1 minuto :"},
    {"LabelVolume", "Volume:", "Volumen:"},
    {"LabelOutput", "Output :", "Formato de Salida :"},
};
// clang-format on

void AddLanguageSection(std::vector<std::string>& lines, const char* header, bool spanish) {
  // The loader and the store find the section by a line that begins with this header.
  lines.emplace_back(header);
  for (const LanguageLine& row : kLanguageLines) {
    // Every row goes into both sections, comment rows and the audio marker included.
    std::string text = spanish ? row.Spanish : row.English;
    // For example, {"Label2", "Track:", "Pista:"} gives "Label2=Pista:" in Spanish, and a keyless
    // row gives its text alone. No row produces a blank line, which the store would take as the
    // end of the section.
    lines.push_back(*row.Key ? std::string(row.Key) + "=" + text : text);
  }
}

}  // namespace

// Plain ASCII names, returned in table order: the loader fills the language menu with them when
// the file has no Languages key.
std::vector<std::string> BuiltInLanguages() {
  return {std::begin(kBuiltInLanguages), std::end(kBuiltInLanguages)};
}

// Only the values are converted to Windows-1252, one at a time, because the keys are ASCII.
std::vector<std::pair<std::string, std::string>> BuiltInEnglishTexts() {
  std::vector<std::pair<std::string, std::string>> texts;
  for (const LanguageLine& row : kLanguageLines) {
    // The check comes before the key test, so the marker row and every audio dialog row after it
    // are left out. It matches on the marker's English text, the same text at which the loader
    // stops applying a section.
    if (std::string_view(row.English).find("Audio Convert") != std::string_view::npos) break;
    // Keyless comment rows are skipped. The Mensaje pairs keep table order, which the loader uses
    // to number them: the first one is message 0, and the empty Mensaje11 still takes up index 11.
    if (*row.Key) texts.emplace_back(row.Key, Utf8ToCp1252(row.English));
  }
  return texts;
}

std::string DefaultSettingsText(std::string_view version) {
  std::vector<std::string> lines;
  for (const char* line : kGeneralLines)
    lines.push_back(line ? std::string(line) : "Version=" + std::string(version));
  for (const char* line : kAudioLines) lines.emplace_back(line);
  // The English section comes before the Spanish one, and both come after the audio lines.
  AddLanguageSection(lines, "[English]", false);
  AddLanguageSection(lines, "[Spanish]", true);

  std::string utf8;
  // The text is 11 + 13 + 2 × 93 = 210 lines, joined by 209 CR LF pairs, with nothing after the
  // last line.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) utf8 += "\r\n";
    utf8 += lines[i];
  }
  // Converting once here gives the file the single-byte encoding that the header's key constants
  // use, for example kOpcionCharActualKey.
  return Utf8ToCp1252(utf8);
}

}  // namespace brindle
