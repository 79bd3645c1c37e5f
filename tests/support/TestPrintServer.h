#pragma once

#include "SpawnedProcess.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>

// A print server of the test's own: its own configuration, spool and state folders and its own
// port on the loopback address, one cups-pdf queue as the default printer writing into Out.
// The server can be frozen (SIGSTOP) as a hung server is; whatever way the test ends, the
// server ends with it: the destructor thaws and stops it, and the kernel kills it should the
// test process die first.
class TestPrintServer {
public:
    ~TestPrintServer();

    // False when this machine has no print server or PDF queue driver to start.
    static bool Available();

    // Starts the server, with the default queue unless `withQueue` is false. Points the
    // environment's CUPS_SERVER (new threads and the commands below) and this thread's print
    // library at it until the object goes.
    bool Start(bool withQueue = true);
    // Stops the server; its port then takes no connections at all.
    void Stop();
    // Freezes and thaws the server process: a frozen server takes connections into its
    // backlog and never answers them. Freeze may be called from any thread.
    void Freeze();
    void Thaw();

    // Runs a print system command against this server, e.g. cupsreject with the queue.
    bool Command(const QString &program, const QStringList &arguments) const;
    // True once the queue holds no job.
    bool Idle() const;
    // How many jobs the queue has ever taken, finished or not.
    int JobsTaken() const;
    // The end of the server's error log, for a failure's message.
    QString Log() const;

    quint16 Port() const { return FPort; }
    QByteArray Address;
    QString Queue;
    QString Out;

private:
    QString Folder(const QString &sub) const { return FFolder.filePath(sub); }
    QString ConfigOfQueue() const;
    static void Write(const QString &file, const QString &text);

    QTemporaryDir FFolder;
    SpawnedProcess FServer;
    quint16 FPort = 0;
    std::atomic<bool> FFrozen{false};
    qint64 FPid = 0;
    QByteArray FSaved;
    bool FSavedSet = false;
    bool FEnvironmentSet = false;
};
