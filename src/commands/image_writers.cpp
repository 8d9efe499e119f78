#include "commands/image_writers.h"

#include "disk/delete_entry.h"
#include "disk/file_system_table.h"
#include "disk/put_file.h"
#include "disk/writer_messages.h"

namespace brindle {

namespace {

PutOutcome OutcomeOf(const Session& s, PutResult result) {
  switch (result) {
    case PutResult::Stored:
      return PutOutcome::Stored;
    case PutResult::Cancelled:
      return PutOutcome::Cancelled;
    case PutResult::Refused:
      // An image that takes no files refuses every later file as well; an
      // entry that may not be replaced only skips its own file.
      return !WriteRefusalReason(s).empty() || !FileSystemOf(s).Put ? PutOutcome::ImageLocked
                                                                    : PutOutcome::NotStored;
    case PutResult::DirectoryFull:
    case PutResult::NoSpace:
      return PutOutcome::NotStored;
  }
  return PutOutcome::NotStored;
}

}  // namespace

ImageWriters DiskImageWriters() {
  return {[](Session& s, std::string_view name, bool overwrite, const Bytes& data, char format) {
            return OutcomeOf(s, PutFileIntoImage(s, name, overwrite, data, format));
          },
          [](Session& s, int index) { return DeleteEntry(s, index); },
          [](Session& s, int index, const Bytes& data) {
            return OutcomeOf(s, PutFileIntoRecord(s, index, data));
          }};
}

}  // namespace brindle
