/*
 * Gives the engine small float vectors and colours with exact equality, plus helpers for angles
 * and blending.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;

// Wraps an angle in degrees into (-180, 180], the range every shortest-way turn works in.
inline float WrapAngle(float degrees) {
    // fmod keeps the sign and leaves (-360, 360), so one correction is enough: 270 becomes -90,
    // and -180 becomes 180.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f)
        a -= 360.0f;
    else if (a <= -180.0f)
        a += 360.0f;
    return a;
}

// t is not clamped: Lerp(0, 10, 1.5) gives 15, past the end.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace engine
