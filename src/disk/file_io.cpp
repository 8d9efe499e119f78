#include "disk/file_io.h"

#include <sys/stat.h>

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "core/message_ids.h"
#include "core/text.h"
#include "core/file_handle.h"
#include "core/file_stamp.h"
#include "core/ui_text.h"
#include "disk/access_retry.h"
#include "disk/containers/container_table.h"
#include "core/codecs.h"

namespace brindle {

namespace {

namespace fs = std::filesystem;

// English defaults of the message-table entries used here, for a session
// whose language has not been loaded.
constexpr const char* kDefaultReplaceQuestion =
    "The file: []\xAC"
    "Already exist, overwrite? or rename";
constexpr const char* kDefaultCreateQuestionStart = "File: ";
constexpr const char* kDefaultCreateQuestionEnd = " not exist, create?";

std::string MessageOr(const Session& s, int index, const char* fallback) {
  const std::string& text = s.Messages[static_cast<std::size_t>(index)];
  return text.empty() ? std::string(fallback) : text;
}

// A FIFO, a device or a socket: something a read as a file could wait on
// for ever, or that is no file at all.
bool IsSpecialFile(mode_t mode) { return !S_ISREG(mode) && !S_ISDIR(mode); }

// Appends length bytes of the open file from offset on to out, a slice at
// a time, telling each slice to the progress; told to stop, it ends at once
// with nothing read, which is no failure (nothing is reported).
FileResult AppendInSlices(int fd, const fs::path& p, std::uint64_t offset, std::uint64_t length,
                          Bytes& out, Progress& progress) {
  constexpr std::uint64_t kSlice = 1 << 20;
  out.reserve(out.size() + static_cast<std::size_t>(length));
  const std::size_t start = out.size();
  FileResult read{true, {}};
  for (std::uint64_t done = 0; done < length && out.size() - start == done; done += kSlice) {
    if (!progress.advance(done, length)) {
      out.resize(start);
      return read;
    }
    read = AppendFromFile(fd, p, offset + done, std::min(kSlice, length - done), out);
    if (!read) return read;
  }
  return read;
}

// Applies the name rule of the program's paths to the last component only
// ("<" and ">" are legal in Linux folder names, so folders keep them).
// Returns false when the path names no file.
bool MakePathNameSafe(std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::string name = path.substr(nameStart);
  for (char& c : name) {
    if (c == '<' || c == '>' || c == '\0') c = '-';
    if (c == '*') c = 'A';
  }
  path = path.substr(0, nameStart) + name;
  return !(name.empty() || name == "." || name == "..");
}

bool PathExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// The path a typed answer names. The question shows the path in
// Windows-1252, which has no form for some characters of folder names; a new
// name typed into the folder shown keeps that folder's own bytes. A bare
// name, or any path that is not absolute, names a file in the folder the
// question is about, never in the program's working folder.
std::string PathFromAnswer(const std::string& answer, const std::string& path,
                           const std::string& shownPath) {
  const std::size_t shownSlash = shownPath.find_last_of('/');
  const std::size_t slash = path.find_last_of('/');
  if (shownSlash != std::string::npos && slash != std::string::npos &&
      answer.compare(0, shownSlash + 1, shownPath, 0, shownSlash + 1) == 0 &&
      answer.find('/', shownSlash + 1) == std::string::npos)
    return path.substr(0, slash + 1) + Cp1252ToUtf8(answer.substr(shownSlash + 1));
  const fs::path typed(Cp1252ToUtf8(answer));
  if (typed.is_absolute()) return typed.string();
  return (fs::path(path).parent_path() / typed).string();
}

PcFileResult Failed(std::string error) {
  PcFileResult r;
  r.Error = std::move(error);
  return r;
}

PcFileResult CancelledBy(std::string& path) {
  path.clear();
  PcFileResult r;
  r.Cancelled = true;
  return r;
}

// Asks which part of a hard-disk file to read until the answer names one.
// Returns -1 for the OS-9 part, else the DECB drive; nullopt when nobody is
// there to give another answer (the answer that names no part is the one
// offered, and would come back for ever).
std::optional<int> AskHardDiskDrive(Session& s) {
  for (;;) {
    const std::string offered = s.DriveAnswer;
    std::optional<std::string> answer =
        s.prompter().inputText(FileProblemText(FileProblem::kChooseDrive, s.Language),
                               s.AppTitle, offered);
    s.DriveAnswer = answer.value_or("");
    if (std::optional<int> drive = ParseDriveAnswer(answer)) return *drive;
    if (!s.prompter().attended() && s.DriveAnswer == offered) {
      s.prompter().ok(FileProblemText(FileProblem::kNoSuchDrive, s.Language, s.DriveAnswer),
                      s.AppTitle, PromptIcon::Exclamation);
      return std::nullopt;
    }
  }
}

// A FIFO or a device, looked at before it is opened (opening a FIFO waits
// for a writer, and a device is no file to read whole): said, and true.
bool RefusedAsNoFile(Session& s, const std::string& path, PcFileResult& refused) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !IsSpecialFile(st.st_mode)) return false;
  s.prompter().ok(FileProblemText(FileProblem::kNotAFile, s.Language, Utf8ToCp1252(path)),
                  s.AppTitle, PromptIcon::Exclamation);
  refused = Failed(NotARegularFile("Cannot read", path, st.st_mode).Error);
  return true;
}

