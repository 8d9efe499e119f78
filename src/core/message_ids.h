// Entries of the message table (Session::Messages) that the code shows, by
// what they say. The n-th "Mensaje" key of the language's section in the
// settings file fills entry n; the English texts are the built-in defaults.
#pragma once

namespace brindle {

inline constexpr int kMsgFileExists = 0;       // "The file: [] Already exist, overwrite? or rename"
inline constexpr int kMsgCreateFileStart = 2;  // "File: "
inline constexpr int kMsgCreateFileEnd = 3;    // " not exist, create?"
inline constexpr int kMsgLoseChanges = 4;      // "If you select another file without saving ..."
inline constexpr int kMsgFilesCount = 5;       // " Files"
inline constexpr int kMsgEnterText = 6;        // "Please enter some text in cell."
inline constexpr int kMsgTypeChoices = 7;      // "0=BASIC,1=BASIC data,2=Machine lenguage,..."
inline constexpr int kMsgFormatChoices = 8;    // "B=Binary,A=AscII"
inline constexpr int kMsgDeleteFile = 9;       // "Are you sure you want to delete the file: "
inline constexpr int kMsgDeleteFiles = 10;     // "Are you sure you want to delete this files: "
inline constexpr int kMsgFilesTotal = 12;      // "Files:" (first totals line)
inline constexpr int kMsgFreeTotal = 14;       // "Free:" (third totals line)
inline constexpr int kMsgFreeBytes = 15;       // " FREE BYTES"
inline constexpr int kMsgNoFreeEntry = 16;     // "Error!!!, No entry free in directory"
inline constexpr int kMsgNoFreeGranule = 17;   // "Error!!!, No Sectors or granules free ..."
inline constexpr int kMsgWillNotFit = 18;  // "Error!!!, The file [] will not fit on the disk ..."
inline constexpr int kMsgDoneEditing = 23;     // "Press OK when you are done editing the file"
inline constexpr int kMsgCommandTokenError = 26;   // "Error in Destoken Comamnd, Position: "
inline constexpr int kMsgFunctionTokenError = 27;  // "Error in Destoken Function, Position: "
inline constexpr int kMsgConvertToAscii = 28;      // "Would you like to convert the file to ASCII first?"
inline constexpr int kMsgAddLineFeeds = 31;        // "Want to add to the CR LF at the end of existing lines"
inline constexpr int kMsgDiskFormatError = 32;     // "Error in disk format,"
inline constexpr int kMsgTracksCheck = 33;         // "Number of tracks other than their byte check"
inline constexpr int kMsgSectorsCheck = 34;  // "Number of sectors per track than their byte check"
inline constexpr int kMsgTo = 40;            // "To"

}  // namespace brindle
