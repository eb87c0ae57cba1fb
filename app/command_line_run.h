#pragma once
// A command-line run: queue the request, then send the Outbox while this run
// holds the sending role ("Velmira.lock").
//
// No message is stranded: every run queues before it tries the lock; the
// sending run repeats passes until one handles nothing, then releases the
// lock and looks for queued records once more, taking the lock again when it
// finds some. A lock left by a run that died is taken over. A run that finds
// another one sending waits for that run to file its records, so its exit
// code is their outcome too.
#include <QLockFile>
#include <string>

#include "engine/queue/command_line_request.h"

// Exit codes of a command-line run.
inline constexpr int kExitSent = 0;       // every message of this run was sent
inline constexpr int kExitFailed = 255;   // one of this run's records failed
inline constexpr int kExitNothing = 2;    // nothing was queued
// Sent, but the message store could not file it under "Sent" (the next pass
// does): it must not be sent again.
inline constexpr int kExitSentNotFiled = 3;
// Queued, not sent yet: another process holds the Outbox and sends it (this
// run gave up waiting for it). It must not be sent again.
inline constexpr int kExitQueuedForSender = 4;
// Handed over without a clear answer (a time-out, a cut reply, an
// interruption): it may have reached the recipient; do not send it again.
// It wins over every other code when the run's messages differ.
inline constexpr int kExitMayHaveBeenSent = 5;

// commandLine is the whole command line for the start-up log line (UTF-8);
// lock is "Velmira.lock", held when sending is true; displayNote, when not
// empty, says why the run has no display (logged). A run that does not end
// with everything sent prints one line on standard error: what happened,
// why, and where the session log is.
int RunCommandLine(const CommandLineWords& words, const std::string& commandLine, QLockFile& lock,
                   bool sending, const std::string& displayNote);
