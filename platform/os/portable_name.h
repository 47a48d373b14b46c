#pragma once
// Names a phone's FAT memory card and Windows can hold. Packages renamed here
// end up on such cards, so a name Linux would take but they would not is
// refused as the original platform refuses it: code 3, "Invalid filename".

#include <string_view>

namespace qh::os {

// Whether `name` (one name, no folder) avoids what FAT and Windows refuse: the
// characters \ / : * ? " < > |, bytes below 0x20, a trailing dot or space, and
// the device names (isReservedDeviceName).
// Works on the bytes of any encoding in which ASCII bytes stand only for ASCII
// characters (UTF-8, as file names are kept on Linux).
bool isPortableFileName(std::string_view name);

// Whether Windows takes `name` for a device rather than a file: CON, PRN, AUX,
// NUL, COM1 to COM9 or LPT1 to LPT9 in any case, alone or before a dot ("nul.txt",
// "com1.tar.gz"); spaces before the dot are ignored as Windows ignores them.
bool isReservedDeviceName(std::string_view name);

// Whether two names are one name on FAT and Windows, which ignore the case of
// ASCII letters. Other characters are compared as bytes.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace qh::os
