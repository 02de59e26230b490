// The process-wide store of masks, cell shapes and looks, and what it gives
// back.

#include "PaintStore_p.h"

#include <algorithm>

namespace SevenSegment::fw::qt {

TMask::~TMask() {
    if (Ready) Store().MaskBytes -= std::int64_t(Bytes());
}

TShape::~TShape() {
    std::int64_t Bytes = 0;
    for (const TLook& L : Looks)
        Bytes += ImageBytes(L.Image);
    Store().LookBytes -= Bytes;
}

TStore& Store() {
    static TStore* const S = new TStore;
    return *S;
}

void TStore::Sweep() {
    auto Clean = [](auto& Map) {
        for (auto It = Map.begin(); It != Map.end();) {
            std::erase_if(It->second, [](const auto& W) { return W.expired(); });
            It = It->second.empty() ? Map.erase(It) : std::next(It);
        }
    };
    Clean(Masks);
    Clean(Shapes);
}

void TStore::Trim() {
    if (LookBytes.load() <= NextTrim) return;
    struct TSpare {
        std::uint64_t LastUse;
        TShape* Shape;
        std::size_t Index;
    };
    std::vector<TSpare> Spares;
    std::int64_t SpareBytes = 0;
    std::vector<std::shared_ptr<TShape>> Alive;
    for (auto& [Hash, Bucket] : Shapes)
        for (const auto& W : Bucket)
            if (auto S = W.lock()) {
                for (std::size_t I = 0; I < S->Looks.size(); ++I)
                    if (S->Looks[I].Image.isDetached()) {
                        Spares.push_back({S->Looks[I].LastUse, S.get(), I});
                        SpareBytes += ImageBytes(S->Looks[I].Image);
                    }
                Alive.push_back(std::move(S));
            }
    std::sort(Spares.begin(), Spares.end(),
              [](const TSpare& A, const TSpare& B) { return A.LastUse < B.LastUse; });
    const std::int64_t Keep = MaxKeptBytes / 2;
    for (const TSpare& S : Spares) {
        if (SpareBytes <= Keep) break;
        QImage& Image = S.Shape->Looks[S.Index].Image;
        SpareBytes -= ImageBytes(Image);
        LookBytes -= ImageBytes(Image);
        Image = QImage(); // emptied now, removed below so indices hold meanwhile
    }
    for (auto& S : Alive)
        std::erase_if(S->Looks, [](const TLook& L) { return L.Image.isNull(); });
    Alive.clear(); // may free shapes: their destructors take no lock
    NextTrim = std::max(MaxKeptBytes, LookBytes.load() + Keep);
}

} // namespace SevenSegment::fw::qt
