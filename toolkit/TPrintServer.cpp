#include "TPrintServer.h"

#include "TCupsLibrary.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Shared with the asking thread, which may outlive the question.
struct TPending {
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false;
    TPrintServer::TAnswer Answer;
};

TPrintServer::TAnswer Ask(const TCupsLibrary &cups, const std::string &server, int port, int timeoutMs)
{
    TPrintServer::TAnswer answer;
    http_t *http = cups.Connect(server.c_str(), port, nullptr, AF_UNSPEC, cups.Encryption(), 1, timeoutMs, nullptr);
    if (!http) {
        answer.State = TPrintServer::psUnreachable;
        answer.Reason = QString::fromLocal8Bit(std::strerror(errno));
        return answer;
    }
    // Gives up on a server that took the connection but does not answer.
    bool silent = false;
    cups.SetTimeout(
        http, timeoutMs / 1000.0,
        [](http_t *, void *data) {
            *static_cast<bool *>(data) = true;
            return 0;
        },
        &silent);
    cups_dest_t *dest = cups.GetNamedDest(http, nullptr, nullptr);
    const ipp_status_t status = cups.LastError();
    if (!dest) {
        // After a silent server the library reports no default printer as well.
        if (silent)
            answer.State = TPrintServer::psSilent;
        else if (status == IPP_STATUS_ERROR_NOT_FOUND || status == IPP_STATUS_OK)
            answer.State = TPrintServer::psNoDefault;
        else {
            answer.State = TPrintServer::psFailed;
            answer.Reason = QString::fromUtf8(cups.LastErrorString());
        }
    } else {
        answer.Printer = QString::fromUtf8(dest->name);
        const char *state = cups.GetOption("printer-state", dest->num_options, dest->options);
        const char *accepting = cups.GetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
        if (state && std::strcmp(state, "5") == 0)
            answer.State = TPrintServer::psStopped;
        else if (accepting && std::strcmp(accepting, "false") == 0)
            answer.State = TPrintServer::psNotAccepting;
        else
            answer.State = TPrintServer::psReady;
        cups.FreeDests(1, dest);
    }
    cups.Close(http);
    return answer;
}

} // namespace

TPrintServer::TAnswer TPrintServer::AskDefaultPrinter(int timeoutMs)
{
    const TCupsLibrary *cups = TCupsLibrary::Get();
    if (!cups)
        return {psUnreachable, QString(), TCupsLibrary::LoadError()};
    auto pending = std::make_shared<TPending>();
    // Read here: the library keeps the server's name per thread, from the environment and the
    // client settings or as this thread set it.
    const std::string server = cups->Server();
    const int port = cups->Port();
    std::thread([pending, cups, server, port, timeoutMs] {
        TAnswer answer = Ask(*cups, server, port, timeoutMs);
        const std::lock_guard<std::mutex> hold(pending->Lock);
        pending->Answer = std::move(answer);
        pending->Finished = true;
        pending->Done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> hold(pending->Lock);
    // The thread's own limits apply to each step separately; this one to the whole question.
    if (!pending->Done.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return pending->Finished; }))
        return {};
    return pending->Answer;
}
