/*
 * Runs each job in a forked child and collects its output, errors and report through three pipes.
 * The main loop starts children up to the processor count, prints finished jobs in their given
 * order, and otherwise sleeps in Step until a pipe has something. A child counts as finished once
 * its pipes are closed and it has been waited for. gRunning holds the live children for the signal
 * handler.
 */
#include "tools/vez-convert/parallel_jobs.h"

#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace vez::batch {

namespace {

constexpr int kExitChildFailed = 1;

// A descriptor of -1 means not opened yet or already closed, and Step skips it.
struct Child {
  pid_t pid = -1;
  int out = -1;  // read ends of the child's stdout, stderr and report
  int err = -1;
  int rep = -1;
  std::string outText, errText, report;
  int status = -1;
  bool finished = false;
};

// Children of the running batch, so that a signal to the parent reaches them.
std::vector<pid_t> gRunning;

void ForwardAndDie(int sig) {
  for (pid_t pid : gRunning)
    if (pid > 0) kill(pid, sig);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// write may take only part of the text, so the loop goes on from done. An error other than an
// interruption drops the rest.
void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

bool Start(Child& child, std::size_t index, const Job& job) {
  int pipes[3][2];
  int made = 0;
  for (; made < 3; ++made)
    if (pipe(pipes[made]) != 0) break;
  // Text still buffered at the fork would be copied into the child and printed twice.
  std::fflush(nullptr);
  const pid_t pid = made == 3 ? fork() : -1;
  if (pid < 0) {
    for (int i = 0; i < made; ++i) {
      close(pipes[i][0]);
      close(pipes[i][1]);
    }
    return false;
  }
  auto [out, err, rep] = pipes;
  if (pid == 0) {
    // The child inherits ForwardAndDie and a copy of gRunning, and would otherwise pass a signal
    // on to its siblings.
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, SIG_DFL);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    for (int fd : {out[0], out[1], err[0], err[1], rep[0]}) close(fd);
    std::string report;
    const int status = job(index, report);
    // _exit does not flush the standard streams, so what the job printed must go out here.
    std::fflush(nullptr);
    WriteAll(rep[1], report);
    _exit(status);
  }
  // While the parent held a write end, the pipe would never report its end. Closing them before
  // the next fork also keeps them out of later children.
  for (int fd : {out[1], err[1], rep[1]}) close(fd);
  child.pid = pid;
  child.out = out[0];
  child.err = err[0];
  child.rep = rep[0];
  gRunning.push_back(pid);
  return true;
}

// Reads what is there from one pipe; closes it at its end.
void Drain(int& fd, std::string& text) {
  char buffer[4096];
  // One read per wake-up, since a second could block; what is left makes the next poll return at
  // once.
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) {
    text.append(buffer, static_cast<std::size_t>(n));
  } else if (n == 0 || errno != EINTR) {
    close(fd);
    fd = -1;
  }
}

// Waits for output of any running child and collects the finished ones.
void Step(std::vector<Child>& children) {
  std::vector<pollfd> fds;
  for (Child& c : children) {
    if (c.out >= 0) fds.push_back({c.out, POLLIN, 0});
    if (c.err >= 0) fds.push_back({c.err, POLLIN, 0});
    if (c.rep >= 0) fds.push_back({c.rep, POLLIN, 0});
  }
  if (!fds.empty()) poll(fds.data(), fds.size(), -1);
  for (Child& c : children) {
    for (auto [fd, text] : {std::pair{&c.out, &c.outText}, {&c.err, &c.errText}, {&c.rep, &c.report}}) {
      if (*fd < 0) continue;
      // Any event counts, not just POLLIN, because a pipe closed without data may report only a
      // hang-up.
      for (const pollfd& p : fds)
        if (p.fd == *fd && p.revents != 0) Drain(*fd, *text);
    }
    // Waiting earlier could hang: a child blocked on a full pipe cannot exit until it is drained.
    if (c.pid > 0 && !c.finished && c.out < 0 && c.err < 0 && c.rep < 0) {
      int raw = 0;
      while (waitpid(c.pid, &raw, 0) < 0 && errno == EINTR) {
      }
      c.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : kExitChildFailed;
      c.finished = true;
      // A pid that has been waited for can be reused, so it must not be signalled any more.
      gRunning.erase(std::remove(gRunning.begin(), gRunning.end(), c.pid), gRunning.end());
    }
  }
}

}  // namespace

unsigned UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity mask can be narrower than the machine: a process bound to 2 of 8 processors gets
  // 2.
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<unsigned>(online) : 1;
}

int RunJobsInParallel(std::size_t count, const Job& job, std::vector<std::string>* reports) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, ForwardAndDie);
  const std::size_t width = UsableProcessors();
  std::vector<Child> children(count);
  std::size_t next = 0;     // next job to start
  std::size_t printed = 0;  // jobs whose output is out, in order
  std::size_t running = 0;
  int worst = 0;
  while (printed < count) {
    while (next < count && running < width) {
      if (!Start(children[next], next, job)) {
        // A job that cannot start counts as finished with an empty report, so the printing order
        // and the number of reports still hold.
        children[next].errText = "vez-convert: cannot start a process for a font\n";
        children[next].status = kExitChildFailed;
        children[next].finished = true;
      } else {
        ++running;
      }
      ++next;
    }
    // A job that ends early waits here for those before it: if job 1 is done and job 0 is not,
    // nothing is printed yet.
    while (printed < next && children[printed].finished) {
      Child& c = children[printed++];
      WriteAll(STDOUT_FILENO, c.outText);
      WriteAll(STDERR_FILENO, c.errText);
      worst = std::max(worst, c.status);
      if (reports) reports->push_back(std::move(c.report));
    }
    if (printed == count) break;
    Step(children);
    running = 0;
    for (std::size_t i = 0; i < next; ++i)
      if (children[i].pid > 0 && !children[i].finished) ++running;
  }
  return worst;
}

}  // namespace vez::batch
