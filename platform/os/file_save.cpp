// What both systems' saves share.
#include "platform/os/file_save.h"

#include "platform/os/errors.h"

namespace qh::os {

// The base is initialised before the members, so the message reads place while it is still whole;
// the move comes last.
FileSaveError::FileSaveError(int code, std::string keptCopy, std::string place)
    : std::runtime_error(place.empty() ? systemErrorText(code) : place + ": " + systemErrorText(code)),
      code_(code),
      keptCopy_(std::move(keptCopy)),
      place_(std::move(place)) {}

}  // namespace qh::os
