#version 440

// A corner of a convex piece of a fill, moved out by a device pixel along
// both edges that meet there, so that the piece's geometry covers every pixel
// its antialiased edge touches under whatever transform the item is drawn
// with: a parent's scale or rotation changes the matrix, never the vertices.
// Each edge's function (the signed distance of a point to the edge's line, in
// item units, positive inside) goes to the fragment shader at the moved
// corner.

// The corner, item units.
layout(location = 0) in vec4 vertexCoord;
// x: the fill's slot in the colour table; y, z: the edges that meet at this
// corner, the one arriving and the one leaving.
layout(location = 1) in vec3 slotAndEdges;
// The directions of the inward normals of the piece's edges, radians in item
// units, in the same order at every corner of the piece. An internal edge
// (where two pieces of one fill meet) is 8 more; an unused one, 100.
layout(location = 2) in vec4 angles0123;
layout(location = 3) in vec4 angles4567;
// The corner's distance to each edge's line, item units.
layout(location = 4) in vec4 edges0123;
layout(location = 5) in vec4 edges4567;

layout(location = 0) out vec4 vEdges0123;
layout(location = 1) out vec4 vEdges4567;
layout(location = 2) out vec4 vColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    // Half the viewport's size in device pixels: device pixels per clip unit.
    vec4 viewportHalf;
    float qt_Opacity;
    // Premultiplied colour of each fill, its own opacity applied.
    vec4 colors[128];
};

out gl_PerVertex { vec4 gl_Position; };

// An internal edge's distance, far inside: it never limits coverage.
const float Inside = 1.0e20;
// How far the geometry reaches past an edge, device pixels: past the centre
// of every pixel the edge's antialiasing touches.
const float Reach = 1.0;
// A corner sharper than about 7 degrees moves out no further than this many
// reaches; its last pixels have next to no coverage anyway.
const float MiterLimit = 16.0;

vec2 normalOf(float angle)
{
    if (angle > 50.0)
        return vec2(0.0);
    if (angle > 4.0)
        angle -= 8.0;
    return vec2(cos(angle), sin(angle));
}

void main()
{
    vec4 p = qt_Matrix * vec4(vertexCoord.xy, 0.0, 1.0);
    // Device pixels per item unit at this corner, along x and along y of the
    // item (the perspective of a 3D rotation included).
    vec4 cx = qt_Matrix[0];
    vec4 cy = qt_Matrix[1];
    float w = p.w;
    vec2 jx = (cx.xy * w - p.xy * cx.w) / (w * w) * viewportHalf.xy;
    vec2 jy = (cy.xy * w - p.xy * cy.w) / (w * w) * viewportHalf.xy;
    float det = jx.x * jy.y - jx.y * jy.x;

    float angles[8] = float[8](angles0123.x, angles0123.y, angles0123.z, angles0123.w,
                               angles4567.x, angles4567.y, angles4567.z, angles4567.w);
    int arriving = int(slotAndEdges.y + 0.5);
    int leaving = int(slotAndEdges.z + 0.5);
    vec2 n0 = normalOf(angles[arriving]);
    vec2 n1 = normalOf(angles[leaving]);
    bool internal0 = angles[arriving] > 4.0;
    bool internal1 = angles[leaving] > 4.0;

    vec2 o = vec2(0.0);
    if (abs(det) > 1.0e-12) {
        // An edge function's gradient in device pixels is J^-T n; moving the
        // edge a device pixel out takes that many item units.
        mat2 inverseTransposed = mat2(jy.y, -jy.x, -jx.y, jx.x) / det;
        float t0 = internal0 ? 0.0 : Reach * length(inverseTransposed * n0);
        float t1 = internal1 ? 0.0 : Reach * length(inverseTransposed * n1);
        // n0.o = -t0 and n1.o = -t1: both edges out by their reach.
        float d = n0.x * n1.y - n0.y * n1.x;
        if (abs(d) > 1.0e-6)
            o = vec2(t1 * n0.y - t0 * n1.y, t0 * n1.x - t1 * n0.x) / d;
        else
            o = -(n0 * t0 + n1 * t1) * 0.5;
        float most = MiterLimit * max(t0, t1);
        float len = length(o);
        if (len > most)
            o *= most / len;
    }

    vec2 at = vertexCoord.xy + o;
    gl_Position = qt_Matrix * vec4(at, 0.0, 1.0);

    vec4 moved0123 = vec4(dot(normalOf(angles[0]), o), dot(normalOf(angles[1]), o),
                          dot(normalOf(angles[2]), o), dot(normalOf(angles[3]), o));
    vec4 moved4567 = vec4(dot(normalOf(angles[4]), o), dot(normalOf(angles[5]), o),
                          dot(normalOf(angles[6]), o), dot(normalOf(angles[7]), o));
    vEdges0123 = edges0123 + moved0123;
    vEdges4567 = edges4567 + moved4567;
    // Internal edges never limit coverage.
    vEdges0123 = mix(vEdges0123, vec4(Inside), greaterThan(angles0123, vec4(4.0)));
    vEdges4567 = mix(vEdges4567, vec4(Inside), greaterThan(angles4567, vec4(4.0)));
    vColor = colors[int(slotAndEdges.x + 0.5)] * qt_Opacity;
}
