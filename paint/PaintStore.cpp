// The process-wide store of masks, cell shapes and looks, and the one budget
// everything the displays keep is counted against.

#include "PaintStore_p.h"

#include "PaintCache_p.h"

#include <algorithm>

namespace SevenSegment::fw::qt {

namespace {

// A display shown within this many paints of any display (at least) keeps
// its picture; one left unpainted longer may lose it to a display that needs
// room. In a steady round of repaints every display is painted once per
// round, so none is taken from another.
constexpr std::uint64_t MinIdlePaints = 16;

// Matches by address, because masks or shapes with different keys can share a hash. The hash is
// read before anything is erased, since erasing destroys Item; a bucket left empty goes with it.
template <class T>
void Erase(std::unordered_map<std::uint64_t, std::vector<std::unique_ptr<T>>>& Map, T* Item) {
    const auto It = Map.find(Item->Hash);
    if (It == Map.end()) return;
    std::erase_if(It->second, [Item](const std::unique_ptr<T>& P) { return P.get() == Item; });
    if (It->second.empty()) Map.erase(It);
}

// Kept in Charged when the look is added, so that what FreeLook gives back equals what was taken.
std::int64_t LookBytesOf(const TLook& L) {
    return std::int64_t(sizeof(TLook)) + L.Image.sizeInBytes() +
           std::int64_t(L.State.capacity() * sizeof(std::uint32_t));
}

} // namespace

// Counts coverage and rows from Width and Height, not from the vectors, so AddMask can charge a
// mask whose coverage is not in yet. A 10 x 20 mask counts 200 bytes of coverage and 20 row spans.
std::int64_t TMask::Bytes() const {
    return std::int64_t(sizeof(TMask)) + std::int64_t(Width) * Height +
           std::int64_t(Height) * std::int64_t(sizeof(TRowSpan)) +
           std::int64_t(Key.size() * sizeof(std::int64_t));
}

TStore& Store() {
    static TStore* const S = new TStore;
    return *S;
}

// ---------------------------------------------------------------- masks

TMask* TStore::FindMask(std::uint64_t Hash, const std::vector<std::int64_t>& Key,
                        const void* Maker) {
    // The hash picks the bucket and the full key decides. A mask another display is still making
    // is passed over, so the same key can stand twice in a bucket.
    const auto It = FMasks.find(Hash);
    if (It == FMasks.end()) return nullptr;
    for (const std::unique_ptr<TMask>& M : It->second)
        if (M->Key == Key && (M->Ready || M->Maker == Maker)) return M.get();
    return nullptr;
}

TMask* TStore::AddMask(std::unique_ptr<TMask> Mask, const void* Maker) {
    const std::int64_t Bytes = Mask->Bytes();
    // The room is taken before the mask enters the map; on failure the mask dies with its
    // unique_ptr and nothing stays charged. Maker must point to a TPaintCache, as it is cast back
    // to one here to spare its picture.
    if (!Reserve(Bytes, static_cast<const TPaintCache*>(Maker))) return nullptr;
    Mask->Charged = Bytes;
    Mask->Maker = Maker;
    Mask->Users = 1;
    TMask* M = Mask.get();
    FMasks[M->Hash].push_back(std::move(Mask));
    return M;
}

void TStore::Drop(TMask* Mask) {
    if (--Mask->Users > 0) return;
    Give(Mask->Charged);
    Erase(FMasks, Mask);
}

bool TStore::Ready(TMask* Mask) {
    Mask->Ready = true;
    Mask->Maker = nullptr;
    return true;
}

// ---------------------------------------------------------------- shapes

TShape* TStore::FindShape(std::uint64_t Hash, const std::vector<std::int64_t>& Key) {
    const auto It = FShapes.find(Hash);
    if (It == FShapes.end()) return nullptr;
    for (const std::unique_ptr<TShape>& S : It->second)
        if (S->Key == Key) return S.get();
    return nullptr;
}

TShape* TStore::AddShape(std::unique_ptr<TShape> Shape) {
    // The shape counts as a user of its masks, so they outlive the display that made them for as
    // long as the shape stands.
    for (const TShapeFill& F : Shape->Fills)
        Use(F.Mask);
    Shape->Users = 1;
    TShape* S = Shape.get();
    FShapes[S->Hash].push_back(std::move(Shape));
    return S;
}

void TStore::Drop(TShape* Shape) {
    if (--Shape->Users > 0) return;
    // Looks go first, as FreeLook still reaches into the shape's list, then the masks, whose list
    // lies in the shape; the shape itself is erased last.
    while (!Shape->Looks.empty())
        FreeLook(Shape->Looks.back());
    for (const TShapeFill& F : Shape->Fills)
        Drop(F.Mask);
    Erase(FShapes, Shape);
}

// ---------------------------------------------------------------- looks

void TStore::Unlink(TLook* Look) {
    (Look->Older ? Look->Older->Newer : FOldest) = Look->Newer;
    (Look->Newer ? Look->Newer->Older : FNewest) = Look->Older;
    // Relinking at the newest end sets Older alone and relies on Newer being null from here.
    Look->Older = Look->Newer = nullptr;
}

// The one place a look is deleted: it leaves the list, its shape and both byte counts together.
void TStore::FreeLook(TLook* Look) {
    Unlink(Look);
    std::erase(Look->Shape->Looks, Look);
    FLookBytes -= Look->Charged;
    Give(Look->Charged);
    delete Look;
}

bool TStore::EvictLook() {
    if (!FOldest) return false;
    FreeLook(FOldest);
    return true;
}

TLook* TStore::FindLook(TShape* Shape, std::uint64_t Hash,
                        const std::vector<std::uint32_t>& State) {
    for (TLook* L : Shape->Looks)
        if (L->Hash == Hash && L->State == State) {
            // Unlinked before FNewest is read: if L is itself the newest, FNewest first steps back
            // to its neighbour, and L is not linked to itself.
            Unlink(L);
            L->Older = FNewest;
            (FNewest ? FNewest->Newer : FOldest) = L;
            FNewest = L;
            return L;
        }
    return nullptr;
}

QImage* TStore::ReuseLook(TShape* Shape, std::uint64_t Hash,
                          const std::vector<std::uint32_t>& State, std::size_t MostLooks) {
    TLook* Oldest = nullptr;
    // The list runs from the least recently used on, so the first look of this shape met is its
    // oldest.
    for (TLook* P = FOldest; P && !Oldest; P = P->Newer)
        if (P->Shape == Shape) Oldest = P;
    if (!Oldest || Oldest->State.size() != State.size()) return nullptr;
    // Room for a new look is judged by the old one's size, both being of the same shape.
    if (Shape->Looks.size() < MostLooks && FLookBytes + Oldest->Charged <= Budget() / LookShare)
        return nullptr;
    Oldest->Hash = Hash;
    // The sizes were found equal above, so the copy stays within the vector's storage, and Charged
    // still holds.
    std::copy(State.begin(), State.end(), Oldest->State.begin());
    Unlink(Oldest);
    Oldest->Older = FNewest;
    (FNewest ? FNewest->Newer : FOldest) = Oldest;
    FNewest = Oldest;
    return &Oldest->Image;
}

// Does not check for a look already kept for State, so call it after FindLook has returned null.
void TStore::AddLook(TShape* Shape, std::uint64_t Hash, const std::vector<std::uint32_t>& State,
                     const QImage& Image) {
    auto L = std::make_unique<TLook>();
    L->Shape = Shape;
    L->Hash = Hash;
    L->State = State;
    L->Image = Image;
    L->Charged = LookBytesOf(*L);
    const std::int64_t Cap = Budget() / LookShare;
    // A look larger than the whole share is turned away before it could push out the others for
    // nothing. With the default budget the share is 48 / 8 = 6 MiB.
    if (L->Charged > Cap) return;
    if (Shape->Looks.size() >= MaxLooksPerShape) {
        // The shape's least recently used: the first of its looks on the list.
        TLook* Oldest = nullptr;
        for (TLook* P = FOldest; P && !Oldest; P = P->Newer)
            if (P->Shape == Shape) Oldest = P;
        if (Oldest) FreeLook(Oldest);
    }
    while (FLookBytes + L->Charged > Cap && EvictLook()) {
    }
    // Looks make room only by other looks: a cache never takes a picture.
    while (Kept() + L->Charged > Budget() && EvictLook()) {
    }
    if (Kept() + L->Charged > Budget()) return;
    // Charged directly, not through Reserve, which would go on to take pictures.
    FKept.fetch_add(L->Charged, std::memory_order_relaxed);
    FLookBytes += L->Charged;
    TLook* Look = L.release();
    Look->Older = FNewest;
    (FNewest ? FNewest->Newer : FOldest) = Look;
    FNewest = Look;
    Shape->Looks.push_back(Look);
}

// ---------------------------------------------------------------- budget

bool TStore::Reserve(std::int64_t Bytes, const TPaintCache* Asker) {
    // Asked again after each eviction, so no more is taken than needed. When false is returned
    // nothing is charged, but the looks and pictures already evicted stay gone.
    auto Fits = [&] { return Kept() + Bytes <= Budget(); };
    while (!Fits() && EvictLook()) {
    }
    while (!Fits() && EvictPicture(Asker)) {
    }
    if (!Fits()) return false;
    FKept.fetch_add(Bytes, std::memory_order_relaxed);
    return true;
}

void TStore::Give(std::int64_t Bytes) {
    FKept.fetch_sub(Bytes, std::memory_order_relaxed);
}

void TStore::Hold(TPaintCache* Display) {
    FHolders.push_back(Display);
}

// A display must be taken off before it is destroyed, as EvictPicture calls through these
// pointers.
void TStore::Unhold(TPaintCache* Display) {
    std::erase(FHolders, Display);
}

std::uint64_t TStore::IdlePaints() const {
    // A count below zero is raised to 0 before the unsigned cast, which would make it huge. 5
    // displays give max(16, 10) = 16 paints, 20 give 40.
    const std::int64_t Alive = std::max<std::int64_t>(Displays.load(std::memory_order_relaxed), 0);
    return std::max<std::uint64_t>(MinIdlePaints, 2 * std::uint64_t(Alive));
}

bool TStore::EvictPicture(const TPaintCache* Asker) {
    // The displays not painted for a while, the longest first; one that is
    // painting right now (its lock taken) is passed over.
    const std::uint64_t Now = Tick.load(std::memory_order_relaxed);
    const std::uint64_t Idle = std::max<std::uint64_t>(
        MinIdlePaints,
        2 * std::uint64_t(std::max<std::int64_t>(Displays.load(std::memory_order_relaxed), 0)));
    std::vector<TPaintCache*> Candidates;
    for (TPaintCache* D : FHolders)
        if (D != Asker && Now - D->LastPaint() > Idle) Candidates.push_back(D);
    std::sort(Candidates.begin(), Candidates.end(), [](const TPaintCache* A, const TPaintCache* B) {
        return A->LastPaint() < B->LastPaint();
    });
    // Stops at the first picture given up, so that Reserve can check whether that was enough.
    for (TPaintCache* D : Candidates)
        if (D->Evict()) return true;
    return false;
}

// ---------------------------------------------------------------- scratch

float* TStore::Scratch(std::size_t Count) {
    if (FScratch.size() < Count) {
        const std::int64_t Bytes = std::int64_t(Count * sizeof(float));
        // Charges just the growth: going from 1000 floats to 1500 reserves 6000 - 4000 = 2000
        // bytes. The scratch does not shrink for a smaller Count, and the pointer returned holds
        // until the next growth or Forget.
        if (!Reserve(Bytes - FScratchCharged, nullptr)) return nullptr;
        FScratch.resize(Count);
        FScratch.shrink_to_fit();
        FScratchCharged = Bytes;
    }
    return FScratch.data();
}

void TStore::Forget() {
    while (EvictLook()) {
    }
    std::vector<float>().swap(FScratch);
    Give(FScratchCharged);
    FScratchCharged = 0;
    // ProbeLock is taken here with Lock held, so nobody may wait for Lock while holding ProbeLock.
    const std::lock_guard Guard(ProbeLock);
    FProbe = QImage();
}

QImage& TStore::Probe() {
    if (FProbe.isNull()) FProbe = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    return FProbe;
}

} // namespace SevenSegment::fw::qt
