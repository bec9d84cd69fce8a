/*
 * Checks isStrictUtf8Text against a table of byte strings, each paired with the answer it must
 * give. Well-formed text up to the highest code point passes. NUL bytes, overlong forms,
 * surrogates, code points above U+10FFFF, bytes that never start a sequence, cut-off sequences and
 * broken continuations fail. A second test puts three rejected sequences at the start, the end and
 * the middle of 4000 ASCII bytes, so a check that reads only part of the text would be caught.
 */
#include "Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace tonegarth
{
namespace
{
using namespace std::string_view_literals;

struct Utf8Case
{
    const char* what;
    // The sv literals keep their full length, so the NUL cases really hold a zero byte; a plain C
    // string would end just before it.
    std::string_view bytes;
    bool accepted;
};

const Utf8Case utf8Cases[] {
    { "empty", ""sv, true },
    { "ASCII", "Tonegarth/--x y"sv, true },
    { "highest ASCII", "\x7f"sv, true },
    { "lowest two-byte", "\xc2\x80"sv, true },
    { "highest two-byte", "\xdf\xbf"sv, true },
    { "lowest three-byte", "\xe0\xa0\x80"sv, true },
    { "last before the surrogates", "\xed\x9f\xbf"sv, true },
    { "first after the surrogates", "\xee\x80\x80"sv, true },
    { "highest three-byte", "\xef\xbf\xbf"sv, true },
    { "lowest four-byte", "\xf0\x90\x80\x80"sv, true },
    { "highest code point", "\xf4\x8f\xbf\xbf"sv, true },
    { "byte order mark before XML", "\xef\xbb\xbf<a/>"sv, true },
    { "mixed text", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb8 \xc2\xb7"sv, true },

    { "NUL", "\0"sv, false },
    { "NUL inside text", "a\0b"sv, false },
    { "overlong NUL", "\xc0\x80"sv, false },
    { "overlong two-byte", "\xc1\xbf"sv, false },
    { "overlong three-byte", "\xe0\x9f\xbf"sv, false },
    { "overlong three-byte NUL", "\xe0\x80\x80"sv, false },
    { "overlong four-byte", "\xf0\x8f\xbf\xbf"sv, false },
    { "first surrogate", "\xed\xa0\x80"sv, false },
    { "last surrogate", "\xed\xbf\xbf"sv, false },
    { "above U+10FFFF", "\xf4\x90\x80\x80"sv, false },
    { "lead byte F5", "\xf5\x80\x80\x80"sv, false },
    { "byte FE", "\xfe"sv, false },
    { "byte FF", "\xff"sv, false },
    { "stray continuation byte", "a\x80"sv, false },
    { "two-byte cut off", "a\xc3"sv, false },
    { "three-byte cut off", "\xe2\x82"sv, false },
    { "four-byte cut off", "\xf0\x9f\x8e"sv, false },
    { "bad second byte", "\xe2\x28\xa1"sv, false },
    { "continuation replaced by ASCII", "\xe2\x82" "A"sv, false },
    { "continuation replaced by a lead byte", "\xc3\xc3\xa9"sv, false },
    { "last continuation replaced by a lead byte", "\xf0\x9f\x8e\xc3\xa9"sv, false },
};
} // namespace

TEST (Utf8Text, AcceptsOnlyWellFormedTextWithoutNul)
{
    // EXPECT rather than ASSERT, so every row runs, and each failure names its row.
    for (const auto& c : utf8Cases)
        EXPECT_EQ (isStrictUtf8Text (c.bytes), c.accepted) << c.what;
}

TEST (Utf8Text, ChecksEveryCharacterOfALongText)
{
    const std::string valid (4000, 'A');
    EXPECT_TRUE (isStrictUtf8Text (valid));

    for (const auto bad : { "\xc0\x80"sv, "\xed\xa0\x80"sv, "\xe2\x82"sv })
    {
        EXPECT_FALSE (isStrictUtf8Text (std::string (bad) + valid));
        // At the end, the cut-off sequence is truncated text. In the middle it is followed by 'A',
        // which makes it the table's continuation replaced by ASCII case.
        EXPECT_FALSE (isStrictUtf8Text (valid + std::string (bad)));
        EXPECT_FALSE (isStrictUtf8Text (valid + std::string (bad) + valid));
    }
}
} // namespace tonegarth
