// A stand-in for an interactive shell in the terminal tests: leads a session whose controlling
// terminal is the descriptor it is given, runs a command as a foreground job in a process group
// of its own, and takes the terminal back as soon as the job has ended. Then, as bash does
// after a job that ended normally, it reads the settings it finds there, which it would keep as
// its own: it prints "settings kept", or what changed since the job began.
//
// Usage: shell_stub TERMINAL_FD COMMAND [ARGUMENT]...   The job gets the terminal as its
// standard input, output and error, and descriptor 3 for a report to this program's output.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char* argv[]) {
    if (argc < 3) return 2;
    const int tty = std::atoi(argv[1]);
    setsid();  // fails harmlessly when this process leads its session already
    if (ioctl(tty, TIOCSCTTY, 0) != 0) return 2;
    std::signal(SIGTTOU, SIG_IGN);  // for tcsetpgrp while the job has the foreground
    termios before;
    if (tcgetattr(tty, &before) != 0) return 2;

    std::fflush(stdout);
    const pid_t job = fork();
    if (job < 0) return 2;
    if (job == 0) {
        setpgid(0, 0);
        tcsetpgrp(tty, getpid());
        std::signal(SIGTTOU, SIG_DFL);
        dup2(STDOUT_FILENO, 3);
        for (int fd = 0; fd < 3; ++fd) dup2(tty, fd);
        if (tty > 3) close(tty);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    setpgid(job, job);  // both sides, so the group exists whichever runs first
    int status = 0;
    while (waitpid(job, &status, 0) < 0)
        if (errno != EINTR) return 2;
    tcsetpgrp(tty, getpgrp());
    termios after;
    tcgetattr(tty, &after);
    if (after.c_lflag == before.c_lflag && after.c_iflag == before.c_iflag &&
        after.c_oflag == before.c_oflag && after.c_cc[VMIN] == before.c_cc[VMIN])
        std::printf("settings kept\n");
    else
        std::printf("settings changed: c_lflag %o, was %o\n", after.c_lflag, before.c_lflag);
    return 0;
}
