#version 440

// The share of this pixel's square that a piece of a fill covers, exactly,
// from the piece's corners in device pixels around the pixel's centre: the
// integral along each edge, over the rows of the square it passes, of the
// part of the square to the right of it. An outline that does not cross
// itself covers each point of the plane once or not at all, so the sum is
// the area inside it, bent inwards or not, for a pixel of one edge, of a
// corner or of a bar thinner than a pixel alike. No branches: a software
// rasterizer runs every branch for every pixel anyway.

// CORNERS (6, 8 or 12): the corners a piece of this variant has; a piece of
// fewer repeats its last one.
#ifndef CORNERS
#define CORNERS 8
#endif

layout(location = 0) flat in vec4 vCorners01;
layout(location = 1) flat in vec4 vCorners23;
layout(location = 2) flat in vec4 vCorners45;
#if CORNERS >= 8
layout(location = 3) flat in vec4 vCorners67;
#endif
#if CORNERS == 12
layout(location = 4) flat in vec4 vCorners89;
layout(location = 5) flat in vec4 vCorners1011;
#endif
layout(location = 6) flat in vec4 vColor;
// This pixel's centre, in the corners' device pixels.
layout(location = 7) noperspective in vec2 vPixel;

layout(location = 0) out vec4 fragColor;

// The integral of clamp(x, -1/2, 1/2), and for edges from a to b, over the
// rows of the square each passes, the area between it and the square's right
// side, signed by its direction; for four edges at once, and for two.
#define COVERAGE_FUNCTIONS(T, B)                                                                   \
    T rampIntegral(T x)                                                                            \
    {                                                                                              \
        T a = abs(x);                                                                              \
        return mix(0.5 * a - 0.125, 0.5 * x * x, lessThanEqual(a, T(0.5)));                        \
    }                                                                                              \
    T edgeAreas(T ax, T ay, T bx, T by)                                                            \
    {                                                                                              \
        T ex = bx - ax;                                                                            \
        T ey = by - ay;                                                                            \
        T ya = clamp(ay, -0.5, 0.5);                                                               \
        T yb = clamp(by, -0.5, 0.5);                                                               \
        T dy = yb - ya;                                                                            \
        /* Where the edge enters and leaves those rows (along a row: none). */                     \
        T slope = ex / mix(T(1.0), ey, notEqual(ey, T(0.0)));                                      \
        T xa = ax + (ya - ay) * slope;                                                             \
        T xb = ax + (yb - ay) * slope;                                                             \
        /* The mean of clamp(x) over the passage, by the integral; for an edge */                  \
        /* all but upright (or of no length), at its middle. */                                    \
        B upright = lessThanEqual(abs(ex), 1.0e-3 * abs(ey));                                      \
        T sloped = 0.5 * dy - (rampIntegral(xb) - rampIntegral(xa)) * ey / mix(ex, T(1.0), upright); \
        T straight = dy * (0.5 - clamp(0.5 * (xa + xb), -0.5, 0.5));                               \
        return mix(sloped, straight, upright);                                                     \
    }

COVERAGE_FUNCTIONS(vec4, bvec4)
COVERAGE_FUNCTIONS(vec2, bvec2)

void main()
{
    vec4 ax = vec4(vCorners01.x, vCorners01.z, vCorners23.x, vCorners23.z) - vPixel.x;
    vec4 ay = vec4(vCorners01.y, vCorners01.w, vCorners23.y, vCorners23.w) - vPixel.y;
#if CORNERS == 6
    vec4 c45 = vCorners45 - vPixel.xyxy;
    vec4 sum = edgeAreas(ax, ay, vec4(ax.yzw, c45.x), vec4(ay.yzw, c45.y));
    vec2 rest = edgeAreas(vec2(c45.x, c45.z), vec2(c45.y, c45.w), vec2(c45.z, ax.x),
                          vec2(c45.w, ay.x));
    float area = sum.x + sum.y + sum.z + sum.w + rest.x + rest.y;
#else
    vec4 ax1 = vec4(vCorners45.x, vCorners45.z, vCorners67.x, vCorners67.z) - vPixel.x;
    vec4 ay1 = vec4(vCorners45.y, vCorners45.w, vCorners67.y, vCorners67.w) - vPixel.y;
#if CORNERS == 8
    vec4 sum = edgeAreas(ax, ay, vec4(ax.yzw, ax1.x), vec4(ay.yzw, ay1.x)) +
               edgeAreas(ax1, ay1, vec4(ax1.yzw, ax.x), vec4(ay1.yzw, ay.x));
#else
    vec4 ax2 = vec4(vCorners89.x, vCorners89.z, vCorners1011.x, vCorners1011.z) - vPixel.x;
    vec4 ay2 = vec4(vCorners89.y, vCorners89.w, vCorners1011.y, vCorners1011.w) - vPixel.y;
    vec4 sum = edgeAreas(ax, ay, vec4(ax.yzw, ax1.x), vec4(ay.yzw, ay1.x)) +
               edgeAreas(ax1, ay1, vec4(ax1.yzw, ax2.x), vec4(ay1.yzw, ay2.x)) +
               edgeAreas(ax2, ay2, vec4(ax2.yzw, ax.x), vec4(ay2.yzw, ay.x));
#endif
    float area = sum.x + sum.y + sum.z + sum.w;
#endif
    float coverage = clamp(abs(area), 0.0, 1.0);
    fragColor = vColor * coverage;
}
