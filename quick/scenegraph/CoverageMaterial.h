#pragma once

// The material of an item's fills on every RHI backend: pieces of fills whose
// fragment shader computes each pixel's exact coverage from the piece's
// corners in device pixels (shaders/coverage.*), in colours looked up per fill
// in a table of uniforms, so that a new value (which only changes which
// segments are lit) changes uniforms and uploads no vertices. Three variants:
// pieces of up to 6 corners (a segment), of up to 8, and the rare ones of up
// to 12.

#include <QSGMaterial>

#include <array>
#include <cstdint>

namespace SevenSegment::quick {

class CoverageMaterial final : public QSGMaterial {
public:
    // Fills one node can hold: the size of the shaders' colour table.
    static constexpr int Slots = 128;

    // Corners: 6, 8 or 12.
    explicit CoverageMaterial(int corners);
    int Corners() const { return FCorners; }

    QSGMaterialType* type() const override;
    QSGMaterialShader* createShader(QSGRendererInterface::RenderMode mode) const override;
    // Each node's table is its own: nodes never share a batch.
    int compare(const QSGMaterial* other) const override;

    // Premultiplied RGBA of each slot, the fill's opacity applied; true when
    // it differs from what the slot held.
    bool SetColor(int slot, const std::array<float, 4>& color);

    const std::array<std::array<float, 4>, Slots>& Colors() const { return FColors; }
    // Tells the colours apart from any other, so that a shader knows what it
    // wrote: a new number for every change, unique in the process.
    std::uint64_t Version() const { return FVersion; }

private:
    int FCorners;
    std::array<std::array<float, 4>, Slots> FColors{};
    std::uint64_t FVersion = 0; // none written yet: all slots transparent
};

} // namespace SevenSegment::quick
