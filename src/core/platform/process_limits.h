#pragma once

namespace sheetline {

// What the station sets for its whole process as it starts, before its threads: the
// soft limit of open files raised to the hard one (each running program holds
// descriptors of its own), and glibc's malloc held to a few arenas that give back what
// is freed at their top.
void PrepareProcessLimits();

// The number of files the process may have open at once (its soft limit).
int OpenFileLimit();

}  // namespace sheetline