// The refusal of a file of `size` bytes, too large for what it is read as.
std::string TooLargeText(const Session& s, std::uint64_t size, const ReadLimit& limit) {
  return FileProblemText(FileProblem::kTooLarge, s.Language,
                         Tr(s.Language, limit.English, limit.Spanish), size, limit.Largest);
}

PcFileResult Read(Session& s, std::string& path, Bytes& data, const ReadLimitOf& limitOf) {
  data.clear();
  if (PcFileResult refused; RefusedAsNoFile(s, path, refused)) return refused;
  std::optional<ReadLimit> limit;
  ReadBound bound;
  if (limitOf)
    bound = [&](std::string_view head) {
      limit = limitOf(head);
      return limit->Largest;
    };
  std::uint64_t refused = 0;
  FileResult read = RunWithAccessRetry(s, [&] {
    FileResult r = ReadWholeFile(path, data, bound);
    // Refused by the limit: said below, as nothing to be tried again.
    refused = !r && r.ErrorNumber == EFBIG && limit ? r.RefusedLength : 0;
    return refused > 0 ? FileResult{true, {}} : r;
  });
  if (refused > 0) {
    data.clear();
    s.prompter().ok(TooLargeText(s, refused, *limit) + "\r\n" + Utf8ToCp1252(path), s.AppTitle,
                    PromptIcon::Exclamation);
    return Failed("Too large: " + path);
  }
  if (!read) {
    data.clear();
    return Failed(read.Error);
  }
  PcFileResult r;
  r.Ok = true;
  r.Source = {fs::path(path), 0, data.size(), false};
  return r;
}

// An image's file is read through one descriptor: its size, the drive
// question a hard-disk file asks, and its bytes all come from the one file
// that was opened, even when the path names another file by the time the
// bytes are read. The bytes are one read of the size the file had when it
// was opened; fewer (the file cut short meanwhile) refuse the open.
PcFileResult OpenSource(Session& s, std::string& path, Bytes& data, Progress& progress) {
  data.clear();
  if (PcFileResult refused; RefusedAsNoFile(s, path, refused)) return refused;
  Fd fd(-1);
  struct stat st {};
  FileResult opened = RunWithAccessRetry(s, [&] { return OpenForReading(path, fd, st); });
  if (!opened) return Failed(opened.Error);
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (size == 0) {
    s.prompter().ok(FileProblemText(FileProblem::kEmptyFile, s.Language, Utf8ToCp1252(path)),
                    s.AppTitle, PromptIcon::Exclamation);
    return Failed("Empty file: " + path);
  }

  ImageSource source{fs::path(path), 0, size, false, StampOf(st)};
  if (size > kHardDiskThreshold) {
    const std::optional<int> drive = AskHardDiskDrive(s);
    if (!drive) return Failed("No such drive: " + s.DriveAnswer);
    source.IsPartOfHardDisk = true;
    if (*drive < 0) {
      source.Offset = 0;
      source.Length = kHardDiskOs9PartBytes;
    } else {
      source.Offset = kHardDiskThreshold + static_cast<std::uint64_t>(*drive) * kHardDiskDriveBytes;
      source.Length = kHardDiskDriveBytes;
    }
  }
  // What the file held of the part when it was opened: all of a whole file.
  // A drive lying past the end of a hard-disk file reads as zero bytes where
  // the file has none. The part of a hard-disk file is read under the
  // progress; a stop leaves nothing read, as a cancelled question does.
  const std::uint64_t held =
      source.Offset < size ? std::min(source.Length, size - source.Offset) : 0;
  ProgressWatch watch(progress);
  FileResult read = RunWithAccessRetry(s, [&] {
    data.clear();
    if (source.IsPartOfHardDisk)
      return AppendInSlices(fd.get(), path, source.Offset, held, data, watch);
    return AppendFromFile(fd.get(), path, source.Offset, held, data);
  });
  if (!read) {
    data.clear();
    return Failed(read.Error);
  }
  if (watch.stopped()) return CancelledBy(path);
  if (data.size() < held) {
    const std::uint64_t arrived = data.size();
    data.clear();
    s.prompter().ok(FileProblemText(FileProblem::kCutWhileRead, s.Language, Utf8ToCp1252(path),
                                    held, arrived),
                    s.AppTitle, PromptIcon::Exclamation);
    return Failed("Cut short while read: " + path);
  }
  data.resize(static_cast<std::size_t>(source.Length), '\0');
  PcFileResult r;
  r.Ok = true;
  r.Source = std::move(source);
  return r;
}

