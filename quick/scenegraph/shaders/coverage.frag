#version 440

// The share of this pixel's square that a piece of a fill covers, exactly,
// from the piece's corners in device pixels around the pixel's centre: the
// integral along each edge, over the rows of the square it passes, of the
// part of the square to the right of it. An outline that does not cross
// itself covers each point of the plane once or not at all, so the sum is
// the area inside it, bent inwards or not, for a pixel of one edge, of a
// corner or of a bar thinner than a pixel alike. No branches: a software
// rasterizer runs every branch for every pixel anyway.

#ifndef CORNERS
#define CORNERS 8
#endif

layout(location = 0) in vec4 vCorners01;
layout(location = 1) in vec4 vCorners23;
layout(location = 2) in vec4 vCorners45;
layout(location = 3) in vec4 vCorners67;
#if CORNERS == 12
layout(location = 4) in vec4 vCorners89;
layout(location = 5) in vec4 vCorners1011;
#endif
layout(location = 6) flat in vec4 vColor;

layout(location = 0) out vec4 fragColor;

// The integral of clamp(x, -1/2, 1/2).
vec4 rampIntegral(vec4 x)
{
    vec4 a = abs(x);
    return mix(0.5 * a - 0.125, 0.5 * x * x, lessThanEqual(a, vec4(0.5)));
}

// Four edges from a to b at once: over the rows of the square each passes,
// the area between it and the square's right side, signed by its direction.
vec4 edgeAreas(vec4 ax, vec4 ay, vec4 bx, vec4 by)
{
    vec4 ex = bx - ax;
    vec4 ey = by - ay;
    vec4 ya = clamp(ay, -0.5, 0.5);
    vec4 yb = clamp(by, -0.5, 0.5);
    vec4 dy = yb - ya;
    // Where the edge enters and leaves those rows (an edge along a row
    // passes none).
    vec4 slope = ex / mix(vec4(1.0), ey, notEqual(ey, vec4(0.0)));
    vec4 xa = ax + (ya - ay) * slope;
    vec4 xb = ax + (yb - ay) * slope;
    // The mean of clamp(x) over the passage, by the integral; for an edge
    // all but upright, at its middle.
    bvec4 upright = lessThanEqual(abs(ex), 1.0e-3 * abs(ey)); // and edges of no length
    vec4 sloped = 0.5 * dy - (rampIntegral(xb) - rampIntegral(xa)) * ey /
                                 mix(ex, vec4(1.0), upright);
    vec4 straight = dy * (0.5 - clamp(0.5 * (xa + xb), -0.5, 0.5));
    return mix(sloped, straight, upright);
}

void main()
{
    vec4 a0 = vec4(vCorners01.x, vCorners01.z, vCorners23.x, vCorners23.z);
    vec4 a0y = vec4(vCorners01.y, vCorners01.w, vCorners23.y, vCorners23.w);
    vec4 a1 = vec4(vCorners45.x, vCorners45.z, vCorners67.x, vCorners67.z);
    vec4 a1y = vec4(vCorners45.y, vCorners45.w, vCorners67.y, vCorners67.w);
#if CORNERS == 8
    vec4 b0 = vec4(a0.yzw, a1.x);
    vec4 b0y = vec4(a0y.yzw, a1y.x);
    vec4 b1 = vec4(a1.yzw, a0.x);
    vec4 b1y = vec4(a1y.yzw, a0y.x);
    vec4 sum = edgeAreas(a0, a0y, b0, b0y) + edgeAreas(a1, a1y, b1, b1y);
#else
    vec4 a2 = vec4(vCorners89.x, vCorners89.z, vCorners1011.x, vCorners1011.z);
    vec4 a2y = vec4(vCorners89.y, vCorners89.w, vCorners1011.y, vCorners1011.w);
    vec4 b0 = vec4(a0.yzw, a1.x);
    vec4 b0y = vec4(a0y.yzw, a1y.x);
    vec4 b1 = vec4(a1.yzw, a2.x);
    vec4 b1y = vec4(a1y.yzw, a2y.x);
    vec4 b2 = vec4(a2.yzw, a0.x);
    vec4 b2y = vec4(a2y.yzw, a0y.x);
    vec4 sum = edgeAreas(a0, a0y, b0, b0y) + edgeAreas(a1, a1y, b1, b1y) +
               edgeAreas(a2, a2y, b2, b2y);
#endif
    float coverage = clamp(abs(sum.x + sum.y + sum.z + sum.w), 0.0, 1.0);
    fragColor = vColor * coverage;
}
