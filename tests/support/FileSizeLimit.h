#pragma once

#include <csignal>
#include <sys/resource.h>

// Files of this process may grow to `bytes` only while it lives: a write beyond fails with
// EFBIG instead of ending the process, as a write to a full disk fails with ENOSPC. The limit
// cuts a write off wherever it falls, so it stands in for a disk that fills in the middle.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FSaved);
        FSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FSaved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FSignal);
    }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    rlimit FSaved{};
    void (*FSignal)(int) = nullptr;
};
