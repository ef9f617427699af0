// Several fonts at once: one child process per font (the conversion keeps
// its state in process-wide globals), as many at a time as the process may
// use processors. Each child's standard output and error are collected and
// printed whole, in the order the fonts were given.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vez::batch {

// One job: job(i, report) returns the child's exit status and may leave a
// text in report for the parent.
using Job = std::function<int(std::size_t, std::string& report)>;

// Runs job(i) for i = 0 .. count - 1, each in a child process. Gives the
// highest exit status of all jobs; with reports, their reports in order (an
// empty one for a job whose child could not start or died).
int RunJobsInParallel(std::size_t count, const Job& job, std::vector<std::string>* reports = nullptr);

// Processors this process may run on (at least 1).
unsigned UsableProcessors();

}  // namespace vez::batch
