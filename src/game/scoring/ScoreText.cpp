#include "game/scoring/ScoreText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace game {

namespace {

// Names the number formatter gives the values that have no digits.
std::string NonFiniteName(double value) {
    if (std::isnan(value))
        return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The digits of |value| rounded to a whole number, after first taking it to 7 significant
// digits; empty when that is 0.
std::string WholeDigits(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6e", std::fabs(static_cast<double>(value)));
    // "d.dddddde+XX": seven significant digits and the power of ten of the first one.
    std::string significant = std::string(1, buffer[0]) + std::string(buffer + 2, 6);
    const int exponent = std::atoi(buffer + 9);

    std::string digits;
    char next = '0';
    if (exponent >= 6) {
        digits = significant + std::string(static_cast<std::size_t>(exponent - 6), '0');
    } else if (exponent >= -1) {
        const auto whole = static_cast<std::size_t>(exponent + 1);
        digits = significant.substr(0, whole);
        next = significant[whole];
    }
    if (next >= '5')
        Increment(digits);
    return digits.find_first_not_of('0') == std::string::npos ? std::string() : digits;
}

std::string GroupThousands(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// The general number form: the shortest of fixed and scientific notation with up to
// `precision` significant digits, no trailing zeros, exponents written "E+07".
std::string GeneralForm(double value, int precision) {
    if (!std::isfinite(value))
        return NonFiniteName(value);
    if (value == 0)
        return "0"; // -0 too
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    std::string text = buffer;
    if (const auto e = text.find('e'); e != std::string::npos)
        text[e] = 'E';
    return text;
}

// Math.Round(value, 2) with halves to even; values too large to have decimals stay as they are.
double RoundTwoDecimals(double value) {
    if (!(std::fabs(value) < 1e16))
        return value;
    return std::nearbyint(value * 100.0) / 100.0;
}

std::string Scaled(float value, float divisor, const char* unit) {
    const float quotient = value / divisor;
    return GeneralForm(RoundTwoDecimals(static_cast<double>(quotient)), 15) + unit;
}

} // namespace

std::string ScoreText(float value, bool haveIcon) {
    const std::string icon = haveIcon ? "$" : "";
    if (!std::isfinite(value))
        return icon + NonFiniteName(value) + ",000";
    const std::string digits = WholeDigits(value);
    // Nothing is nothing: "$0", where the bare pattern would leave ",000" with no digit.
    if (digits.empty())
        return icon + "0";
    return icon + (value < 0 ? "-" : "") + GroupThousands(digits) + ",000";
}

std::string MoneyText(float value) {
    if (value < 1000)
        return GeneralForm(static_cast<double>(value), 7) + "K";
    if (value < 1000000)
        return Scaled(value, 1000.0f, "M");
    return Scaled(value, 1000000.0f, "B");
}

} // namespace game
