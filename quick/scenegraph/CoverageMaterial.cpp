#include "CoverageMaterial.h"

#include <QSGMaterialShader>

#include <atomic>
#include <cstring>

namespace SevenSegment::quick {

namespace {

// The layout of the uniform block both shaders declare (std140).
constexpr int MatrixOffset = 0;
constexpr int ViewportOffset = 64;
constexpr int OpacityOffset = 80;
constexpr int ColorsOffset = 96;
constexpr int BlockSize = ColorsOffset + CoverageMaterial::Slots * 16;

class CoverageShader final : public QSGMaterialShader {
public:
    explicit CoverageShader(int corners) {
        const QString name = QStringLiteral(":/sevensegment/shaders/coverage%1.%2.qsb");
        setShaderFileName(VertexStage, name.arg(corners).arg(QLatin1String("vert")));
        setShaderFileName(FragmentStage, name.arg(corners).arg(QLatin1String("frag")));
    }

    bool updateUniformData(RenderState& state, QSGMaterial* newMaterial,
                           QSGMaterial* oldMaterial) override {
        Q_UNUSED(oldMaterial);
        QByteArray* buffer = state.uniformData();
        Q_ASSERT(buffer->size() >= BlockSize);
        char* data = buffer->data();
        bool changed = false;
        if (state.isMatrixDirty()) {
            const QMatrix4x4 m = state.combinedMatrix();
            std::memcpy(data + MatrixOffset, m.constData(), 64);
            changed = true;
        }
        // Device pixels per clip unit, for the reach of the geometry past
        // each edge.
        const QRect viewport = state.viewportRect();
        const float half[4] = {float(viewport.width()) / 2, float(viewport.height()) / 2, 0, 0};
        if (std::memcmp(data + ViewportOffset, half, sizeof half) != 0) {
            std::memcpy(data + ViewportOffset, half, sizeof half);
            changed = true;
        }
        if (state.isOpacityDirty()) {
            const float opacity = state.opacity();
            std::memcpy(data + OpacityOffset, &opacity, 4);
            changed = true;
        }
        // The block is shared by every node this shader draws: a node's table
        // is written when another node's was there, or its colours changed.
        const auto* material = static_cast<const CoverageMaterial*>(newMaterial);
        if (material != FWritten || material->Version() != FWrittenVersion) {
            std::memcpy(data + ColorsOffset, material->Colors().data(),
                        sizeof(float) * 4 * CoverageMaterial::Slots);
            FWritten = material;
            FWrittenVersion = material->Version();
            changed = true;
        }
        return changed;
    }

private:
    const CoverageMaterial* FWritten = nullptr;
    std::uint64_t FWrittenVersion = 0;
};

} // namespace

CoverageMaterial::CoverageMaterial(int corners) : FCorners(corners) {
    setFlag(Blending);
    // Vertices stay in item units, never moved into a batch's space: a
    // parent's move or scale changes a matrix, not vertex data.
    setFlag(RequiresFullMatrix);
}

QSGMaterialType* CoverageMaterial::type() const {
    static QSGMaterialType six, eight, twelve;
    return FCorners == 6 ? &six : FCorners == 8 ? &eight : &twelve;
}

QSGMaterialShader* CoverageMaterial::createShader(QSGRendererInterface::RenderMode) const {
    return new CoverageShader(FCorners);
}

int CoverageMaterial::compare(const QSGMaterial* other) const {
    return this == other ? 0 : (this < other ? -1 : 1);
}

bool CoverageMaterial::SetColor(int slot, const std::array<float, 4>& color) {
    auto& held = FColors[std::size_t(slot)];
    if (held == color) return false;
    held = color;
    // Unique across all materials: a material made where a deleted one was
    // never passes for it with a shader.
    static std::atomic<std::uint64_t> Versions{0};
    FVersion = ++Versions;
    return true;
}

} // namespace SevenSegment::quick
