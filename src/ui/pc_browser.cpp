/*
 * Name tests, pattern parsing, folder listing, drive finding and path splitting for the PC side,
 * all on Qt strings with "/" as the separator. ListFolder, DriveRoots and ResolvePathBox consult
 * the file system, and the other functions work on text alone.
 */
#include "ui/pc_browser.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace brindle {

bool IsImageName(const QString& name) {
  // An empty name gives an empty tail, which contains() would find in any string, so that case is
  // rejected first.
  QString tail = name.right(3).toUpper();
  return !tail.isEmpty() && QStringLiteral(".DSK.VDK.OS9.VHD.DMK").contains(tail);
}

bool IsBasicName(const QString& name) { return name.right(3).toUpper() == "BAS"; }

QString PatternOfEntry(const QString& entry) {
  int colon = entry.indexOf(':');
  // For example, "All files: *.*" gives "*.*", which skips the colon and the space after it.
  return colon < 0 ? entry : entry.mid(colon + 2);
}

QStringList PatternFilters(const QString& pattern) {
  QStringList out;
  for (const QString& part : pattern.split(';', Qt::SkipEmptyParts)) {
    QString p = part.trimmed();
    // "*.*" means every file, also those without a dot.
    out << (p == "*.*" ? QStringLiteral("*") : p);
  }
  // An empty pattern, or one made only of ";", lists every file.
  if (out.isEmpty()) out << "*";
  return out;
}

FolderListing ListFolder(const QString& folder, const QStringList& filters) {
  FolderListing out;
  QDir dir(folder);
  if (folder.isEmpty() || !dir.exists() || !dir.isReadable()) return out;
  out.Ok = true;
  // Hidden folders are listed too, sorted by name.
  out.Folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  // Without QDir::CaseSensitive the filters ignore case (*.DSK finds x.dsk).
  out.Files = dir.entryList(filters, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  return out;
}

QStringList DriveRoots() {
  QStringList roots{"/"};
  QString home = QDir::homePath();
  if (!roots.contains(home)) roots << home;
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    // Volumes that are not ready are not offered.
    if (!v.isValid() || !v.isReady()) continue;
    QString root = v.rootPath();
    QByteArray type = v.fileSystemType();
    // Kernel, device and runtime mounts and squashfs, tmpfs and overlay volumes are left out,
    // while volumes under /run/media are kept.
    if (root.startsWith("/proc") || root.startsWith("/sys") || root.startsWith("/dev") ||
        (root.startsWith("/run") && !root.startsWith("/run/media")) || type == "squashfs" ||
        type == "tmpfs" || type == "overlay") {
      continue;
    }
    if (!roots.contains(root)) roots << root;
  }
  return roots;
}

QString DriveOf(const QString& path, const QStringList& roots) {
  QString best;
  for (const QString& r : roots) {
    // A root matches only up to a folder boundary: "/home/u" holds "/home/u/x" but not "/home/ux".
    // With the roots "/" and "/home/u", the path "/home/u/x" gives "/home/u" because it is the
    // longer root.
    bool inside = path == r || path.startsWith(r.endsWith('/') ? r : r + "/");
    if (inside && r.size() > best.size()) best = r;
  }
  return best;
}

QString JoinPath(const QString& folder, const QString& name) {
  return folder.endsWith('/') ? folder + name : folder + "/" + name;
}

QString FolderOf(const QString& path) {
  int slash = path.lastIndexOf('/');
  if (slash < 0) return {};
  // A path such as "/a" keeps "/" as its folder, and a text without any "/" has no folder.
  return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString NameOf(const QString& path) { return path.mid(path.lastIndexOf('/') + 1); }

QString ResolvePathBox(const QString& typed, const QString& currentFolder) {
  QString path = typed.contains('/') ? typed : JoinPath(currentFolder, typed);
  QFileInfo info(path);
  if (!info.exists() || !info.isDir()) return {};
  return QDir::cleanPath(info.absoluteFilePath());
}

}  // namespace brindle
