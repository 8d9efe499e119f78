// The open and save dialogs of the running program: Qt's own file dialog,
// modal and owned by a parent window.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/file_dialogs.h"

namespace brindle {

class QtFileDialogs : public FileDialogs {
 public:
  explicit QtFileDialogs(QWidget* parent) : parent_(parent) {}

  std::optional<std::filesystem::path> open(const FileDialogRequest& request) override;
  std::optional<std::filesystem::path> save(const FileDialogRequest& request) override;

 private:
  std::optional<std::filesystem::path> show(const FileDialogRequest& request, bool forSaving);
  QWidget* parent_;
};

// The request's "description|pattern|..." filter as Qt name filters
// ("description (*.DSK *.dsk)"); patterns match either case. An empty filter
// gives the all-files filter.
QStringList QtNameFilters(const std::string& filter);

// The path with the default extension's first three characters added when
// its file name has no extension.
std::filesystem::path WithDefaultExtension(const std::filesystem::path& path,
                                           const std::string& defaultExtension);

}  // namespace brindle
