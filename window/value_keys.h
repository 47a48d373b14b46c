#pragma once
// Which typed keys a header value's box takes: 序列号 only hexadecimal digits,
// App ID and 版本 ID only decimal ones; every box lets Backspace and the edit
// shortcuts (Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z) through. The main window's
// boxes and the folder window's cells keep the same rule.

#include "header/header_layout.h"

// The notice for a key the value's box drops; nullptr when it takes the key.
const char* refusedKeyNotice(qh::header::Member member, char32_t key);
