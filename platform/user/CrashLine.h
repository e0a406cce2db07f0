#pragma once
// The line a crash signal leaves in the program's log, made without allocating, locking or
// reading the time zone: safe inside a signal handler.

#include <csignal>
#include <cstddef>
#include <ctime>

// "SIGSEGV (invalid memory access)" and the like for the crash signals (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT); "a crash signal" for any other.
const char* CrashSignalText(int Signal);

// Writes "<local time> ERROR The program ends: the signal <CrashSignalText>\n" into Buffer, the
// time as the log's lines give it ("2024-03-09 14:05:07.250"), taken from Now moved by
// UtcOffset seconds; without Stamp the line starts at "The program ends". The line is cut to
// Size - 1 characters, with its line end kept. Answers its length.
size_t FormatCrashLine(char* Buffer, size_t Size, int Signal, const timespec& Now, long UtcOffset, bool Stamp);
