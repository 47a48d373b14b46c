#pragma once
// Handing a web address to the desktop, which opens it in the default browser.

#include <QString>

namespace qh::shell {

// Whether the text is an http or https address, the only kind handed over.
bool isWebAddress(const QString& url);

// Opens the address with the desktop's default action. The result is not looked
// at: when nothing opens, the program shows nothing. Anything that is not an http
// or https address is not handed over (the program opens only its own constant
// addresses; this keeps anything else from reaching the desktop's file handlers).
void openWebAddress(const QString& url);

}  // namespace qh::shell
