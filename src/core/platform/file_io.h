#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace sheetline {

enum class TReadResult { Read, Missing, Failed };

// The largest file any reader takes: far above any program, settings or name file.
inline constexpr long long kLargestReadFile = 256LL << 20;

// Reads the whole file as bytes. On failure `error` says why in words for the operator:
// a folder, a device, a pipe or a socket, and a file over kLargestReadFile, are refused
// without reading; running out of memory is a read error, never an abort.
TReadResult ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

// Writes all the bytes to the descriptor, going on after interrupted and partial writes.
bool WriteAllBytes(int fd, std::string_view bytes);

// The folder part of a path: "." for a bare name, "/" for a file at the root.
std::string FolderOfPath(const std::string& path);

// Writes a temporary file beside the target, flushes it to disk and renames it over
// the target, so a crash or a full disk never leaves a torn file: on failure the old
// file is as it was. A link is followed and its target replaced; the old file's
// permissions are kept.
// The temporary file is "NAME.sheetline-save.PID.XXXXXX" beside the target; those of
// earlier saves of the same target whose process is gone are removed first.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error);
// Whether WriteFileAtomically could make the file now, tried by making its temporary
// file and removing it again: `error` says why not (a folder, a read-only file or folder,
// a missing folder, a full disk), as the write would.
bool CanWriteFileAtomically(const std::string& path, std::string& error);
// Removes the temporary files of saves in `folder` whose process is gone, whatever
// their target: the station does it as it starts.
void RemoveStaleSaves(const std::string& folder);

bool FileExists(const std::string& path);
// Whether an existing regular file can be opened for appending (nothing is written).
bool CanAppendFile(const std::string& path);
// Whether this process may create files in the folder.
bool CanWriteFolder(const std::string& folder);
// Appends each line and its end to the file, creating it when missing. Each line goes
// out in one write on a file opened for appending, so a line is never split, whoever
// else appends to the file. With no lines it only makes sure the file can be written.
bool AppendLinesToFile(const std::string& path, const std::deque<std::string>& lines, std::string_view line_end);

}  // namespace sheetline
