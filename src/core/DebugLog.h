#pragma once

namespace Dravon {

// Appends the line "message,file,line" to the debug log, then throws a
// CDebugError of the same three when throwIt is true. The log is
// "/tmp/DebugLog.txt", removed at the first line of each process so each run
// starts afresh. It is only written from the main thread: a line from
// another thread is posted to the current process (CDebugEvent) and written,
// or thrown, when the main thread runs the event; without a process it is
// dropped.
//
// The log lies in a directory every user can write to, so it never follows a
// link: it is opened with O_NOFOLLOW, made with O_EXCL and mode 0600, and a
// line is dropped when the file found there is not a regular file of this
// process's user with a single name.
void DebugMessage(char const* message, char const* file, int line, bool throwIt);

// Points the log at another path (null: back to "/tmp/DebugLog.txt"); the
// next line starts a fresh log there. For tests.
void SetDebugLogPath(char const* path);

} // namespace Dravon
