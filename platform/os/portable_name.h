#pragma once
// Names a phone's FAT memory card and Windows can hold. Packages renamed here
// end up on such cards, so a name Linux would take but they would not is
// refused as the original platform refuses it: code 3, "Invalid filename".

#include <string_view>

namespace qh::os {

// Whether `name` (one name, no folder) avoids what FAT and Windows refuse: the
// characters \ / : * ? " < > |, bytes below 0x20, and a trailing dot or space.
// Works on the bytes of any encoding in which ASCII bytes stand only for ASCII
// characters (UTF-8, as file names are kept on Linux).
bool isPortableFileName(std::string_view name);

}  // namespace qh::os
