#pragma once

// Runs of right-to-left letters for the box's tests of mixed directions.

#include <QString>

// `letters` Hebrew letters, cycling through the alphabet.
inline QString HebrewRun(int letters)
{
    QString run;
    for (int k = 0; k < letters; ++k)
        run += QChar(0x05d0 + k % 27);
    return run;
}

// `letters` Arabic letters, cycling through twenty of them.
inline QString ArabicRun(int letters)
{
    QString run;
    for (int k = 0; k < letters; ++k)
        run += QChar(0x0628 + k % 20);
    return run;
}
