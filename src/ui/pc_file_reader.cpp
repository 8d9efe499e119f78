#include "ui/pc_file_reader.h"

#include "core/atomic_file.h"

namespace brindle {

// Until the whole-file reader is in place: a plain read of the whole file.
void ReadPcFile(Session& s, std::string& path, Bytes& data) {
  data.clear();
  ReadWholeFile(path, data);
  s.Source = ImageSource{path, 0, data.size(), false};
}

}  // namespace brindle
