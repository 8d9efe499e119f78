// The PC side of the main window without widgets: which names count as disk
// images, how a pattern entry turns into file filters, listing a folder, the
// drives offered, and where a path typed into the path box leads.
#pragma once

#include <QString>
#include <QStringList>

namespace brindle {

// Images smaller than this cannot hold a directory.
inline constexpr qint64 kSmallestImage = 78336;

// The last three characters of the name, upper-cased, occur anywhere in
// ".DSK.VDK.OS9.VHD.DMK" (so "A.K.V" counts and "FILE.DSK2" does not).
bool IsImageName(const QString& name);
// The last three characters upper-cased are "BAS".
bool IsBasicName(const QString& name);

// The pattern of a pattern-list entry: the text after the first ":" and one
// more character; a text without ":" is used whole.
QString PatternOfEntry(const QString& entry);
// The file filters of a pattern ("*.DSK;*.VDK" gives two).
QStringList PatternFilters(const QString& pattern);

struct FolderListing {
  bool Ok = false;
  QStringList Folders;  // subfolder names, sorted
  QStringList Files;    // file names matching the filters (case ignored), sorted
};
FolderListing ListFolder(const QString& folder, const QStringList& filters);

// "/", the home folder and the mounted volumes, without repeats.
QStringList DriveRoots();
// The drive (one of roots) that holds path: the longest root it starts with.
QString DriveOf(const QString& path, const QStringList& roots);

// Joins a folder and a file name with one "/".
QString JoinPath(const QString& folder, const QString& name);
// The folder and name parts of a path ("/a/b.dsk" gives "/a" and "b.dsk").
QString FolderOf(const QString& path);
QString NameOf(const QString& path);

// What the path box leads to: a text without any "/" is a name inside the
// current folder. The folder to show, or empty when it does not exist.
QString ResolvePathBox(const QString& typed, const QString& currentFolder);

}  // namespace brindle
