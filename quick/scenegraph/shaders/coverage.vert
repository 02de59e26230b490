#version 440

// A corner of the rectangle around a piece of a fill, moved out by a device
// pixel, so that the rectangle covers every pixel the piece's antialiased
// edges touch under whatever transform the item is drawn with: a parent's
// scale or rotation changes the matrix, never the vertices. The rectangle
// runs along the piece's longest edge. Every corner of the rectangle carries
// the whole piece; for the fragment shader, the piece's corners projected
// into device pixels, the same at every corner of the rectangle (so passed
// flat, not interpolated: a software rasterizer interpolates every value for
// every pixel), and the rectangle's corner itself, which the rasterizer
// interpolates into each pixel's centre. A projection keeps edges straight,
// so that is exact under a perspective transform too.
//
// CORNERS (6, 8 or 12): the corners a piece of this variant has; a piece of
// fewer repeats its last one.

#ifndef CORNERS
#define CORNERS 8
#endif

layout(location = 0) in vec4 vertexCoord; // the piece's first corner, item units
layout(location = 1) in vec4 corners12;   // the next corners, two to an attribute
layout(location = 2) in vec4 corners34;
#if CORNERS == 6
// The last corner; z: the fill's slot in the colour table; w: which corner of
// the rectangle this is, 0 to 3. (So for the other variants.)
layout(location = 3) in vec4 corner5AndSlot;
#elif CORNERS == 8
layout(location = 3) in vec4 corners56;
layout(location = 4) in vec4 corner7AndSlot;
#else
layout(location = 3) in vec4 corners56;
layout(location = 4) in vec4 corners78;
layout(location = 5) in vec4 corners910;
layout(location = 6) in vec4 corner11AndSlot;
#endif

layout(location = 0) flat out vec4 vCorners01;
layout(location = 1) flat out vec4 vCorners23;
layout(location = 2) flat out vec4 vCorners45;
#if CORNERS >= 8
layout(location = 3) flat out vec4 vCorners67;
#endif
#if CORNERS == 12
layout(location = 4) flat out vec4 vCorners89;
layout(location = 5) flat out vec4 vCorners1011;
#endif
layout(location = 6) flat out vec4 vColor;
layout(location = 7) noperspective out vec2 vPixel;
// Of each edge from a corner to the next, for the fragment shader, which
// would otherwise divide twice an edge in every pixel: x per y along it, and
// y per x (0 for an edge all but upright).
layout(location = 8) flat out vec4 vEdges01;
layout(location = 9) flat out vec4 vEdges23;
layout(location = 10) flat out vec4 vEdges45;
#if CORNERS >= 8
layout(location = 11) flat out vec4 vEdges67;
#endif
#if CORNERS == 12
layout(location = 12) flat out vec4 vEdges89;
layout(location = 13) flat out vec4 vEdges1011;
#endif

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    // Half the viewport's size in device pixels: device pixels per clip unit.
    vec4 viewportHalf;
    float qt_Opacity;
    // Premultiplied colour of each fill, its own opacity applied.
    vec4 colors[128];
};

out gl_PerVertex { vec4 gl_Position; };

// A little more than a pixel's square reaches, device pixels, against rounding.
const float Margin = 1.0e-3;
// Where the corners of a piece that cannot show go: far from every pixel.
const float Away = 1.0e6;

