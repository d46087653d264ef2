#pragma once
// The temporary files of saves in progress, and what becomes of them when a save cannot end.
//
// A save writes a temporary file beside its target, named ".NAME.lobemap-PID-XXXXXX" (PID the
// saving process, XXXXXX three random characters and a check, see MarkedUnfinishedName), and
// holds an exclusive lock on it until it is
// renamed into place or removed. While any such file exists, SIGINT, SIGTERM and SIGHUP remove
// it before the process ends with the usual status for the signal (a signal that the process
// was started ignoring stays ignored). A process killed outright leaves its file behind; the
// next save in that folder removes it (RemoveStaleUnfinishedFiles).

#include <string>
#include <string_view>

namespace lobemap {

// The mkstemp template of a temporary file for the target `base` in `dir` ("" or ending in
// '/'): ".BASE.lobemap-PID-XXXXXX", the base cut so that the name stays within NAME_MAX.
std::string UnfinishedFileTemplate(const std::string& dir, std::string_view base);

// The process id written in a temporary file's name by UnfinishedFileTemplate, or 0 for a name
// that is not one of them.
long UnfinishedFileOwner(std::string_view name);

// Of the six characters that end a temporary file's name, three are chosen at random and three
// are a check on all before them, so that the stale-file sweep knows a name this program made
// from a look-alike that a user or another program made by hand (1 in 238,328 passes by
// chance). The mark is in the name because the name is all that every file system keeps as it
// is given: extended attributes are not on all of them, a header would be in the file's own
// bytes, and a lock ends with its process.
//
// The name for `path_template` (ending in XXXXXX) with the random characters `random3`.
std::string MarkedUnfinishedName(std::string_view path_template, std::string_view random3);
// Whether a name (without its folder) ends with the check of MarkedUnfinishedName.
bool CarriesUnfinishedMark(std::string_view name);

// Creates the temporary file of `path_template` (its XXXXXX replaced as MarkedUnfinishedName does,
// exclusively as mkstemp does) and records
// it as a file to remove on SIGINT, SIGTERM or SIGHUP, with those signals held off in between,
// so that no signal finds the file made and not yet recorded. The handlers are in place while
// at least one file is recorded. Returns the descriptor (close-on-exec), or -1 with errno set;
// `slot` is for ForgetUnfinishedFile (-1 when too many saves are in progress at once: the file
// is then not removed on a signal).
int CreateUnfinishedFile(std::string& path_template, int& slot);
// The same for a folder (mode 0700, as mkdtemp makes it): on those signals the files in it are
// removed and then the folder. Returns 0, or -1 with errno set.
int CreateUnfinishedFolder(std::string& path_template, int& slot);
void ForgetUnfinishedFile(int slot);

// Removes from `dir` ("" for the current folder) the temporary files of saves whose process is
// gone: names of the pattern above that carry the mark, regular files of this user, whose
// process id names no running process and whose lock nobody holds. A folder of such a name
// (CreateUnfinishedFolder) goes likewise, with the regular files of this user in it. Nothing
// else is touched.
void RemoveStaleUnfinishedFiles(const std::string& dir);

}  // namespace lobemap
