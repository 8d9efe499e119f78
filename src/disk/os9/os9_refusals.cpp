/*
 * Turns each OS-9 refusal kind into a message in the language chosen by LanguageState. Each
 * wording is given as an English and Spanish pair. Kinds that carry a name splice it in, mostly
 * between quotes. All five tree kinds share one opening clause. Count and any value outside the
 * enum give an empty string.
 */
#include "disk/os9/os9_refusals.h"

#include "core/ui_text.h"

namespace brindle {

std::string Os9RefusalText(Os9Refusal kind, const LanguageState& language, std::string_view name) {
  // Every English and Spanish pair goes through Tr, so one call yields the wording for the current
  // language, returned as an owned std::string that the cases can join with "+".
  const auto text = [&language](std::string_view english, std::string_view spanish) {
    return std::string(Tr(language, english, spanish));
  };
  // This holds only the opening quote and the name. Each case that uses it starts its own text
  // with the closing quote. For example, kNameTaken with "CMDS" gives "CMDS" (in quotes) followed
  // by " already exists in this directory: choose another name."
  const std::string quoted = "\"" + std::string(name);
  // This is the clause shared by the five tree kinds. Each of them appends its reason to it.
  const auto treeNotRewritten = [&text] {
    return text("The OS-9 directory tree was not rewritten: ",
                "El \xE1rbol de directorios OS-9 no se ha reescrito: ");
  };
  switch (kind) {
    case Os9Refusal::kImageCut:
      return text(
          "The image ends inside its identification sector or allocation map: it can be read "
          "but not changed.",
          "La imagen termina dentro de su sector de identificaci\xF3n o de su mapa de "
          "asignaci\xF3n: se puede leer pero no modificar.");
    case Os9Refusal::kNoPuts:
      return text("Putting files into OS-9 images is not supported: the image was not changed.",
                  "No se pueden poner archivos en im\xE1genes OS-9: la imagen no se modific\xF3.");
    case Os9Refusal::kStructureRename:
      return quoted +
             text("\" is part of the structure of this OS-9 disk and cannot be renamed.",
                  "\" es parte de la estructura de este disco OS-9 y no se puede renombrar.");
    case Os9Refusal::kUnreadableName:
      return text(
          "An OS-9 name is made of letters, digits and signs such as . _ $, without spaces, "
          "\"/\" or accented letters, and is not \".\" or \"..\".",
          "Un nombre OS-9 se compone de letras, d\xEDgitos y signos como . _ $, sin espacios, "
          "\"/\" ni letras acentuadas, y no es \".\" ni \"..\".");
    case Os9Refusal::kNameTaken:
      return quoted + text("\" already exists in this directory: choose another name.",
                           "\" ya existe en este directorio: elija otro nombre.");
    case Os9Refusal::kStructureDelete:
      return quoted + text("\" is part of the structure of this OS-9 disk and cannot be deleted.",
                           "\" es parte de la estructura de este disco OS-9 y no se puede borrar.");
    case Os9Refusal::kDotEntryDelete:
      return quoted + text("\" is an entry of its directory and cannot be deleted.",
                           "\" es una entrada de su directorio y no se puede borrar.");
    case Os9Refusal::kDirectoryNotEmpty:
      // The name comes after "The directory" here, so this case adds both quotes itself instead of
      // using quoted.
      return text("The directory \"", "El directorio \"") + std::string(name) +
             text("\" still holds files: delete them first.",
                  "\" todav\xED"
                  "a tiene archivos: b\xF3rrelos primero.");
    case Os9Refusal::kNoImageOpen:
      return text("No OS-9 disk image is open.", "No hay ninguna imagen de disco OS-9 abierta.");
    // Literals such as "Escr\xED" "bala" are split because a hex escape goes on through every hex
    // digit after it. Written together, the "b" would become part of the escape and change the
    // byte.
    case Os9Refusal::kNotADate:
      return text(
          "The date of creation (DAT) is not a date. Write it as dd/mm/yyyy hh:mm, with a year "
          "from 1970 to 2155, or leave the box empty for no date.",
          "La fecha de creaci\xF3n (DAT) no es una fecha. Escr\xED"
          "bala como dd/mm/aaaa hh:mm, "
          "con un a\xF1o de 1970 a 2155, o deje la casilla vac\xED"
          "a para no poner fecha.");
    case Os9Refusal::kTreeTooManyFiles:
      return treeNotRewritten() +
             text("the tree has more files than the table holds",
                  "el \xE1rbol tiene m\xE1s archivos de los que caben en la tabla") +
             ".";
    case Os9Refusal::kTreeRootUnread:
      return treeNotRewritten() +
             text("the root directory was not read",
                  "el directorio ra\xEDz no se ha le\xED"
                  "do") +
             ".";
    // Unlike the cases above, the name goes in without quotes.
    case Os9Refusal::kTreeRecordOutOfPlace:
      return treeNotRewritten() + text("the record of ", "el registro de ") + std::string(name) +
             text(" is out of place", " est\xE1 fuera de su sitio") + ".";
    case Os9Refusal::kTreeDirectoryNotWhole:
      return treeNotRewritten() + text("the directory ", "el directorio ") + std::string(name) +
             text(" was not read whole",
                  " no se ha le\xED"
                  "do entero") +
             ".";
    // This text already ends in "." inside the closing quote, so no period is added after it,
    // unlike the other tree kinds.
    case Os9Refusal::kTreeChangeOutside:
      return treeNotRewritten() + text("the change of \"", "el cambio de \"") + std::string(name) +
             text("\" lies outside the volume.", "\" cae fuera del volumen.");
    // Count only marks the number of kinds. It breaks out of the switch and falls through to the
    // empty result below, as any unlisted value does.
    case Os9Refusal::Count:
      break;
  }
  return {};
}

}  // namespace brindle
