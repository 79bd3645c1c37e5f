#pragma once

#include <QString>

// The print server's word on its default printer, asked over a connection of our own with time
// limits: through the library's shared connection a server that is down reads as "no default
// printer", and one that hangs holds the caller for as long as it hangs.
class TPrintServer {
public:
    // How long the server may take to answer, in ms.
    static constexpr int Timeout = 900;

    enum TState {
        psReady,        // the default printer takes jobs
        psUnreachable,  // nothing took the connection; Reason says why
        psSilent,       // connected, but no answer in time
        psNoDefault,    // the server answered: no default printer is set up
        psFailed,       // the server answered with an error; Reason is its text
        psStopped,      // the default printer is stopped: a job would wait in its queue
        psNotAccepting, // the default printer's queue refuses jobs
    };

    struct TAnswer {
        TState State = psSilent;
        QString Printer; // the default printer's name, once the server has named it
        QString Reason;
    };

    // Asks the server the calling thread would ask. Holds the caller for at most `timeoutMs`; the
    // question goes on a thread of its own, since a hung server may keep that thread for good.
    static TAnswer AskDefaultPrinter(int timeoutMs = Timeout);
};
