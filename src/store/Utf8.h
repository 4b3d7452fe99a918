#pragma once

#include <QtGlobal>

// Decodes n bytes of UTF-8 into UTF-16 at out, which has room for n
// characters (no character takes more units than it has bytes). Returns the
// characters written, or -1 when the bytes are not UTF-8 as RFC 3629 has it:
// a stray or missing continuation byte, an overlong form, a surrogate, a
// code point past U+10FFFF, or a character cut short at the end. Every valid
// input gives what QString::fromUtf8 gives, a BOM included; a question file's
// text is mostly ASCII, which goes sixteen bytes a step.
qsizetype DecodeUtf8(const char* in, qsizetype n, char16_t* out);
