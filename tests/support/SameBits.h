#pragma once

#include <cmath>
#include <cstring>

namespace tonegarth::test
{
/** Bit for bit, except that any NaN matches any NaN: when both operands of
    an addition are NaN, which one's sign and payload come out depends on the
    operand order the compiler picks, which the source does not fix (seen
    between a ThreadSanitizer build and a release build of the same lines). */
inline bool sameBits (float a, float b)
{
    return (std::isnan (a) && std::isnan (b)) || std::memcmp (&a, &b, sizeof (float)) == 0;
}
} // namespace tonegarth::test
