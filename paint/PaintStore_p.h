#pragma once

// The process-wide store of the paint engine: each distinct shape's coverage
// (a mask), the cells made of them (a shape) and the finished looks a cell
// has shown, shared by every display of the process under one lock, so that
// displays of the same settings keep one set between them.

#include <QImage>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace SevenSegment::fw::qt {

// A rectangle of whole pixels, [Left, Right) x [Top, Bottom).
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Empty() const { return Left >= Right || Top >= Bottom; }
};

// One row of a mask: covered pixels [Begin, End), fully covered
// [FullBegin, FullEnd).
struct TRowSpan {
    std::int32_t Begin = 0, End = 0, FullBegin = 0, FullEnd = 0;
};

// One shape's coverage, rasterised once by Qt and shared.
struct TMask {
    int Width = 0, Height = 0;
    TRect Covered; // the pixels with any coverage
    std::vector<TRowSpan> Rows;
    std::vector<std::uint8_t> Coverage; // Width x Height
    std::vector<std::int64_t> Key;
    std::uint64_t Hash = 0;
    // Until its coverage is in, a mask is found only by the display making it.
    bool Ready = false;
    const void* Maker = nullptr;
    std::size_t Bytes() const {
        return sizeof(*this) + Rows.size() * sizeof(TRowSpan) + Coverage.size() +
               Key.size() * sizeof(std::int64_t);
    }
    ~TMask();
};

// A mask placed in a cell.
struct TShapeFill {
    std::shared_ptr<const TMask> Mask;
    int X = 0, Y = 0; // the mask's top-left in the cell
};

// A finished look of a cell shape, for the sources its fills had.
struct TLook {
    std::uint64_t Hash = 0;           // of State
    std::vector<std::uint32_t> State; // each fill's source
    QImage Image;
    std::uint64_t LastUse = 0;
};

// Cells alike up to a whole-pixel shift, with the finished looks they showed.
struct TShape {
    int Width = 0, Height = 0;
    std::vector<TShapeFill> Fills; // in paint order
    std::vector<std::int64_t> Key;
    std::uint64_t Hash = 0;
    std::vector<TLook> Looks;
    ~TShape();
};

inline std::int64_t ImageBytes(const QImage& Image) {
    return std::int64_t(Image.sizeInBytes());
}

// Masks, cell shapes and looks of every display in the process. Maps hold
// weak references: a shape lives while a display shows it, a mask while a
// shape uses it. Byte counts are atomic, since the last reference may go
// while the lock is held or from another thread.
class TStore {
public:
    // The most bytes of the store one display may need (its masks and one
    // look of each of its cells): 48 MiB, a 4k screen's worth at ratio 1.5.
    static constexpr std::int64_t MaxKeptBytes = std::int64_t(48) << 20;

    std::mutex Lock;
    std::unordered_map<std::uint64_t, std::vector<std::weak_ptr<TMask>>> Masks;
    std::unordered_map<std::uint64_t, std::vector<std::weak_ptr<TShape>>> Shapes;
    std::atomic<std::int64_t> MaskBytes{0}, LookBytes{0};
    std::int64_t NextTrim = MaxKeptBytes;
    std::uint64_t Tick = 0;
    std::size_t Inserted = 0;
    std::vector<float> Scratch; // a cell's image while it is composed
    QImage Probe;

    // The entry of Map under Hash whose key is Key and that is Usable.
    template <class T, class F>
    std::shared_ptr<T> Find(std::unordered_map<std::uint64_t, std::vector<std::weak_ptr<T>>>& Map,
                            std::uint64_t Hash, const std::vector<std::int64_t>& Key, F&& Usable) {
        const auto It = Map.find(Hash);
        if (It == Map.end()) return nullptr;
        for (const std::weak_ptr<T>& W : It->second)
            if (std::shared_ptr<T> P = W.lock(); P && P->Key == Key && Usable(*P)) return P;
        return nullptr;
    }

    template <class T>
    void Insert(std::unordered_map<std::uint64_t, std::vector<std::weak_ptr<T>>>& Map,
                const std::shared_ptr<T>& P) {
        auto& Bucket = Map[P->Hash];
        std::erase_if(Bucket, [](const std::weak_ptr<T>& W) { return W.expired(); });
        Bucket.push_back(P);
        // Now and then, forget the keys of what has gone.
        if (++Inserted % 1024 == 0) Sweep();
    }

    // Forgets the keys of masks and shapes that have gone.
    void Sweep();

    // Looks no display shows (the store's reference is the only one) go,
    // the least recently used first, until such spare looks take no more
    // than half the cap. Runs when the looks have grown by half the cap
    // since it last ran.
    void Trim();
};

// The one store. Never destroyed: a display may outlive the statics of the
// program.
TStore& Store();

} // namespace SevenSegment::fw::qt
