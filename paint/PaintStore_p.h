#pragma once

// The process-wide store of the paint engine and its one memory budget. It
// owns each distinct shape's coverage (a mask), the cells made of them (a
// shape) and finished looks of cells, shared by every display of the process
// under one lock, so that displays of the same settings keep one set between
// them; and it counts everything the displays keep (their pictures, masks,
// looks, the scratch a look is composed in) against one budget.

#include <QImage>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace SevenSegment::fw::qt {

class TPaintCache;

// A rectangle of whole pixels, [Left, Right) x [Top, Bottom).
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Empty() const { return Left >= Right || Top >= Bottom; }
    // The smallest rectangle holding both.
    TRect United(const TRect& O) const {
        return {std::min(Left, O.Left), std::min(Top, O.Top), std::max(Right, O.Right),
                std::max(Bottom, O.Bottom)};
    }
};

// One row of a mask: covered pixels [Begin, End), fully covered
// [FullBegin, FullEnd).
struct TRowSpan {
    std::int32_t Begin = 0, End = 0, FullBegin = 0, FullEnd = 0;
};

// One shape's coverage, rasterised once by Qt and shared by the cell shapes
// that use it.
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
    int Users = 0;            // shapes, and displays rebuilding
    std::int64_t Charged = 0; // bytes counted against the budget
    std::int64_t Bytes() const;
};

// A mask placed in a cell.
struct TShapeFill {
    TMask* Mask = nullptr;
    int X = 0, Y = 0; // the mask's top-left in the cell
};

struct TShape;

// A finished look of a cell shape for the sources its fills had, on the
// store's list of looks from the least recently used on.
struct TLook {
    TShape* Shape = nullptr;
    std::uint64_t Hash = 0;           // of State
    std::vector<std::uint32_t> State; // each fill's source
    QImage Image;
    std::int64_t Charged = 0;
    TLook* Older = nullptr;
    TLook* Newer = nullptr;
};

// The columns [Lo, Hi) of one row that a cell owns.
struct TSpan {
    int Lo = 0, Hi = 0;
};

// Cells alike up to a whole-pixel shift, with the finished looks kept of
// them.
struct TShape {
    int Width = 0, Height = 0;
    std::vector<TShapeFill> Fills; // in paint order
    // Where the cell shares its rectangle with others (the leaning digits of
    // a slanted row), the columns of each row its fills reach, which no other
    // cell's do: its look goes into the picture there only. Empty where the
    // cell owns its whole rectangle.
    std::vector<TSpan> Spans;
    std::vector<std::int64_t> Key;
    std::uint64_t Hash = 0;
    int Users = 0; // cells of displays
    std::vector<TLook*> Looks;
};

// Masks, cell shapes and looks of every display, and the budget. Unless
// said otherwise a member is used with Lock held. Lock is taken after a
// display's own lock, never before: the store only tries a display's lock.
class TStore {
public:
    // The budget a new process starts with: 48 MiB, a 4k screen's picture
    // at ratio 1.5 with its masks and a few looks.
    static constexpr std::int64_t DefaultBudget = std::int64_t(48) << 20;
    // Looks take at most this share of the budget: they are only a cache of
    // what a new value may show, where pictures and masks are needed.
    static constexpr int LookShare = 8;

    std::mutex Lock;
    // For the probe alone (Probe), which a display asks while it may hold Lock.
    std::mutex ProbeLock;

    // The mask of that key that Maker may use (a ready one, or its own).
    TMask* FindMask(std::uint64_t Hash, const std::vector<std::int64_t>& Key, const void* Maker);
    // Takes a new mask, not ready yet, with its first user; null (and no
    // mask) when the budget has no room for it.
    TMask* AddMask(std::unique_ptr<TMask> Mask, const void* Maker);
    void Use(TMask* Mask) { ++Mask->Users; }
    void Drop(TMask* Mask);
    // The coverage is in: the mask's true size is charged (false when the
    // budget has no room).
    bool Ready(TMask* Mask);

