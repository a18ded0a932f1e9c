#pragma once

#include <string>

namespace game {

// The on-screen forms of score and money. One unit of either is shown as one thousand.

// "#,#" then ",000": 1234 reads "1,234,000" ("$1,234,000" with the icon). The value is first
// taken to 7 significant digits, as a float prints, then rounded to a whole number with halves
// away from zero, as the number formatter rounds its digits; a value that rounds to 0 reads
// "0" ("$0"), with no sign and no thousands. NaN and infinities read "NaN,000",
// "Infinity,000", "-Infinity,000".
std::string ScoreText(float value, bool haveIcon);

// Units below 1000 as "850K" (up to 7 significant digits), thousands as "1.23M", millions as
// "2.5B", the quotient rounded to 2 decimals with halves to even.
std::string MoneyText(float value);

} // namespace game