// A path whose file part cannot be a file name ("", ".", ".."): said, and
// nothing is read or written.
PcFileResult NotAFileName(Session& s, const std::string& path) {
  s.prompter().ok(FileProblemText(FileProblem::kNotAFileName, s.Language, Utf8ToCp1252(path)),
                  s.AppTitle, PromptIcon::Critical);
  return Failed("Not a file name: " + path);
}

PcFileResult Save(Session& s, std::string& path, const Bytes& data, int flags) {
  if ((flags & kNoReplaceQuestion) == 0 && PathExists(path)) {
    std::string shownPath = Utf8ToCp1252(path);
    std::string question =
        FillTemplate(MessageOr(s, kMsgFileExists, kDefaultReplaceQuestion), {shownPath});
    std::optional<std::string> answer = s.prompter().inputText(question, s.AppTitle, shownPath);
    if (!answer || answer->empty()) return CancelledBy(path);
    if (*answer != shownPath) {
      path = PathFromAnswer(*answer, path, shownPath);
      if (!MakePathNameSafe(path)) {
        return NotAFileName(s, path);
      }
    }
  }
  if ((flags & kNoCreateQuestion) == 0 && !PathExists(path)) {
    std::string question = MessageOr(s, kMsgCreateFileStart, kDefaultCreateQuestionStart) +
                           Utf8ToCp1252(path) +
                           MessageOr(s, kMsgCreateFileEnd, kDefaultCreateQuestionEnd);
    if (!s.prompter().okCancel(question, s.AppTitle, PromptIcon::Question))
      return CancelledBy(path);
  }
  FileResult written = RunWithAccessRetry(s, [&] { return WriteFileAtomically(path, data); });
  if (!written) return Failed(written.Error);
  PcFileResult r;
  r.Ok = true;
  r.Source = {fs::path(path), 0, data.size(), false, {}};
  return r;
}

}  // namespace

std::string FileProblemText(FileProblem kind, const LanguageState& language,
                            std::string_view detail, std::uint64_t size, std::uint64_t largest) {
  const auto text = [&language](std::string_view english, std::string_view spanish) {
    return std::string(Tr(language, english, spanish));
  };
  const std::string d(detail);
  switch (kind) {
    case FileProblem::kChooseDrive:
      return text("Choose the drive: DECB 0-255 or [ENTER] for OS9/NITROS9",
                  "Seleccione la unidad: DECB 0-255 o [ENTER] para OS9/NITROS9");
    case FileProblem::kNoSuchDrive:
      return text("No such drive: ", "No existe la unidad: ") + d;
    case FileProblem::kNotAFile:
      return text("This is not a file and cannot be read:",
                  "Esto no es un archivo y no se puede leer:") +
             "\r\n" + d;
    case FileProblem::kTooLarge:
      return text("Too large to be read as ", "Demasiado grande para leerse como ") + d + ": " +
             std::to_string(size) +
             text(" bytes, and no more than ", " bytes, y no pueden tener sentido m\xE1s de ") +
             std::to_string(largest) + text(" can make sense.", ".");
    case FileProblem::kEmptyFile:
      return text("The file is empty: it holds no disk image.",
                  "El archivo est\xE1 vac\xEDo: no contiene ninguna imagen de disco.") +
             "\r\n" + d;
    case FileProblem::kCutWhileRead:
      return text("The file was cut short while it was read (", "El archivo se acort\xF3 mientras se le\xED" "a (") +
             std::to_string(size) + text(" bytes when it was opened, ", " bytes al abrirlo, ") +
             std::to_string(largest) +
             text(" read); it was not opened. Open it again.",
                  " le\xED" "dos); no se ha abierto. \xC1" "bralo de nuevo.") +
             "\r\n" + d;
    case FileProblem::kNotAFileName:
      return text("Not a file name: ", "No es un nombre de archivo: ") + d;
    case FileProblem::kNoFileToSaveTo:
      return text("The image has no file to be saved to.",
                  "La imagen no tiene ning\xFAn archivo en el que guardarse.");
    case FileProblem::kLargerThanItsPart:
      return text(
          "The image is larger than its part of the hard-disk file and was not saved.",
          "La imagen es mayor que su parte del archivo de disco duro y no se guard\xF3.");
    case FileProblem::Count:
      break;
  }
  return {};
}

