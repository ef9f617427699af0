// A request from outside the program to end it (a stop signal): the run
// ends as Cancel ends an import. The running import stops at its next
// progress check, its temporary file is removed and nothing is shown;
// open dialogs end (the message loop's end reaches every modal loop);
// the reply the mode sends goes without a result; no further request is
// taken; and the process ends with its windows and its rendezvous entries.
#pragma once

namespace vez {

// Sets the cancel code and ends the message loop. Called from the queue
// (a StopSignals source), never from a signal handler.
void RequestStop();
bool StopRequested();

}  // namespace vez
