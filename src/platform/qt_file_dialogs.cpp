/*
 * Runs Qt's file dialog for opening and saving. Both open and save go through show, which turns
 * the request's byte-text title, folder, file name, filter and default extension into dialog
 * settings. Afterwards it adds the default extension to the chosen path when that path has none.
 */
#include "platform/qt_file_dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <algorithm>

#include "platform/qt_prompter.h"

namespace brindle {
namespace {

// Paths cross into and out of Qt through QFile's file name encoding.
QString ToQPath(const std::filesystem::path& p) { return QFile::decodeName(p.native().c_str()); }

std::filesystem::path FromQPath(const QString& s) {
  return std::filesystem::path(QFile::encodeName(s).toStdString());
}

}  // namespace

QStringList QtNameFilters(const std::string& filter) {
  const QStringList parts =
      ToQString(filter.empty() ? kDefaultFileDialogFilter : filter).split(QLatin1Char('|'));
  QStringList filters;
  // Parts pair up as a description followed by its patterns, and a trailing description with no
  // patterns is dropped; "Disks|*.DSK;*.img" gives "Disks (*.DSK *.dsk *.img)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString pattern = p.trimmed();
      if (pattern.isEmpty()) continue;
      patterns << pattern;
      // A lower-case copy is added only when it differs, so patterns that are already lower case
      // are not doubled.
      if (pattern.toLower() != pattern) patterns << pattern.toLower();
    }
    filters << parts[i].trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                   QLatin1Char(')');
  }
  // This keeps the list from being empty, which show relies on when it picks a filter by index.
  if (filters.isEmpty()) filters << QStringLiteral("Todos Los Archivos (*.*)");
  return filters;
}

std::filesystem::path WithDefaultExtension(const std::filesystem::path& path,
                                           const std::string& defaultExtension) {
  // Only the first three characters count: "DSKX" turns "disk" into "disk.DSK", while "disk.img"
  // is left as it is.
  const std::string ext = defaultExtension.substr(0, 3);
  if (ext.empty() || path.filename().has_extension()) return path;
  std::filesystem::path out = path;
  out += "." + ext;
  return out;
}

std::optional<std::filesystem::path> QtFileDialogs::open(const FileDialogRequest& request) {
  return show(request, false);
}

std::optional<std::filesystem::path> QtFileDialogs::save(const FileDialogRequest& request) {
  return show(request, true);
}

std::optional<std::filesystem::path> QtFileDialogs::show(const FileDialogRequest& request,
                                                         bool forSaving) {
  QFileDialog dialog(parent_);
  dialog.setWindowTitle(
      ToQString(request.Title.empty() ? std::string(kDefaultFileDialogTitle) : request.Title));
  // Qt's own dialog, so that the default extension is added before the
  // question about an existing file, on every desktop alike.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDirectory(ToQPath(request.Folder));
  if (!request.FileName.empty()) dialog.selectFile(ToQPath(request.FileName));
  dialog.setDefaultSuffix(ToQString(request.DefaultExtension.substr(0, 3)));
  const QStringList filters = QtNameFilters(request.Filter);
  dialog.setNameFilters(filters);
  // FilterIndex counts from 1 and is clamped to the list, so with two filters an index of 0
  // selects the first and an index of 9 the second.
  const int index = std::clamp<int>(request.FilterIndex, 1, static_cast<int>(filters.size()));
  dialog.selectNameFilter(filters[index - 1]);

  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  // A cancelled dialog, an empty selection or a blank name all mean that no file was chosen.
  if (chosen.isEmpty() || chosen.first().trimmed().isEmpty()) return std::nullopt;
  return WithDefaultExtension(FromQPath(chosen.first().trimmed()), request.DefaultExtension);
}

}  // namespace brindle
