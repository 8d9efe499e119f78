/*
 * Maps each kind of conversion input to its read limit and its English and Spanish description,
 * and builds callbacks that choose a limit from a file's first bytes.
 */
#include "convert/input_bounds.h"

#include "convert/basic/convert_basic.h"

namespace brindle {

ReadLimit InputLimit(ConvertInput input) {
  switch (input) {
    case ConvertInput::TokenisedProgram:
      return {kLargestTokenisedProgram, "a tokenised BASIC program",
              "un programa BASIC tokenizado"};
    case ConvertInput::ProgramText:
      return {kLargestProgramText, "the text of a BASIC program", "el texto de un programa BASIC"};
    case ConvertInput::RomImage:
      return {kLargestRomImage, "a ROM pack image", "una imagen de cartucho ROM"};
    case ConvertInput::CocoMaxPicture:
      return {kLargestCocoMaxFile, "a CoCo MAX picture", "una imagen de CoCo MAX"};
    case ConvertInput::PaintedPicture:
      return {kLargestPaintedPicture, "a 128 x 384 picture", "una imagen de 128 x 384"};
    case ConvertInput::WavRecording:
      return {kLargestWavFile, "a WAV recording", "una grabaci\xF3n WAV"};
    case ConvertInput::CasImage:
      return {kLargestCasImage, "a CAS cassette image", "una imagen de cassette CAS"};
    case ConvertInput::FileForTape:
      return {kLargestTapeFile, "a file for a cassette", "un archivo para un cassette"};
  }
  // Reached only for a value outside the enumerators; the limit is then value-initialised.
  return {};
}

bool StartsAsWav(std::string_view head) {
  // The four bytes between are the RIFF size and are not checked; a head under 12 bytes is never
  // taken for WAV.
  return head.size() >= 12 && head.substr(0, 4) == "RIFF" && head.substr(8, 4) == "WAVE";
}

ReadLimitOf LimitAs(ConvertInput input) {
  // input is captured by value, so the callback keeps it after the caller returns; the head is
  // ignored.
  return [input](std::string_view) { return InputLimit(input); };
}

ReadLimitOf BasicInputLimit() {
  return [](std::string_view head) {
    return InputLimit(TokenisedDialectOf(head) ? ConvertInput::TokenisedProgram
                                               : ConvertInput::ProgramText);
  };
}

ReadLimitOf CassetteInputLimit(ConvertInput wav, ConvertInput cas, ConvertInput other) {
  return [=](std::string_view head) {
    // WAV is tested first; a head that is neither WAV nor CAS takes the limit of other.
    if (StartsAsWav(head)) return InputLimit(wav);
    return InputLimit(IsCasImage(head) ? cas : other);
  };
}

}  // namespace brindle