std::optional<int> ParseDriveAnswer(const std::optional<std::string>& answer) {
  if (!answer || answer->empty()) return -1;
  double value = LeadingNumber(*answer);
  if (value < 0 || value > kHardDiskDrives - 1) return std::nullopt;
  // A fraction would read across two drives; ask again instead.
  if (value != std::floor(value)) return std::nullopt;
  return static_cast<int>(value);
}

PcFileResult ReadPcFile(Session& s, std::string& path, Bytes& data, const ReadLimitOf& limit) {
  if (!MakePathNameSafe(path)) {
    data.clear();
    return NotAFileName(s, path);
  }
  return Read(s, path, data, limit);
}

PcFileResult WritePcFile(Session& s, std::string& path, const Bytes& data, int flags) {
  if (!MakePathNameSafe(path)) return NotAFileName(s, path);
  return Save(s, path, data, flags);
}

PcFileResult OpenImageSource(Session& s, std::string& path, Bytes& data, Progress& progress) {
  if (!MakePathNameSafe(path)) {
    data.clear();
    return NotAFileName(s, path);
  }
  return OpenSource(s, path, data, progress);
}

FileResult SaveImageToSource(Session& s, std::string_view bytes) {
  const ImageSource& source = s.Source;
  auto refuse = [&](const std::string& why) {
    s.prompter().ok(why, s.AppTitle, PromptIcon::Exclamation);
    return FileResult{false, why, 0};
  };
  if (source.Path.empty()) return refuse(FileProblemText(FileProblem::kNoFileToSaveTo, s.Language));
  if (!ContainerOf(s).SavedOverItsFile && !source.IsPartOfHardDisk)
    return refuse(ContainerProblemText({ContainerProblem::NotSavedOverItsFile}, s.Language));
  if (source.IsPartOfHardDisk) {
    if (bytes.size() > source.Length)
      return refuse(FileProblemText(FileProblem::kLargerThanItsPart, s.Language));
    return RunWithAccessRetry(
        s, [&] { return PatchFileAtomically(source.Path, source.Offset, bytes); });
  }
  return RunWithAccessRetry(s, [&] { return WriteFileAtomically(source.Path, bytes); });
}

std::optional<std::string> SafePcFileName(std::string_view name) {
  std::string safe(name);
  for (char& c : safe) {
    if (c == '/' || c == '<' || c == '>' || c == '\0') c = '-';
    if (c == '*') c = 'A';
  }
  if (safe.empty() || safe == "." || safe == "..") return std::nullopt;
  return Cp1252ToUtf8(safe);
}

std::string_view PcFileSource::read(std::uint64_t offset, std::size_t length) {
  // Small reads (the chunks of a header) are served from the last piece.
  constexpr std::size_t kSmallestPiece = 64 * 1024;
  if (offset >= pieceAt_ && offset + length <= pieceAt_ + piece_.size())
    return std::string_view(piece_).substr(static_cast<std::size_t>(offset - pieceAt_), length);
  piece_.clear();
  pieceAt_ = offset;
  if (failed_ || offset >= size_) return {};
  const std::uint64_t want = std::min<std::uint64_t>(std::max(length, kSmallestPiece), size_ - offset);
  if (FileResult r = AppendFromFile(fd_.get(), path_, offset, want, piece_); !r) {
    failed_ = true;
    s_.prompter().ok(FileErrorText(r), s_.AppTitle, PromptIcon::Critical);
  }
  return std::string_view(piece_).substr(0, length);
}

std::unique_ptr<PcFileSource> OpenPcFileSource(Session& s, std::string& path, const ReadLimitOf& limit) {
  if (!MakePathNameSafe(path)) {
    NotAFileName(s, path);
    return nullptr;
  }
  if (PcFileResult refused; RefusedAsNoFile(s, path, refused)) return nullptr;
  Fd fd(-1);
  struct stat st {};
  if (!RunWithAccessRetry(s, [&] { return OpenForReading(path, fd, st); })) return nullptr;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  auto source = std::make_unique<PcFileSource>(s, fd.release(), path, size);
  if (limit) {
    const ReadLimit bound = limit(source->read(0, kReadHeadBytes));
    if (size > bound.Largest) {
      s.prompter().ok(TooLargeText(s, size, bound) + "\r\n" + Utf8ToCp1252(path), s.AppTitle,
                      PromptIcon::Exclamation);
      return nullptr;
    }
  }
  return source;
}

}  // namespace brindle
