#pragma once
// Why the program ends. Every way out (the main window closed, the application told to end, a
// quit message, the desktop's close, a signal, the display lost, an exception nothing caught)
// says so in one line of the program's log before anything is torn down, so that a log always
// tells why its run ended.
//
// A close that comes from outside the program's code (the window manager, the caption's buttons,
// keys, a signal) is noted against its window where it arises; the framework takes the note when
// the window closes and, for the window whose close ends the program, writes it.

#include "rtl/Types.h"
#include "rtl/WinTypes.h"

// Where the lines go: the program's log, as a failure when Failure (an end the program did not
// choose) and as a note otherwise (the user, the desktop or a signal asked it to end). Without a
// writer they go to standard error.
using TEndLogWriter = void (*)(const char* Line, bool Failure);
void SetEndLogWriter(TEndLogWriter Writer);
// The log's file, for the line of a crash: a signal handler cannot call the writer, so it
// appends to the file itself, in the log's line format. "" (the start): standard error.
void SetEndLogFile(const String& Path);

// A line for the same log about something the program outlived (an error of the display), as a
// failure, or about what it did on its own (Failure false: a note).
void NoteToProgramLog(const String& Line, bool Failure = true);

// What the program keeps at its end (the settings), whichever end comes first: the normal end
// runs it before its teardown (KeepAtEnd), an end at once before the process ends. It runs once
// per run, on one thread at a time: an end at once on another thread meanwhile waits for it.
using TEndKeeper = void (*)();
void SetEndKeeper(TEndKeeper Keeper);
// Runs the keeper unless it ran since the start (ResetProgramEnd).
void KeepAtEnd();

// Writes "The program ends: <Cause>" for the first cause of a run; later ones follow from it
// and are not written. NoteProgramEnd is for an end that was asked for (a note in the log),
// NoteProgramFailure for one the program did not choose (a failed start).
void NoteProgramEnd(const String& Cause);
void NoteProgramFailure(const String& Cause);
// Whether an end has been written since the start (or the last ResetProgramEnd).
bool ProgramEndNoted();
// Forgets the end written and the close notes (the start of a run, tests).
void ResetProgramEnd();

// The process cannot go on (the display is gone): the cause is written unless an end was written
// already (the end on its way, which this one cuts short, is the run's one end), the keeper runs (or the run of it in progress is waited for), and the process ends with
// ExitStatus at once, running no exit handlers or static destructors (they would talk to what is
// gone). Once per process: a thread that calls it after another waits for the process's end.
[[noreturn]] void EndProgramAtOnce(const String& Cause, int ExitStatus);

// A std::terminate handler that writes the exception that nothing caught before the process
// aborts, and handlers of the crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) that
// write "The program ends: the signal <name> (<what>)" and then leave the signal to the handler
// that was there before (the default action, with its core dump and exit status, or a
// sanitizer's). Installed once.
void CatchUnexpectedEnds();

// A request to close Window that came from How ("Alt+F4", "the window manager's close"...). The
// first note stands until it is taken: the origin notes before the generic close command does.
void NoteCloseRequest(HWND Window, const String& How);
// The note for Window, taken away; "" when there is none (the program closed it itself).
String TakeCloseRequest(HWND Window);
