#include "Utf8Text.h"

namespace tonegarth
{
namespace
{
/** The well-formed multi-byte sequences: lead bytes, length and the range of
    the second byte; every later byte is 80..BF. The narrowed second-byte
    ranges keep out overlong forms, surrogates and code points above
    U+10FFFF; lead bytes C0, C1 and F5..FF never occur. */
struct Sequence
{
    unsigned char firstLead, lastLead;
    size_t length;
    unsigned char lowSecond, highSecond;
};

constexpr Sequence sequences[] {
    { 0xc2, 0xdf, 2, 0x80, 0xbf },
    { 0xe0, 0xe0, 3, 0xa0, 0xbf },
    { 0xe1, 0xec, 3, 0x80, 0xbf },
    { 0xed, 0xed, 3, 0x80, 0x9f },
    { 0xee, 0xef, 3, 0x80, 0xbf },
    { 0xf0, 0xf0, 4, 0x90, 0xbf },
    { 0xf1, 0xf3, 4, 0x80, 0xbf },
    { 0xf4, 0xf4, 4, 0x80, 0x8f },
};

const Sequence* sequenceStartingWith (unsigned char lead) noexcept
{
    for (const auto& s : sequences)
        if (lead >= s.firstLead && lead <= s.lastLead)
            return &s;

    return nullptr;
}
} // namespace

bool isStrictUtf8Text (std::string_view bytes) noexcept
{
    const auto size = bytes.size();

    for (size_t i = 0; i < size;)
    {
        const auto lead = (unsigned char) bytes[i];

        if (lead == 0)
            return false;

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        const auto* sequence = sequenceStartingWith (lead);

        if (sequence == nullptr || size - i < sequence->length)
            return false;

        const auto second = (unsigned char) bytes[i + 1];

        if (second < sequence->lowSecond || second > sequence->highSecond)
            return false;

        for (size_t k = 2; k < sequence->length; ++k)
            if (((unsigned char) bytes[i + k] & 0xc0) != 0x80)
                return false;

        i += sequence->length;
    }

    return true;
}
} // namespace tonegarth
