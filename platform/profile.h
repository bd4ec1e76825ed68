#pragma once
// Settings files in the sectioned text format: "[section]" lines followed by
// "key=value" lines. Section and key names match without regard to case.

// Copies the value, cut to size - 1 characters, or the default when the file, the
// section or the key is missing. Returns the number of characters copied.
int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                            char* buffer, int size, const char* fileName);
// Replaces the key's value, or adds the key to its section, or adds the section, creating
// the file when it does not exist. The file is written whole to a temporary file beside
// it and renamed over it, so a crash leaves either the old file or the new one.
// Returns nonzero on success.
int WritePrivateProfileString(const char* section, const char* key, const char* value,
                              const char* fileName);
