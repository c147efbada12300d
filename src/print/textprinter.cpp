#include "print/textprinter.h"

#include "core/error.h"
#include "print/cupslibrary.h"

#include <memory>
#include <string>

namespace cablecalc {
namespace {

struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsLibrary().freeDests(1, dest); }
};
struct InfoFree {
    void operator()(cups_dinfo_t* info) const { cupsLibrary().freeDestInfo(info); }
};

// What failed, with the scheduler's reason when it gave one.
std::string withReason(const std::string& what) {
    const char* why = cupsLibrary().lastErrorString();
    return why && *why ? what + ": " + why : what;
}

bool succeeded(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

}  // namespace

void printText(std::string_view text) {
    const CupsLibrary& cups = cupsLibrary();
    // The library's default connection goes to the scheduler the user's settings name;
    // the destination with no name is the default one.
    const std::unique_ptr<cups_dest_t, DestFree> dest(cups.getNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
    if (!dest) throw Error(NoDefaultPrinterText);
    const std::unique_ptr<cups_dinfo_t, InfoFree> info(cups.copyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    if (!info) throw Error(withReason("The default printer cannot be reached"));

    int job = 0;
    if (!succeeded(cups.createDestJob(CUPS_HTTP_DEFAULT, dest.get(), info.get(), &job, nullptr, 0, nullptr)))
        throw Error(withReason("The printer refused the print job"));

    // From here on a failure cancels the job begun.
    const auto cancel = [&](const std::string& message) {
        cups.cancelDestJob(CUPS_HTTP_DEFAULT, dest.get(), job);
        throw Error(message);
    };
    if (cups.startDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get(), job, nullptr, CUPS_FORMAT_TEXT, 0, nullptr,
                               1) != HTTP_STATUS_CONTINUE)
        cancel(withReason("The printer refused the document"));
    if (!text.empty() && cups.writeRequestData(CUPS_HTTP_DEFAULT, text.data(), text.size()) != HTTP_STATUS_CONTINUE) {
        const std::string message = withReason("Sending to the printer failed");
        cups.finishDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get());  // ends the request
        cancel(message);
    }
    if (!succeeded(cups.finishDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get())))
        cancel(withReason("Sending to the printer failed"));
}

}  // namespace cablecalc
