#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

// A program the test starts, with posix_spawn rather than QProcess: the thread checker's
// runtime cannot follow the clone() that QProcess starts children with, and the tests that use
// this run under it. Output goes to a file and is read once the program has ended.
class SpawnedProcess {
public:
    ~SpawnedProcess() { Kill(); }

    // Starts `program`; with `dieWithParent` the kernel kills it should the test process die
    // first (through setpriv, which keeps the program's process id).
    bool Start(const QString &program, const QStringList &arguments, bool dieWithParent = false)
    {
        FOutput.setFileTemplate(QDir::tempPath() + QStringLiteral("/spawned-XXXXXX.log"));
        if (!FOutput.isOpen() && !FOutput.open())
            return false;
        FOutput.resize(0);
        std::vector<QByteArray> words;
        if (dieWithParent)
            words = {QByteArrayLiteral("setpriv"), QByteArrayLiteral("--pdeathsig"), QByteArrayLiteral("KILL"),
                     QByteArrayLiteral("--")};
        words.push_back(program.toLocal8Bit());
        for (const QString &argument : arguments)
            words.push_back(argument.toLocal8Bit());
        std::vector<char *> argv;
        for (QByteArray &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, FOutput.handle(), 1);
        posix_spawn_file_actions_adddup2(&actions, FOutput.handle(), 2);
        const int started = posix_spawnp(&FPid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (started != 0)
            FPid = 0;
        FStatus = -1;
        return started == 0;
    }

    pid_t Pid() const { return FPid; }

    // True while the program runs.
    bool Running()
    {
        if (!FPid || FStatus >= 0)
            return false;
        int status = 0;
        if (waitpid(FPid, &status, WNOHANG) == FPid)
            FStatus = status;
        return FStatus < 0;
    }

    // Waits up to `timeoutMs` for the end; true when it ended. The process's descriptor becomes
    // readable when it ends, so the wait ends with it.
    bool Wait(int timeoutMs)
    {
        if (!Running())
            return FPid != 0;
        const int process = int(::syscall(SYS_pidfd_open, FPid, 0));
        if (process < 0)
            return false;
        pollfd ended{process, POLLIN, 0};
        const QDeadlineTimer deadline(timeoutMs);
        while (Running() && !deadline.hasExpired())
            ::poll(&ended, 1, int(deadline.remainingTime()));
        ::close(process);
        return !Running() && FPid != 0;
    }

    // True when the program ended by itself with exit code 0.
    bool Succeeded() const { return FStatus >= 0 && WIFEXITED(FStatus) && WEXITSTATUS(FStatus) == 0; }
    int ExitCode() const { return FStatus >= 0 && WIFEXITED(FStatus) ? WEXITSTATUS(FStatus) : -1; }

    // What it wrote to its standard output and error.
    QByteArray Output()
    {
        FOutput.seek(0);
        return FOutput.readAll();
    }

    // Ends it with `signal` (a stopped program is woken first) and collects it.
    void Kill(int signal = SIGKILL)
    {
        if (!Running())
            return;
        ::kill(FPid, signal);
        ::kill(FPid, SIGCONT);
        if (!Wait(5000)) {
            ::kill(FPid, SIGKILL);
            Wait(2000);
        }
    }

    // Runs a program to its end; true on exit code 0. `output` gets what it wrote.
    static bool Run(const QString &program, const QStringList &arguments, int timeoutMs = 10000,
                    QByteArray *output = nullptr)
    {
        SpawnedProcess process;
        if (!process.Start(program, arguments))
            return false;
        const bool ended = process.Wait(timeoutMs);
        if (output)
            *output = process.Output();
        return ended && process.Succeeded();
    }

private:
    pid_t FPid = 0;
    int FStatus = -1;
    QTemporaryFile FOutput;
};