    TShape* FindShape(std::uint64_t Hash, const std::vector<std::int64_t>& Key);
    // Takes a new shape with its first user; it uses its masks.
    TShape* AddShape(std::unique_ptr<TShape> Shape);
    void Use(TShape* Shape) { ++Shape->Users; }
    // One user less; the last takes the shape, its looks and its masks.
    void Drop(TShape* Shape);

    // The look of Shape for State, made the most recently used; or null.
    TLook* FindLook(TShape* Shape, std::uint64_t Hash, const std::vector<std::uint32_t>& State);
    // Keeps a copy of a look when the looks' share of the budget has room
    // (older looks go first).
    void AddLook(TShape* Shape, std::uint64_t Hash, const std::vector<std::uint32_t>& State,
                 const QImage& Image);
    // Where a new look of Shape would push out an older look of the same
    // shape (the shape has its most looks, or the looks' share is full),
    // that look is taken over for State, made the most recently used, and
    // its image returned to be written anew: no heap for a display whose
    // readings seldom come back. Null when there is room for a new one.
    // MostLooks: the shape's most looks, for a shape whose looks seldom come
    // back (a row joined into one cell) fewer than MaxLooksPerShape.
    QImage* ReuseLook(TShape* Shape, std::uint64_t Hash, const std::vector<std::uint32_t>& State,
                      std::size_t MostLooks = MaxLooksPerShape);
    // Looks kept for one cell shape at most: enough for every character a
    // cell shows in two colours; the least recently used goes first.
    static constexpr std::size_t MaxLooksPerShape = 64;

    // Counts Bytes more against the budget for Asker: spare looks go first,
    // the least recently used on, then the pictures of displays not shown
    // for a while; false when that does not make room.
    bool Reserve(std::int64_t Bytes, const TPaintCache* Asker);
    // Counts Bytes less.
    void Give(std::int64_t Bytes);

    // Displays that keep a picture, for the budget to take from.
    void Hold(TPaintCache* Display);
    void Unhold(TPaintCache* Display);

    // A float scratch of at least Count values for composing, charged; null
    // when the budget has no room.
    float* Scratch(std::size_t Count);
    // A one-pixel image to ask Qt what a colour's source pixel is; with
    // ProbeLock held.
    QImage& Probe();
    // The last display went: what is kept for displays to come goes too.
    void Forget();

    // Everything counted against the budget, read without the lock.
    std::int64_t Kept() const { return FKept.load(std::memory_order_relaxed); }
    std::int64_t Budget() const { return FBudget.load(std::memory_order_relaxed); }
    // A new budget; what is kept beyond it goes as it is next asked for.
    void SetBudget(std::int64_t Bytes) { FBudget.store(Bytes, std::memory_order_relaxed); }
    std::int64_t LookBytes() const { return FLookBytes; }

    // Counts the paints of every display, for telling which were shown
    // lately; and the displays alive.
    std::atomic<std::uint64_t> Tick{0};
    std::atomic<std::int64_t> Displays{0};
    // How many paints a display may go without before its picture may go to
    // another: twice a round of every display, and never fewer than a few.
    std::uint64_t IdlePaints() const;

private:
    void Unlink(TLook* Look);
    void FreeLook(TLook* Look);
    bool EvictLook();
    bool EvictPicture(const TPaintCache* Asker);

    std::unordered_map<std::uint64_t, std::vector<std::unique_ptr<TMask>>> FMasks;
    std::unordered_map<std::uint64_t, std::vector<std::unique_ptr<TShape>>> FShapes;
    TLook* FOldest = nullptr; // the list of looks
    TLook* FNewest = nullptr;
    std::int64_t FLookBytes = 0;
    std::vector<TPaintCache*> FHolders;
    std::vector<float> FScratch;
    std::int64_t FScratchCharged = 0;
    QImage FProbe;
    std::atomic<std::int64_t> FKept{0};
    std::atomic<std::int64_t> FBudget{DefaultBudget};
};

// The one store. Never destroyed: a display may outlive the statics of the
// program.
TStore& Store();

} // namespace SevenSegment::fw::qt
