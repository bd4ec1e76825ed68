#pragma once
// Settings files in the sectioned text format: "[section]" lines followed by
// "key=value" lines. Section and key names match without regard to case, and blanks
// around them do not count.
#include <string>
#include <vector>

// The most a settings file may hold; a longer one is refused whole.
inline constexpr long kProfileLimit = 1L << 20;

// A settings file read once, for any number of look-ups.
struct ProfileFile {
  std::vector<std::string> lines;  // without their line ends
  bool crlf = false;               // the file ends its lines with "\r\n"
};

// Reads the whole file in one bounded read: regular files, pipes, process substitutions
// and devices alike. A FIFO without a writer reads as empty at once, and a pipe or
// device that sends nothing for a few seconds is given up, so no file can make the
// reader wait for ever. Returns 0, or why the file could not be read: ENOENT (missing:
// no lines), EFBIG (more than kProfileLimit bytes), EISDIR, ETIMEDOUT, or the error of
// the open or the read. On an error the lines are empty.
int ReadProfileFile(const char* fileName, ProfileFile& file);

// ReadProfileFile for a program's own settings file, taken as WriteProfileFile takes it:
// only along the running user's own links, and only a regular file (EISDIR, ENOTSUP;
// EACCES for another user's link), so that no one else's link makes the program read a
// file of its choosing.
int ReadOwnProfileFile(const char* fileName, ProfileFile& file);

// Copies the value, cut to size - 1 characters, or the default when the section or the
// key is missing. Returns the number of characters copied.
int GetProfileFileString(const ProfileFile& file, const char* section, const char* key,
                         const char* defaultValue, char* buffer, int size);

// GetProfileFileString on the file as it is now: missing or unreadable, the default.
int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                            char* buffer, int size, const char* fileName);

struct ProfileEntry {
  const char* section;
  const char* key;
  const char* value;
};

// Writes all entries in one replace of the file: each replaces its key's value, or adds
// the key to its section, or adds the section; the file is created when it does not exist.
// The file is opened once (ReplaceTarget in platform/files.h): read, checked and replaced
// through that one descriptor, so a crash leaves either the old file or the new one,
// never a mix, and nothing swapped in meanwhile is read or replaced (EAGAIN). Only the
// running user's own links are followed (EACCES for another's), and only the running
// user's own file is written (EPERM for another user's: a shared folder's settings file
// belongs to the one who made it). A symlink stays and its target is written, with its
// permission bits (less set-user and set-group). A file without write permission is the
// user's choice and is left as it is: the write succeeds when the file already says what
// it would write, else fails with EACCES, so no setting is lost unnoticed. Returns 0, or
// why the file could not be written (EINVAL for an entry that would change the file's
// structure: a line end, "]" in a section name, "=" in a key).
int WriteProfileFile(const char* fileName, const ProfileEntry* entries, int count);

// The reason for an error of ReadProfileFile or WriteProfileFile, as a person reads it.
const char* ProfileErrorText(int error);

// WriteProfileFile with one entry. Returns nonzero on success.
int WritePrivateProfileString(const char* section, const char* key, const char* value,
                              const char* fileName);
