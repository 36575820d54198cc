/*
 * Runs a program as a child process whose output and error share one pipe and whose input is
 * /dev/null. The parent reads that pipe until end of file or a deadline, then reaps the child. A
 * child still running at the deadline is killed, and only a child that exited by itself gets an
 * exit status.
 */
#include "tests/e2e/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace e2e {

ChildResult runChild(const std::vector<std::string>& argv, double timeoutSeconds) {
    ChildResult result;
    int pipeFds[2];
    // An empty argument list or a failed pipe returns the default result, with exit status -1.
    if (argv.empty() || pipe(pipeFds) != 0)
        return result;
    std::vector<char*> args;
    for (auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return result;
    }
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        int devNull = open("/dev/null", 0);
        if (devNull >= 0)
            dup2(devNull, STDIN_FILENO);
        // execv does not search the path, so the first argument must be a program's path. If the
        // exec fails, the child exits with 127.
        execv(args[0], args.data());
        _exit(127);
    }
    // Closing the write end here lets read see end of file once the child's copies close.
    close(pipeFds[1]);

    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    char chunk[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            result.timedOut = true;
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        // Each wait lasts at most 200 ms, and a timeout or an interrupted poll loops back to check
        // the deadline.
        int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 200)));
        if (ready <= 0)
            continue;
        ssize_t n = read(pipeFds[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        result.output.append(chunk, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!result.timedOut && WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    return result;
}

}  // namespace e2e
