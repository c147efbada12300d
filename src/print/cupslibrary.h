#pragma once
// libcups, loaded when the first job is printed instead of when the program starts: with
// the libraries it brings along (TLS, Kerberos, service discovery) it would cost every
// start a good part of its time, for a command most sessions never use.

#include <cups/cups.h>

namespace cablecalc {

// The functions of libcups the text printer calls, with their own signatures.
struct CupsLibrary {
    decltype(&cupsGetNamedDest) getNamedDest;
    decltype(&cupsFreeDests) freeDests;
    decltype(&cupsCopyDestInfo) copyDestInfo;
    decltype(&cupsFreeDestInfo) freeDestInfo;
    decltype(&cupsLastErrorString) lastErrorString;
    decltype(&cupsCreateDestJob) createDestJob;
    decltype(&cupsCancelDestJob) cancelDestJob;
    decltype(&cupsStartDestDocument) startDestDocument;
    decltype(&cupsWriteRequestData) writeRequestData;
    decltype(&cupsFinishDestDocument) finishDestDocument;
};

// The library, loaded on the first call. Fails with cablecalc::Error when it cannot be
// loaded; a later call tries again.
const CupsLibrary& cupsLibrary();

}  // namespace cablecalc
