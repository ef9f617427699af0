// Several fonts at once: one child process per font (the conversion keeps
// its state in process-wide globals), as many at a time as the process may
// use processors. Each child's standard output and error are collected and
// printed whole, in the order the fonts were given.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vez::batch {

// Runs job(i) for i = 0 .. count - 1, each in a child process; job returns
// the child's exit status. Gives the highest exit status of all jobs.
int RunJobsInParallel(std::size_t count, const std::function<int(std::size_t)>& job);

// Processors this process may run on (at least 1).
unsigned UsableProcessors();

}  // namespace vez::batch
