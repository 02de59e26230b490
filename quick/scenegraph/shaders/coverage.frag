#version 440

// The share of this pixel that a convex piece of a fill covers, from the
// distance of the pixel to each of the piece's edges in device pixels: each
// edge function's gradient in window coordinates gives its line there, under
// any transform and device pixel ratio. A pixel that one edge crosses is
// covered by the exact area of the pixel square on the inside of that line;
// one that two or more edges cross (a corner, a bar thinner than a pixel), by
// the exact area of the square clipped by each of their lines.

layout(location = 0) in vec4 vEdges0123;
layout(location = 1) in vec4 vEdges4567;
layout(location = 2) in vec4 vColor;

layout(location = 0) out vec4 fragColor;

// The area of the unit square around the pixel's centre on the inside of a
// line at distance d from the centre (positive: the centre is inside) with
// unit normal n: the square's extent along n is a trapezoid of widths
// max(|n.x|, |n.y|) and min(|n.x|, |n.y|).
float halfPlaneCoverage(float d, vec2 n)
{
    vec2 a = abs(n);
    float big = max(a.x, a.y);
    float small = min(a.x, a.y);
    float u = d + 0.5 * (big + small);
    if (u <= 0.0)
        return 0.0;
    if (u >= big + small)
        return 1.0;
    if (u < small)
        return u * u / (2.0 * big * small);
    if (u > big) {
        float v = big + small - u;
        return 1.0 - v * v / (2.0 * big * small);
    }
    return (u - 0.5 * small) / big;
}

void main()
{
    float e[8] = float[8](vEdges0123.x, vEdges0123.y, vEdges0123.z, vEdges0123.w,
                          vEdges4567.x, vEdges4567.y, vEdges4567.z, vEdges4567.w);
    vec2 g[8];
    bool crosses[8];
    float coverage = 1.0;
    int crossing = 0;
    for (int i = 0; i < 8; ++i) {
        // Item units per device pixel step: the line's gradient. An edge that
        // never limits (internal, unused) has none, and a distance far inside.
        g[i] = vec2(dFdx(e[i]), dFdy(e[i]));
        float inv = inversesqrt(max(dot(g[i], g[i]), 1.0e-30));
        float d = e[i] * inv;
        vec2 n = g[i] * inv;
        float reach = 0.5 * (abs(n.x) + abs(n.y));
        crosses[i] = abs(d) < reach;
        if (d <= -reach)
            coverage = 0.0;
        else if (crosses[i]) {
            crossing += 1;
            coverage *= halfPlaneCoverage(d, n);
        }
    }
    if (crossing >= 2 && coverage > 0.0) {
        // The square, clipped by every line that crosses it; each clip of a
        // convex polygon adds at most a corner.
        vec2 poly[12];
        vec2 next[12];
        poly[0] = vec2(-0.5, -0.5);
        poly[1] = vec2(0.5, -0.5);
        poly[2] = vec2(0.5, 0.5);
        poly[3] = vec2(-0.5, 0.5);
        int n = 4;
        for (int i = 0; i < 8; ++i) {
            if (!crosses[i])
                continue;
            int m = 0;
            for (int k = 0; k < 12; ++k) {
                if (k >= n)
                    break;
                vec2 c = poly[k];
                vec2 p = poly[k == 0 ? n - 1 : k - 1];
                float fc = e[i] + dot(g[i], c);
                float fp = e[i] + dot(g[i], p);
                if ((fc >= 0.0) != (fp >= 0.0) && m < 12) {
                    next[m] = p + (c - p) * (fp / (fp - fc));
                    m += 1;
                }
                if (fc >= 0.0 && m < 12) {
                    next[m] = c;
                    m += 1;
                }
            }
            for (int k = 0; k < 12; ++k) {
                if (k >= m)
                    break;
                poly[k] = next[k];
            }
            n = m;
        }
        float area = 0.0;
        for (int k = 0; k < 12; ++k) {
            if (k >= n)
                break;
            vec2 a = poly[k];
            vec2 b = poly[k + 1 < n ? k + 1 : 0];
            area += a.x * b.y - a.y * b.x;
        }
        coverage = clamp(0.5 * abs(area), 0.0, 1.0);
    }
    fragColor = vColor * coverage;
}
