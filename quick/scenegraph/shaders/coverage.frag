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
// Of each edge: x per y along it, and y per x (0 for one all but upright).
layout(location = 8) flat in vec4 vEdges01;
layout(location = 9) flat in vec4 vEdges23;
layout(location = 10) flat in vec4 vEdges45;
#if CORNERS >= 8
layout(location = 11) flat in vec4 vEdges67;
#endif
#if CORNERS == 12
layout(location = 12) flat in vec4 vEdges89;
layout(location = 13) flat in vec4 vEdges1011;
#endif

layout(location = 0) out vec4 fragColor;

// For edges from a to b (b's y given), over the rows of the square each
// passes, the area between it and the square's right side, signed by its
// direction; for four edges at once, and for two. Over the passage, from x_a
// to x_b, the mean of clamp(x, -1/2, 1/2) is exactly the trapezoid's
// (c_a + c_b) / 2 (c the clamped x) plus (o_a + o_b)(c_b - c_a) / 2 over the
// passage's width (o what the clamp cut off), which is 0 unless the passage
// crosses a kink of the clamp. The width is the height times x per y: the
// height over the width is y per x. An edge all but upright (y per x given
// as 0) passes less than a thousandth of a pixel across, so what it leaves
// out is as small.
#define COVERAGE_FUNCTIONS(T)                                                                      \
    T edgeAreas(T ax, T ay, T by, T xPerY, T yPerX)                                                \
    {                                                                                              \
        T ya = clamp(ay, -0.5, 0.5);                                                               \
        T yb = clamp(by, -0.5, 0.5);                                                               \
        T dy = yb - ya;                                                                            \
        /* Where the edge enters and leaves those rows (along a row: none). */                     \
        T xa = ax + (ya - ay) * xPerY;                                                             \
        T xb = ax + (yb - ay) * xPerY;                                                             \
        T ca = clamp(xa, -0.5, 0.5);                                                               \
        T cb = clamp(xb, -0.5, 0.5);                                                               \
        return dy * (0.5 - 0.5 * (ca + cb)) - 0.5 * ((xa - ca) + (xb - cb)) * (cb - ca) * yPerX;   \
    }

COVERAGE_FUNCTIONS(vec4)
COVERAGE_FUNCTIONS(vec2)

void main()
{
    vec4 ax = vec4(vCorners01.x, vCorners01.z, vCorners23.x, vCorners23.z) - vPixel.x;
    vec4 ay = vec4(vCorners01.y, vCorners01.w, vCorners23.y, vCorners23.w) - vPixel.y;
    vec4 xPerY = vec4(vEdges01.x, vEdges01.z, vEdges23.x, vEdges23.z);
    vec4 yPerX = vec4(vEdges01.y, vEdges01.w, vEdges23.y, vEdges23.w);
#if CORNERS == 6
    vec4 c45 = vCorners45 - vPixel.xyxy;
    vec4 sum = edgeAreas(ax, ay, vec4(ay.yzw, c45.y), xPerY, yPerX);
    vec2 rest = edgeAreas(vec2(c45.x, c45.z), vec2(c45.y, c45.w), vec2(c45.w, ay.x),
                          vec2(vEdges45.x, vEdges45.z), vec2(vEdges45.y, vEdges45.w));
    float area = sum.x + sum.y + sum.z + sum.w + rest.x + rest.y;
#else
    vec4 ax1 = vec4(vCorners45.x, vCorners45.z, vCorners67.x, vCorners67.z) - vPixel.x;
    vec4 ay1 = vec4(vCorners45.y, vCorners45.w, vCorners67.y, vCorners67.w) - vPixel.y;
    vec4 xPerY1 = vec4(vEdges45.x, vEdges45.z, vEdges67.x, vEdges67.z);
    vec4 yPerX1 = vec4(vEdges45.y, vEdges45.w, vEdges67.y, vEdges67.w);
#if CORNERS == 8
    vec4 sum = edgeAreas(ax, ay, vec4(ay.yzw, ay1.x), xPerY, yPerX) +
               edgeAreas(ax1, ay1, vec4(ay1.yzw, ay.x), xPerY1, yPerX1);
#else
    vec4 ax2 = vec4(vCorners89.x, vCorners89.z, vCorners1011.x, vCorners1011.z) - vPixel.x;
    vec4 ay2 = vec4(vCorners89.y, vCorners89.w, vCorners1011.y, vCorners1011.w) - vPixel.y;
    vec4 xPerY2 = vec4(vEdges89.x, vEdges89.z, vEdges1011.x, vEdges1011.z);
    vec4 yPerX2 = vec4(vEdges89.y, vEdges89.w, vEdges1011.y, vEdges1011.w);
    vec4 sum = edgeAreas(ax, ay, vec4(ay.yzw, ay1.x), xPerY, yPerX) +
               edgeAreas(ax1, ay1, vec4(ay1.yzw, ay2.x), xPerY1, yPerX1) +
               edgeAreas(ax2, ay2, vec4(ay2.yzw, ay.x), xPerY2, yPerX2);
#endif
    float area = sum.x + sum.y + sum.z + sum.w;
#endif
    float coverage = clamp(abs(area), 0.0, 1.0);
    fragColor = vColor * coverage;
}
