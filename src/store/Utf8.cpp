#include "store/Utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

qsizetype DecodeUtf8(const char* in, qsizetype n, char16_t* out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(in);
    const auto* const end = p + n;
    char16_t* o = out;
    const auto follows = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (p < end) {
        const unsigned b = *p;
        if (b < 0x80) {
#if defined(__SSE2__)
            // A run of ASCII, widened sixteen bytes at a time. The stores may
            // run past the run's end: they stay within out, which has a
            // character of room for every byte not yet read.
            const __m128i zero = _mm_setzero_si128();
            while (end - p >= 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, zero));
                const int high = _mm_movemask_epi8(v);
                const int ascii = high == 0 ? 16 : __builtin_ctz(static_cast<unsigned>(high));
                p += ascii;
                o += ascii;
                if (ascii < 16)
                    break;
            }
            if (p < end && *p < 0x80)
                *o++ = *p++;
#else
            *o++ = char16_t(b);
            ++p;
#endif
            continue;
        }
        const qsizetype left = end - p;
        if (b < 0xC2) // a continuation byte, or the lead of an overlong form
            return -1;
        if (b < 0xE0) {
            if (left < 2 || !follows(p[1]))
                return -1;
            *o++ = char16_t(((b & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
            continue;
        }
        if (b < 0xF0) {
            // Japanese text is runs of three-byte characters: taken in one loop.
            do {
                const unsigned lead = *p;
                if (end - p < 3 || !follows(p[1]) || !follows(p[2]))
                    return -1;
                // E0 needs A0 or more (else overlong); ED below A0 (else a surrogate).
                if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] >= 0xA0))
                    return -1;
                *o++ = char16_t(((lead & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
                p += 3;
            } while (p < end && (*p & 0xF0) == 0xE0);
            continue;
        }
        if (b < 0xF5) {
            if (left < 4 || !follows(p[1]) || !follows(p[2]) || !follows(p[3]))
                return -1;
            // F0 needs 90 or more (else overlong); F4 below 90 (else past U+10FFFF).
            if ((b == 0xF0 && p[1] < 0x90) || (b == 0xF4 && p[1] >= 0x90))
                return -1;
            const unsigned c =
                ((b & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
            *o++ = char16_t(0xD800 + ((c - 0x10000) >> 10));
            *o++ = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
            p += 4;
            continue;
        }
        return -1;
    }
    return o - out;
}
