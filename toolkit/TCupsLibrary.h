#pragma once

#include <QString>
#include <cups/cups.h>

// The print server's client library, loaded the first time something prints instead of when the
// program starts: it brings some twenty libraries of its own (encryption, Kerberos, service
// discovery) whose mapping cost every start about 2.5 ms before main, for a print that most
// sessions never make. Qt's print plugin loads the same library, so both share its state.
class TCupsLibrary {
public:
    // The library's functions; nullptr when it cannot be loaded (LoadError says why).
    static const TCupsLibrary *Get();
    static QString LoadError();

    decltype(&::cupsServer) Server = nullptr;
    decltype(&::cupsSetServer) SetServer = nullptr;
    decltype(&::ippPort) Port = nullptr;
    decltype(&::ippSetPort) SetPort = nullptr;
    decltype(&::cupsEncryption) Encryption = nullptr;
    decltype(&::httpConnect2) Connect = nullptr;
    decltype(&::httpSetTimeout) SetTimeout = nullptr;
    decltype(&::httpClose) Close = nullptr;
    decltype(&::cupsGetNamedDest) GetNamedDest = nullptr;
    decltype(&::cupsGetOption) GetOption = nullptr;
    decltype(&::cupsFreeDests) FreeDests = nullptr;
    decltype(&::cupsLastError) LastError = nullptr;
    decltype(&::cupsLastErrorString) LastErrorString = nullptr;

    // The calling thread's last status, IPP_STATUS_OK where the library is missing (the job's
    // own result then says whether it went).
    static ipp_status_t LastStatus();
    static QString LastStatusText();
};
