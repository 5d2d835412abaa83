#include "numtheory.h"

// (INT_MIN, -1) would overflow in the remainder step; no caller passes negative values.
int gcd(int a, int b) {
    while (b != 0) {
        const int r = a % b;  // truncating division: r has the sign of a, or is 0
        a = b;
        b = r;
    }
    return a;
}