void main()
{
#if CORNERS == 6
    vec2 c[6] = vec2[6](vertexCoord.xy, corners12.xy, corners12.zw, corners34.xy, corners34.zw,
                        corner5AndSlot.xy);
    vec2 slotAndCorner = corner5AndSlot.zw;
#elif CORNERS == 8
    vec2 c[8] = vec2[8](vertexCoord.xy, corners12.xy, corners12.zw, corners34.xy, corners34.zw,
                        corners56.xy, corners56.zw, corner7AndSlot.xy);
    vec2 slotAndCorner = corner7AndSlot.zw;
#else
    vec2 c[12] = vec2[12](vertexCoord.xy, corners12.xy, corners12.zw, corners34.xy,
                          corners34.zw, corners56.xy, corners56.zw, corners78.xy, corners78.zw,
                          corners910.xy, corners910.zw, corner11AndSlot.xy);
    vec2 slotAndCorner = corner11AndSlot.zw;
#endif

    // The rectangle, along the longest edge.
    vec2 along = vec2(1.0, 0.0);
    float longest = 0.0;
    for (int i = 0; i < CORNERS; ++i) {
        vec2 e = c[(i + 1) % CORNERS] - c[i];
        float l = dot(e, e);
        if (l > longest) {
            longest = l;
            along = e;
        }
    }
    along = longest > 0.0 ? along * inversesqrt(longest) : vec2(1.0, 0.0);
    vec2 across = vec2(-along.y, along.x);
    vec2 low = vec2(1.0e30);
    vec2 high = vec2(-1.0e30);
    for (int i = 0; i < CORNERS; ++i) {
        vec2 ab = vec2(dot(c[i], along), dot(c[i], across));
        low = min(low, ab);
        high = max(high, ab);
    }
    int k = int(slotAndCorner.y + 0.5);
    vec2 ab = vec2(k == 1 || k == 2 ? high.x : low.x, k >= 2 ? high.y : low.y);
    vec2 corner = along * ab.x + across * ab.y;

    vec4 p = qt_Matrix * vec4(corner, 0.0, 1.0);
    // Device pixels per item unit at this corner, along x and along y of the
    // item (the perspective of a 3D rotation included).
    vec4 cx = qt_Matrix[0];
    vec4 cy = qt_Matrix[1];
    float w = p.w;
    vec2 jx = (cx.xy * w - p.xy * cx.w) / (w * w) * viewportHalf.xy;
    vec2 jy = (cy.xy * w - p.xy * cy.w) / (w * w) * viewportHalf.xy;
    float det = jx.x * jy.y - jx.y * jy.x;
    bool shown = abs(det) > 1.0e-12;
    // Out along both sides of the rectangle at this corner, each as far as
    // a pixel's square reaches across it: the centre of a pixel further out
    // than half the square's extent along the side's normal m, (|m.x| +
    // |m.y|) / 2, covers nothing of the piece. A side's normal n moves a
    // device pixel per |J^-T n| item units.
    mat2 inverseTransposed = mat2(jy.y, -jy.x, -jx.y, jx.x) / (shown ? det : 1.0);
    vec2 outX = (k == 1 || k == 2 ? along : -along);
    vec2 outY = (k >= 2 ? across : -across);
    vec2 o = vec2(0.0);
    if (shown) {
        vec2 mx = inverseTransposed * outX;
        vec2 my = inverseTransposed * outY;
        float lx = length(mx);
        float ly = length(my);
        o = outX * (0.5 * (abs(mx.x) + abs(mx.y)) + Margin * lx) +
            outY * (0.5 * (abs(my.x) + abs(my.y)) + Margin * ly);
    }
    corner += o;
    gl_Position = qt_Matrix * vec4(corner, 0.0, 1.0);
    vPixel = gl_Position.xy / gl_Position.w * viewportHalf.xy;

    // The piece's corners, projected, in device pixels from the viewport's
    // centre, as the rectangle's corners are: the same for every corner of
    // the rectangle, so the fragment shader takes them as they are and
    // interpolates only where its pixel is.
    vec2 d[CORNERS];
    float nearest = 1.0;
    for (int i = 0; i < CORNERS; ++i) {
        vec4 q = qt_Matrix * vec4(c[i], 0.0, 1.0);
        nearest = min(nearest, q.w);
        d[i] = q.xy / q.w * viewportHalf.xy;
    }
    for (int i = 0; i < CORNERS; ++i)
        d[i] = shown && nearest > 0.0 ? d[i] : vec2(Away);
    vec2 edges[CORNERS];
    for (int i = 0; i < CORNERS; ++i) {
        vec2 e = d[(i + 1) % CORNERS] - d[i];
        bool upright = abs(e.x) <= 1.0e-3 * abs(e.y);
        edges[i] = vec2(e.x / (e.y != 0.0 ? e.y : 1.0), upright ? 0.0 : e.y / e.x);
    }
    vEdges01 = vec4(edges[0], edges[1]);
    vEdges23 = vec4(edges[2], edges[3]);
    vEdges45 = vec4(edges[4], edges[5]);
#if CORNERS >= 8
    vEdges67 = vec4(edges[6], edges[7]);
#endif
#if CORNERS == 12
    vEdges89 = vec4(edges[8], edges[9]);
    vEdges1011 = vec4(edges[10], edges[11]);
#endif
    vCorners01 = vec4(d[0], d[1]);
    vCorners23 = vec4(d[2], d[3]);
    vCorners45 = vec4(d[4], d[5]);
#if CORNERS >= 8
    vCorners67 = vec4(d[6], d[7]);
#endif
#if CORNERS == 12
    vCorners89 = vec4(d[8], d[9]);
    vCorners1011 = vec4(d[10], d[11]);
#endif
    vColor = colors[int(slotAndCorner.x + 0.5)] * qt_Opacity;
    // A fill that shows nothing now (a transparent colour, a hidden element)
    // keeps its vertices for when it shows again, but is no rectangle to
    // rasterize: every corner in one place.
    if (!(vColor.a > 0.0)) gl_Position = vec4(0.0, 0.0, 0.0, 1.0);
}
