// The commands of the conversion submenu. Tokenised BASIC to text and back,
// CR line ends to CR LF and back, CCC ROM images to PAK and back: from the
// PC list the result is written over the PC file (or beside it, under the
// name the conversion gives); from the grid it is stored over the image's
// entry. Cassettes: CAS images made from files and taken apart again, on the
// PC or inside the image, and WAV cassette audio made from a tape or decoded
// into one.
#pragma once

#include "commands/command_context.h"
#include "core/byte_source.h"

namespace brindle {

// Tokenised BASIC to text and back. From the grid, a conversion that met a
// problem (a program not listed whole) stores nothing and says so.
CommandFlow RunConvertBasic(CommandContext& c, const CommandItem& item);
// The same for the grid's entry, stored under its name in place of it.
CommandFlow RunConvertBasicReplacing(CommandContext& c, const CommandItem& item);
// CR to CR LF and back; a file whose extension is not BAS or TXT is asked
// about first.
CommandFlow RunConvertLineEnds(CommandContext& c, const CommandItem& item);
// A CCC ROM image to PAK and back, beside the PC file.
CommandFlow RunConvertCccPak(CommandContext& c, const CommandItem& item);

// "-> .BAS.DAT.BIN.TXT" from the PC list: every file of a CAS image goes to
// the PC under its own name; any other file is put on a tape beside it.
CommandFlow RunConvertCas(CommandContext& c, const CommandItem& item);
// The same in the image: the files of a tape entry are stored in the image
// (the tape goes once all of them were, and it read without a fault); any
// other entry is replaced by a tape of it.
CommandFlow RunConvertCasInImage(CommandContext& c, const CommandItem& item);
// "-> CAS": WAV audio is decoded into a tape, any other file wrapped on one;
// a CAS image is one already, which is said.
CommandFlow RunConvertToCas(CommandContext& c, const CommandItem& item);
// "-> CAS" in the grid: the entry is replaced by a tape of it.
CommandFlow RunConvertToCasInImage(CommandContext& c, const CommandItem& item);
// "-> WAV": the audio of a tape (a file that is not one is wrapped first).
CommandFlow RunConvertToWav(CommandContext& c, const CommandItem& item);
// A WAV recording decoded into a CAS image beside its PC file, read a piece
// at a time from input.
CommandFlow DecodeRecording(CommandContext& c, ByteSource& input, const CommandItem& item);

}  // namespace brindle
